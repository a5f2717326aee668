// SPDX-License-Identifier: MIT
#pragma once

// Easing curves (Robert Penner's set): each maps the share of a tween's time that has passed,
// t in [0, 1], to the share of the way from the start value to the end value. Every curve is 0 at
// t = 0 and 1 at t = 1; the Back, Elastic and Bounce curves leave [0, 1] in between.

#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// How far the Back curves swing past their ends; 1.70158 overshoots by about 10 %.
inline constexpr float kDefaultOvershoot = 1.70158f;

// The curve's value at t (clamped to [0, 1]). `overshoot` only shapes the Back curves.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

std::string_view ToString(Ease ease);

}  // namespace engine
