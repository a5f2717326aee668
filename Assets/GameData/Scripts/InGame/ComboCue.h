// SPDX-License-Identifier: MIT
#pragma once

// The badge that says a streak is on: "×2", "×3" ... pops up over the place where a set met when
// it left within a second of the one before, floats up a little and fades. It lives on the play
// screen's canvas (anchored at its lower left corner, so that a canvas point is its position) and
// finds the place through the main camera. A new streak step restarts it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class ComboCue : public engine::Component {
public:
    static constexpr float kPopTime = 0.22f;
    static constexpr float kRise = 110.0f;        // canvas units it floats up
    static constexpr float kShownFor = 0.75f;     // from the pop to the end of the fade
    static constexpr float kAboveThePoint = 150.0f;

    engine::Ref<engine::Text> label;
    engine::Ref<engine::CanvasGroup> group;  // fades the badge and its text together

    void Awake() override;
    // Shows "×`streak`" over the world point after `delay` seconds.
    void Show(engine::Vector3 world, int streak, float delay);
    // Gone at once.
    void Hide();
};

}  // namespace Lumiq
