// SPDX-License-Identifier: MIT
// The tray in the play scene: the play controller's settling test comes 0.2 s after each
// rearrangement, and a shuffle shows every board tile the picture of its new pattern.

#include <gtest/gtest.h>

#include <vector>

#include "GameData/Scripts/InGame/TileIcon.h"
#include "game/play/PlayScene.h"

namespace {

class TrayScene : public play_test::PlayScene {};

const std::vector<int> kTriples = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};

TEST_F(TrayScene, TheThirdTileIsMatchedTwoTenthsOfASecondAfterItsRearrangement) {
    StartAt(2);
    SetPatterns(kTriples);
    TapAndSettle({0, 1});
    Tap(TileAt(2));  // the tile is handed over when the release is read, in the tap's last frame
    const double handedOver = tw.world().time();
    EXPECT_EQ(TrayRow(), (std::vector<int>{0, 1, 2}));
    tw.Advance(0.18);
    EXPECT_EQ(TrayRow(), (std::vector<int>{0, 1, 2})) << "the flights are over, the test is not due yet";
    tw.RunUntil([this] { return TrayRow().empty(); }, 0.1);
    EXPECT_TRUE(TrayRow().empty());
    EXPECT_NEAR(tw.world().time() - handedOver, 0.2, 1.5 / 60.0);
}

TEST_F(TrayScene, AShuffleShowsEachBoardTileThePictureOfItsNewPattern) {
    StartAt(2);
    SetPatterns(kTriples);
    TapAndSettle({0, 3});
    play->DoShuffle();
    // The rules hold the new patterns at once; the tiles turn over and show them halfway through.
    for (const auto& tile : board()->TileList())
        EXPECT_EQ(tile->PatternIndex, board()->Model().Find(tile->UniqueID)->pattern) << tile->UniqueID;
    tw.Advance(0.5);
    for (const auto& tile : board()->TileList()) {
        const auto* icon = tile->icon->gameObject()->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(icon->sprite(), patterns[static_cast<std::size_t>(tile->PatternIndex)]) << tile->UniqueID;
        EXPECT_FALSE(tile->IsTurning());
    }
}

}  // namespace
