// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/CreditsController.h"

#include <utility>

#include "GameData/Scripts/Credits/Credits.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioSourceClip.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
// Opens and closes a popup in two stages that mirror each other: the backdrop appears and then the
// panel grows, the panel shrinks and then the backdrop goes. Initialize has to run first, because
// it finds the backdrop and brings the popup to its closed state. Callbacks hold a Ref and check
// it, since the popup may be gone when a stage ends.
constexpr float kCreditsGrowDelay = 0.15f;
constexpr float kCreditsPanelTime = 0.3f;
}  // namespace

CreditsController* CreditsController::Instance() { return FindInstance(instance, true); }

void CreditsController::Initialize() {
    if (Overlay* o = gameObject()->GetComponentInChildren<Overlay>()) {
        overlay = o;
        o->Init();
    }
    // Uses the normal closing path with zero duration, leaving the panel at scale 0, from which
    // Open grows it. The backdrop must already be found, as closing hides it too.
    Close(true, nullptr);
    if (engine::RectTransform* w = window.Get()) w->SetAnchoredPosition({0.0f, 0.0f});
}

void CreditsController::Open() {
    isOpen_ = true;
    if (engine::Text* text = body.Get()) text->SetText(Credits::Text());
    auto opened = [self = engine::Ref<CreditsController>(this)] {
        CreditsController* popup = self.Get();
        if (popup == nullptr) return;
        if (engine::RectTransform* panel = popup->paddingArea.Get()) {
            engine::tween::Kill(panel);
            engine::tween::Scale(panel->transform(), 1.0f, kCreditsPanelTime)
                .SetDelay(kCreditsGrowDelay)
                .SetEase(engine::Ease::OutBack);
        }
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioSourceClip::Notification);
    };
    Overlay::ShowThen(overlay.Get(), false, std::move(opened));
}

// Without a panel nothing happens at all: doneCallback is not called and the open state stays as
// it was.
void CreditsController::Close(bool init, std::function<void()> doneCallback) {
    engine::RectTransform* panel = paddingArea.Get();
    if (panel == nullptr) return;
    engine::tween::Kill(panel);
    engine::tween::Scale(panel->transform(), 0.0f, init ? 0.0f : kCreditsPanelTime)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self = engine::Ref<CreditsController>(this), init, done = std::move(doneCallback)] {
            // Runs before the check on the popup, so the caller is told even if the popup is gone;
            // IsOpen is still true at this point.
            if (done) done();
            CreditsController* popup = self.Get();
            if (popup == nullptr) return;
            auto closed = [self] {
                if (CreditsController* p = self.Get()) p->isOpen_ = false;
            };
            Overlay::HideThen(popup->overlay.Get(), init, closed);
        });
}

void CreditsController::DoClose() { Close(false, nullptr); }

}  // namespace Lumiq
