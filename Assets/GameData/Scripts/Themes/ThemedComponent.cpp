// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Themes/ThemedComponent.h"

#include "GameData/Scripts/Managers/OptionManager.h"

namespace Lumiq {

// ApplyTheme is virtual, so the derived component decides what showing the theme means.
void ThemedComponent::Awake() { ApplyTheme(); }

void ThemedComponent::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    engine::Ref<ThemedComponent> self(this);
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (ThemedComponent* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
}

void ThemedComponent::OnDisable() {
    // The removal goes to the manager that issued the subscription, not to whatever Instance()
    // returns by now. The Ref gives null if that manager is gone, and then there is nothing to
    // remove.
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

bool ThemedComponent::IsDarkTheme() {
    const OptionManager* options = OptionManager::Instance();
    return options != nullptr && options->IsDarkModeOn();
}

}  // namespace Lumiq
