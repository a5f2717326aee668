// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/ComboCue.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

// Pops up a streak count over a point in the world, lets it rise and fade, then switches the
// object off. Show places the label and starts three tweens for scale, position and alpha; the end
// of the fade calls Hide, which resets everything for the next call.
void ComboCue::Awake() { Hide(); }

void ComboCue::Show(engine::Vector3 world, int streak, float delay) {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect != nullptr ? rect->canvas() : nullptr;
    if (canvas == nullptr) return;
    gameObject()->SetActive(true);
    if (engine::Text* text = label.Get()) text->SetText("\u00D7" + std::to_string(streak));

    // Tweens of an earlier cue are stopped first, or its fade could finish and hide this one.
    engine::tween::Kill(rect);
    if (engine::CanvasGroup* g = group.Get()) engine::tween::Kill(g);
    const engine::Vector2 at = canvas->WorldToCanvasPoint(world) + engine::Vector2{0.0f, kAboveThePoint};
    rect->SetAnchoredPosition(at);
    rect->transform()->SetLocalScale(engine::Vector3::Zero());
    // Hide leaves the alpha at 0, so it is restored before the pop.
    if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(1.0f);
    // A bigger pop for every further step of the streak.
    const float size = streak >= 4 ? 1.25f : (streak == 3 ? 1.12f : 1.0f);
    engine::tween::Scale(rect->transform(), size, kPopTime).SetDelay(delay).SetEase(engine::Ease::OutBack, 2.5f);
    engine::tween::AnchorMove(rect, at + engine::Vector2{0.0f, kRise}, kShownFor)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutQuad);
    if (engine::CanvasGroup* g = group.Get()) {
        const engine::Ref<ComboCue> self(this);
        // Starts 0.1 s after the pop has ended. Without a CanvasGroup there is no fade, and so no
        // automatic Hide.
        engine::tween::Fade(g, 0.0f, kShownFor - kPopTime)
            .SetDelay(delay + kPopTime + 0.1f)
            .SetEase(engine::Ease::InQuad)
            .OnComplete([self] {
                if (ComboCue* cue = self.Get()) cue->Hide();
            });
    }
}

void ComboCue::Hide() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (rect != nullptr) {
        // Stopping the tweens keeps a pending one from changing scale or position after the reset.
        engine::tween::Kill(rect);
        rect->transform()->SetLocalScale(engine::Vector3::Zero());
    }
    if (engine::CanvasGroup* g = group.Get()) {
        engine::tween::Kill(g);
        g->SetAlpha(0.0f);
    }
    gameObject()->SetActive(false);  // out of the screen's walk while unseen
}

}  // namespace Lumiq
