// SPDX-License-Identifier: MIT
// The Shuffle item's tally: counting the board's and the tray's pictures, taking the tray off and
// handing the pictures out again in tally order. (The shuffle on a level's rules, with its
// counts, tray and places kept, is a play model test.)

#include <gtest/gtest.h>

#include <vector>

#include "GameData/Scripts/InGame/PatternData.h"
#include "GameData/Scripts/InGame/ShufflePattern.h"

namespace {

using Lumiq::PatternData;
using Lumiq::ShufflePattern;

TEST(ShufflePatternTest, TallyCountsBoardTilesPerPatternInOrderOfFirstAppearance) {
    // Six tiles: 2, 0, 2, 1, 0, 2; both 0s stand in the tray.
    ShufflePattern tally;
    tally.UpdatePatternList({2, 0, 2, 1, 0, 2});
    ASSERT_EQ(tally.PatternList.size(), 3u);
    tally.DecreaseSelectGroupTiles({0, 0});
    const std::vector<std::pair<int, int>> expected{{2, 3}, {0, 0}, {1, 1}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tally.PatternList[i].Index, expected[i].first);
        EXPECT_EQ(tally.PatternList[i].RemainCount, expected[i].second);
    }
    ASSERT_NE(tally.GetData(1), nullptr);
    EXPECT_EQ(tally.GetData(1)->RemainCount, 1);
    EXPECT_EQ(tally.GetData(7), nullptr);
    EXPECT_EQ(tally.GetData()->Index, 2) << "the first entry with some left";

    // Patterns go out one after another in tally order, until none is left.
    std::vector<int> dealt;
    while (const auto next = tally.TakeNext()) dealt.push_back(*next);
    EXPECT_EQ(dealt, (std::vector<int>{2, 2, 2, 1}));
    EXPECT_EQ(tally.GetData(), nullptr) << "all handed out";
    EXPECT_FALSE(tally.TakeNext());

    // A tray pattern the board never showed is passed over.
    tally.Reset();
    EXPECT_TRUE(tally.PatternList.empty());
    tally.UpdatePatternList({0});
    tally.DecreaseSelectGroupTiles({5});
    EXPECT_EQ(tally.TakeNext(), 0);
    const PatternData fresh;
    EXPECT_EQ(fresh.Index, -1);
    EXPECT_EQ(fresh.RemainCount, 0);
}

}  // namespace
