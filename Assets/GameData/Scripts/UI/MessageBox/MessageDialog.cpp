// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"

#include <utility>

#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
constexpr float kShowDelay = 0.15f;
constexpr float kShowTime = 0.2f;
constexpr float kHideTime = 0.2f;
}  // namespace

void MessageDialog::Init(const std::string& message, std::function<void()> callback1,
                         std::function<void()> callback2) {
    rect = gameObject()->GetComponent<engine::RectTransform>();
    UpdateMessage(message);
    exeCallback1 = std::move(callback1);
    exeCallback2 = std::move(callback2);
    // The buttons are children of the dialog and die with it, so `this` outlives their listeners.
    if (ButtonBase* b = button1.Get()) b->onClick().Add([this] { PerformClick1(); });
    if (ButtonBase* b = button2.Get()) b->onClick().Add([this] { PerformClick2(); });
    Hide(true, nullptr);
}

void MessageDialog::Show() {
    engine::RectTransform* r = rect.Get();
    if (r == nullptr) return;
    engine::tween::Kill(r);
    engine::tween::Scale(r->transform(), 1.0f, kShowTime).SetDelay(kShowDelay).SetEase(engine::Ease::OutBack);
}

void MessageDialog::Hide(bool init, std::function<void()> doneCallback) {
    engine::RectTransform* r = rect.Get();
    if (init) {
        if (r != nullptr) {
            engine::tween::Kill(r);
            r->transform()->SetLocalScale(engine::Vector3::Zero());
        }
        return;
    }
    closing_ = true;
    if (r == nullptr) {
        // Nothing to animate: end at once rather than leave a dialog that can never go away.
        HideDone(std::move(doneCallback));
        return;
    }
    engine::tween::Kill(r);
    engine::tween::Scale(r->transform(), 0.0f, kHideTime)
        .SetEase(engine::Ease::InBack)
        .OnComplete([this, done = std::move(doneCallback)]() mutable { HideDone(std::move(done)); });
}

void MessageDialog::HideDone(std::function<void()> callback) {
    if (callback) callback();
    engine::Destroy(gameObject());
}

void MessageDialog::UpdateMessage(const std::string& msg) {
    if (engine::Text* t = comment.Get()) t->SetText(msg);
}

void MessageDialog::ShowVideoMark(bool shown) {
    if (engine::GameObject* mark = videoMark.Get()) mark->SetActive(shown);
}

void MessageDialog::PerformClick1() { PerformClick(exeCallback1); }

void MessageDialog::PerformClick2() { PerformClick(exeCallback2); }

void MessageDialog::PerformClick(std::function<void()>& action) {
    // A press on a dialog that is already shrinking away (a quick second tap) must not close the
    // dialog that replaced it nor run its action twice.
    if (closing_) return;
    if (MessageController* host = MessageController::Instance()) {
        host->CloseMessage(nullptr);
    } else {
        Hide(false, nullptr);
    }
    // The action may show another dialog; this one is already closing and no longer current.
    if (std::function<void()> run = action) run();
}

}  // namespace Lumiq
