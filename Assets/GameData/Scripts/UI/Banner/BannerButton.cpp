// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Banner/BannerButton.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

void BannerButton::Initialize() { rect = gameObject()->GetComponent<engine::RectTransform>(); }

void BannerButton::Show(std::function<void()> doneCallback) {
    engine::RectTransform* r = rect.Get();
    // Without a rect the method ends here and doneCallback never runs, so Initialize has to come
    // before the first Show.
    if (r == nullptr) return;
    // A slide still under way is stopped first, so that two tweens never pull the panel to
    // different places.
    engine::tween::Kill(r);
    engine::Tween slide = engine::tween::AnchorMove(r, {0.0f, 0.0f}, kSlideSeconds).SetEase(engine::Ease::OutBack);
    if (doneCallback) slide.OnComplete(std::move(doneCallback));
}

void BannerButton::HideButton(bool init) {
    engine::RectTransform* r = rect.Get();
    if (r == nullptr) return;
    engine::tween::Kill(r);
    // Out of sight above the top edge: twice the panel's height up from where it is shown.
    const engine::Vector2 hidden{r->anchoredPosition().x, r->rect().h * 2.0f};
    // A panel 100 units high goes to y = 200 and keeps its x.
    if (init) {
        r->SetAnchoredPosition(hidden);
        return;
    }
    engine::tween::AnchorMove(r, hidden, kSlideSeconds).SetEase(engine::Ease::OutBack);
}

void BannerButton::UpdateCommand(std::function<void()> callback) {
    // Clearing first leaves one action per tap however often the game on display changes. An empty
    // callback leaves the button with no listener.
    ClearListner();
    AddListner(std::move(callback));
}

void BannerButton::AddListner(std::function<void()> callback) {
    if (callback) m_OnClick.Add(std::move(callback));
}

void BannerButton::ClearListner() { m_OnClick.RemoveAll(); }

}  // namespace Lumiq
