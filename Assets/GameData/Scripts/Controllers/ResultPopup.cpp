// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/ResultPopup.h"

#include <string>
#include <utility>

#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/UI/LevelText.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "GameData/Scripts/UI/Title/TitleBase.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
// Opens and closes a result popup as a chain of tweens and callbacks. Show sets the start sizes
// and raises the backdrop, whose callback then starts the panel, its contents and the title. Close
// runs the other way: the panel shrinks first, and its completion runs the caller's action and
// then hides the backdrop. Initialize has to come first, since it looks up the backdrop and puts
// the panel in its closed state.
constexpr float kGrowDelay = 0.15f;
constexpr float kPanelTime = 0.3f;
}  // namespace

void ResultPopup::Initialize() {
    if (Overlay* o = gameObject()->GetComponentInChildren<Overlay>()) {
        overlay = o;
        o->Init();
    }
    Close(true, nullptr);
    if (engine::RectTransform* w = window.Get()) w->SetAnchoredPosition({0.0f, 0.0f});
}

void ResultPopup::Show() {
    if (engine::Text* label = levelLabel.Get()) {
        const LevelManager* levels = LevelManager::Instance();
        label->SetText(levels != nullptr ? LevelText(levels->SelectedLevel) : std::string());
    }
    // Reset before the backdrop appears, so that a popup shown again starts from the small sizes;
    // an entrance tween still running would go on changing the scale.
    for (const Entrance& e : entrance) {
        if (engine::RectTransform* r = e.rect.Get()) {
            engine::tween::Kill(r);
            r->transform()->SetLocalScale(engine::Vector3::One() * e.from);
        }
    }
    // The popup may be destroyed while the backdrop fades in, so the callback holds a reference it
    // can check instead of a bare pointer.
    auto shown = [self = engine::Ref<ResultPopup>(this)] {
        ResultPopup* popup = self.Get();
        if (popup == nullptr) return;
        if (engine::RectTransform* panel = popup->paddingArea.Get()) {
            engine::tween::Kill(panel);
            engine::tween::Scale(panel->transform(), 1.0f, kPanelTime).SetDelay(kGrowDelay).SetEase(engine::Ease::OutBack);
        }
        // Counted from the moment the backdrop is up: three entries start at 0.2, 0.27 and 0.34 s,
        // while the panel grows from 0.15 to 0.45 s.
        float delay = kEntranceStart;
        for (const Entrance& e : popup->entrance) {
            if (engine::RectTransform* r = e.rect.Get())
                engine::tween::Scale(r->transform(), 1.0f, kEntranceTime).SetDelay(delay).SetEase(engine::Ease::OutBack, 2.2f);
            // Advanced for an absent entry too, so the later ones keep their times.
            delay += kEntranceStep;
        }
        if (TitleBase* t = popup->title.Get()) t->ShowMain();  // at once, not after the panel
    };
    Overlay::ShowThen(overlay.Get(), false, std::move(shown));
}

void ResultPopup::Close(bool init, std::function<void()> doneCallback) {
    if (engine::RectTransform* panel = paddingArea.Get()) {
        engine::tween::Kill(panel);
        engine::tween::Scale(panel->transform(), 0.0f, init ? 0.0f : kPanelTime)
            .SetEase(engine::Ease::InBack)
            .OnComplete([self = engine::Ref<ResultPopup>(this), done = std::move(doneCallback)] {
                // Runs even if the popup itself is gone by now, and before the backdrop starts to
                // hide.
                if (done) done();
                if (ResultPopup* popup = self.Get())
                    if (Overlay* o = popup->overlay.Get()) o->Hide(false, nullptr);
            });
    }
    if (TitleBase* t = title.Get()) t->HideMain();
}

void ResultPopup::DoShare() {
    if (PlayController* play = PlayController::Instance()) play->DoShare();
}

void ResultPopup::DoFeedback() {
    if (OptionController* options = OptionController::Instance()) options->DoFeedback();
}

void ResultPopup::DoMore() {
    if (OptionController* options = OptionController::Instance()) options->DoMore();
}

void ResultPopup::CloseThen(void (PlayController::*action)()) {
    // The controller is looked up when the panel has shrunk, not at the press, so one that went
    // away in between is simply skipped.
    Close(false, [action] {
        if (PlayController* play = PlayController::Instance()) (play->*action)();
    });
}

}  // namespace Lumiq
