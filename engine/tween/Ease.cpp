// SPDX-License-Identifier: MIT
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace engine {
namespace {

// Maps a tween's progress to an eased value and gives each curve its name. Evaluate settles NaN
// and both ends first, so the formulas in its switch see only values strictly between 0 and 1. The
// bounce and back curves go through the helpers above it, and all three bounces are built from
// OutBounce, so a change there alters each of them. ToString has a switch of its own over the same
// values: a new curve needs a case in both.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // n is d squared, so this first parabola reaches exactly 1 at t = 1/d, where the next piece
    // takes over.
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Moves t to the middle of this piece, its lowest point at 0.75. The edges lie 0.5/d away,
        // which adds 0.25, so the piece starts and ends at 1. The next two work alike with 0.25/d
        // and 0.125/d, adding 0.0625 and 0.015625.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// For a positive s the result is negative while t < s / (s + 1): with s = 1.7 and t = 0.5 it is
// -0.0875. With s = 0 this is plain t cubed.
float InBack(float t, float s) { return t * t * ((s + 1.0f) * t - s); }

// InBack turned around, 1 - InBack(1 - t), written out with u = t - 1; it passes above 1 where
// InBack dips below 0.
float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

float InOutBack(float t, float s) {
    const float k = s * 1.525f;  // the in-out form bends harder so that each half overshoots alike
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (u * u * ((k + 1.0f) * u - k));
    }
    // u runs from -1 to 0 over this half. At t = 0.5 both halves give 0.5, whatever k is, so they
    // join without a jump.
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
}

}  // namespace

// A t outside 0..1 is held to the nearer end, but the result may leave 0..1 on the back and
// elastic curves. `overshoot` matters to the back curves alone.
float Evaluate(Ease ease, float t, float overshoot) {
    // The ends are exact for every curve, so a finished tween never lands a rounding error away.
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;

    // These set the length of one swing: a full sine turn takes 0.3 of t in the in and out forms,
    // and 0.225 in the in-out form, where t is multiplied by 20.
    constexpr float kElasticIn = 2.0f * kPi / 3.0f;
    constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine: return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) * 0.5f;

        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad:
            // The factor 2 brings the first half to 0.5 at the middle, where the second half
            // starts. The higher powers below need 4, 8 and 16 for the same reason.
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;

        case Ease::InQuart: return std::pow(t, 4.0f);
        case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;

        case Ease::InQuint: return std::pow(t, 5.0f);
        case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) * 0.5f;

        // At t = 0 this would give 2^-10, about 0.001, not 0; the early returns above supply the
        // exact ends.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;

        // t is below 1 here, so the root never gets a negative number.
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) * 0.5f;

        case Ease::InBack: return InBack(t, overshoot);
        case Ease::OutBack: return OutBack(t, overshoot);
        case Ease::InOutBack: return InOutBack(t, overshoot);

        case Ease::InElastic:
            // The 10.75 sets the phase: at t = 1 the sine's angle is -pi/2, so the curve arrives
            // at 1.
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElasticIn);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElasticIn) + 1.0f;
        case Ease::InOutElastic:
            // At t = 0.5 the angle is -pi/2 and the power is 1, so both halves give 0.5.
            return t < 0.5f
                       ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) * 0.5f
                       : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) * 0.5f +
                             1.0f;

        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Each half stretches its part of t to 0..1 and halves the result: t = 0.25 gives (1 -
            // OutBounce(0.5)) / 2, about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value that has no case above; it is treated as linear.
    return t;
}

// The views point to string literals, so they stay valid for the whole run.
std::string_view ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
    }
    return "Unknown";
}

}  // namespace engine
