// SPDX-License-Identifier: MIT
// The haptics stand-in: the switch, and the record of what would have been felt.

#include <gtest/gtest.h>

#include "platform/Haptics.h"
#include "support/TestWorld.h"

namespace {

using platform::HapticKind;
using platform::Haptics;

// Checks what the haptics record keeps while the switch is on, how its length is bounded, and what
// a new world resets. The switch and the record are reached through static calls and so are shared
// state, which is why each test opens a TestWorld first.
TEST(HapticsTest, RequestsAreRecordedOnlyWhileEnabled) {
    engine::testing::TestWorld tw;
    EXPECT_TRUE(Haptics::IsEnabled()) << "on at launch";
    tw.Advance(0.25);
    Haptics::Success();
    Haptics::SetEnabled(false);
    // Requests made while off are dropped, not held back until the switch returns: of the four
    // made here, two remain.
    Haptics::Failure();
    Haptics::MediumImpact();
    Haptics::SetEnabled(true);
    Haptics::MediumImpact();
    const auto& r = Haptics::Requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].kind, HapticKind::Success);
    EXPECT_NEAR(r[0].time, tw.world().time(), 1e-9);
    EXPECT_EQ(r[1].kind, HapticKind::MediumImpact);
    EXPECT_EQ(platform::ToString(r[1].kind), "MediumImpact");
}

TEST(HapticsTest, ALongSessionKeepsOnlyTheLatestRequests) {
    engine::testing::TestWorld tw;
    for (std::size_t i = 0; i < 3 * Haptics::kRecordLimit; ++i) Haptics::Success();
    Haptics::Failure();
    const auto& r = Haptics::Requests();
    EXPECT_LE(r.size(), Haptics::kRecordLimit);
    // The lower bound leaves room for dropping old entries in blocks, but not for emptying the
    // record.
    EXPECT_GE(r.size(), Haptics::kRecordLimit / 2);
    EXPECT_EQ(r.back().kind, HapticKind::Failure) << "the newest request is always there";
}

TEST(HapticsTest, ANewRunStartsEmptyAndSwitchedOn) {
    engine::testing::TempDir data;
    engine::testing::TestWorldOptions same;
    same.dataDir = data.str();
    {
        // The inner scope ends this world before the next one opens on the same data folder.
        engine::testing::TestWorld tw(same);
        tw.Step(2);
        Haptics::Failure();
        Haptics::SetEnabled(false);
    }
    engine::testing::TestWorld restarted(same);
    EXPECT_TRUE(Haptics::IsEnabled());
    EXPECT_TRUE(Haptics::Requests().empty());
}

}  // namespace
