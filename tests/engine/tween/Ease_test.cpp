// SPDX-License-Identifier: MIT
#include "engine/tween/Ease.h"

#include <cmath>
#include <initializer_list>
#include <tuple>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The endpoint test walks this list, so a curve missing here is not checked for its start, end and
// clamping.
constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine,    Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,    Ease::InOutCubic,   Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,    Ease::InOutQuint,   Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo, Ease::InCirc,     Ease::OutCirc,     Ease::InOutCirc,    Ease::InBack,    Ease::OutBack,
    Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,  Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// (in, out, in-out) of one family.
struct Family {
    Ease in, out, inOut;
};
// The mirror test walks these rows. Elastic has no row, so its three curves are covered by the
// endpoint test and, for OutElastic, by the swing past 1 at the end of the file.
constexpr Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}, {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint}, {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

// The comparisons are exact on purpose: a finished animation must rest on its end value, not a
// rounding error beside it.
TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsTime) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(ToString(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so a clamp can let it through; here it has to count
        // as time 0.
        EXPECT_EQ(Evaluate(e, NAN), 0.0f);
    }
}

TEST(Ease, KnownPoints) {
    // The Back rows can be worked by hand. OutBack is 1 + (s + 1)u³ + su² with u = t - 1, which at
    // t = 0.5 is 0.875 + 0.125s: 1.0 for s = 1, 1.125 for s = 2. InOutQuad at 0.25 is 2t² = 0.125.
    const std::tuple<Ease, float, float, float> cases[] = {
        // ease, t, overshoot, expected
        {Ease::Linear, 0.3f, kDefaultOvershoot, 0.3f},
        {Ease::OutQuad, 0.5f, kDefaultOvershoot, 0.75f},
        {Ease::InQuad, 0.5f, kDefaultOvershoot, 0.25f},
        {Ease::InOutQuad, 0.25f, kDefaultOvershoot, 0.125f},
        {Ease::InCubic, 0.5f, kDefaultOvershoot, 0.125f},
        {Ease::OutCubic, 0.5f, kDefaultOvershoot, 0.875f},
        {Ease::InOutSine, 0.25f, kDefaultOvershoot, 0.1464466f},
        {Ease::OutBounce, 0.5f, kDefaultOvershoot, 0.765625f},
        {Ease::InBack, 0.5f, kDefaultOvershoot, -0.0876975f},
        {Ease::OutBack, 0.5f, kDefaultOvershoot, 1.0876975f},
        {Ease::OutBack, 0.5f, 1.0f, 1.0f},
        {Ease::OutBack, 0.5f, 2.0f, 1.125f},
        {Ease::InOutBack, 0.5f, kDefaultOvershoot, 0.5f},
    };
    for (const auto& [ease, t, overshoot, expected] : cases) {
        SCOPED_TRACE(::testing::Message() << ToString(ease) << " t=" << t << " s=" << overshoot);
        EXPECT_NEAR(Evaluate(ease, t, overshoot), expected, 1e-6f);
    }
}

TEST(Ease, OutMirrorsInAndInOutJoinsBothHalves) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(ToString(f.in));
        // The in-out Back curve bends 1.525 times harder than the plain ones.
        const float s = f.in == Ease::InBack ? kDefaultOvershoot * 1.525f : kDefaultOvershoot;
        // The times fall on both sides of 0.5, so both branches of the joined curve are used.
        for (float t : {0.1f, 0.3f, 0.45f, 0.6f, 0.8f, 0.95f}) {
            SCOPED_TRACE(t);
            // Out is In turned by half a circle: for the Quad family at t = 0.3, 1 - 0.7² = 0.51.
            EXPECT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 1e-5f);
            // Each half runs its curve at double speed and half height. For Quad, t = 0.3 gives
            // In(0.6) / 2 = 0.18, and t = 0.6 gives 0.5 + Out(0.2) / 2 = 0.68.
            const float joined = t < 0.5f ? Evaluate(f.in, 2.0f * t, s) * 0.5f
                                          : 0.5f + Evaluate(f.out, 2.0f * t - 1.0f, s) * 0.5f;
            // Called with the default overshoot: the in-out curve applies the 1.525 factor itself,
            // while the halves above were handed it through s.
            EXPECT_NEAR(Evaluate(f.inOut, t), joined, 1e-5f);
        }
    }
}

TEST(Ease, OvershootShapesOnlyTheBackCurves) {
    // A larger overshoot dips deeper before InBack rises; other curves ignore it.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, 3.0f), Evaluate(Ease::InBack, 0.3f, 1.0f));
    // OutBack is the mirror image, so a larger overshoot lifts it higher at this point: about
    // 1.162 for 3 against 1.036 for 1.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f), Evaluate(Ease::OutBack, 0.7f, 1.0f));
    EXPECT_EQ(Evaluate(Ease::OutQuad, 0.3f, 3.0f), Evaluate(Ease::OutQuad, 0.3f, 1.0f));
    // The elastic curve swings past 1 on its way out.
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

}  // namespace
}  // namespace engine
