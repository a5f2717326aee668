// SPDX-License-Identifier: MIT
#include "platform/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"

namespace platform {

void LocalizedText::SetKey(std::string key) {
    key_ = std::move(key);
    Apply();
}

void LocalizedText::Apply() {
    if (key_.empty()) return;
    if (auto* text = gameObject()->GetComponent<engine::Text>()) text->SetText(Localization::Get(key_));
}

void LocalizedText::Awake() { Apply(); }

void LocalizedText::OnEnable() {
    // Awake has just set the text the first time; later, a change made while this was disabled
    // is caught up here.
    if (enabledBefore_) Apply();
    enabledBefore_ = true;
    engine::Ref<LocalizedText> self(this);
    subscription_ = Localization::OnLanguageChanged().Add([self] {
        if (LocalizedText* t = self.Get()) t->Apply();
    });
}

void LocalizedText::OnDisable() {
    Localization::OnLanguageChanged().Remove(subscription_);
    subscription_ = {};
}

}  // namespace platform
