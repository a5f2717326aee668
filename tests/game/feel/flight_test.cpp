// SPDX-License-Identifier: MIT
// A tile's trip into the tray and back, frame by frame in the shipped play scene: above every
// board tile and tray piece it passes, never past its place and back, and without a jump in size
// or draw order when it lands.

#include "game/feel/ShippedGame.h"

namespace feel_test {
namespace {

class Flight : public ShippedGame {
protected:
    struct Trip {
        int frames = 0;
        int framesOverTiles = 0;  // frames in which it crossed a board tile
        int framesBelow = 0;      // frames in which something it passed was drawn above it
        int framesBack = 0;       // frames in which it moved away from where it goes
        float largestScaleStep = 0.0f;
    };

    // Steps frame by frame while the tile moves towards `target`, until it stands there.
    Trip Follow(const Tile& tile, Vector3 target, double maxSeconds) {
        Trip trip;
        const double until = tw.world().time() + maxSeconds;
        float distance = Vector3::Distance(tile.transform()->position(), target);
        float scale = tile.transform()->localScale().x;
        while (tw.world().time() < until) {
            bool overTile = false;
            if (HighestOrderUnder(tile, &overTile) >= OwnOrder(tile)) ++trip.framesBelow;
            if (overTile) ++trip.framesOverTiles;
            tw.Step();
            ++trip.frames;
            const float now = Vector3::Distance(tile.transform()->position(), target);
            if (now > distance + 1e-4f) ++trip.framesBack;
            distance = now;
            trip.largestScaleStep = std::max(trip.largestScaleStep, std::abs(tile.transform()->localScale().x - scale));
            scale = tile.transform()->localScale().x;
            if (distance < 1e-4f) break;
        }
        return trip;
    }
};

TEST_F(Flight, TakenAndGivenBackATileDrawsAboveWhatItPassesAndSettlesWithoutAJump) {
    PlayLevel(10);  // four layers: the top tile's way down crosses the board
    Tile* tile = HighestFreeTile();
    ASSERT_NE(tile, nullptr);
    const engine::Ref<Tile> ref(tile);
    const Vector3 home = tile->transform()->position();
    Lumiq::SelectQueueGroup* tray = Tray();
    const Vector3 slot = tray->SlotPosition(*tray->QueueList[0]);

    Tap(tile);
    ASSERT_TRUE(tile->IsSelected());
    const Trip in = Follow(*tile, {slot.x, slot.y, home.z}, 1.0);
    ASSERT_TRUE(ref);
    EXPECT_GT(in.framesOverTiles, 0) << "the test wants a flight over the board";
    EXPECT_EQ(in.framesBelow, 0) << "drawn under something it passed on its way to the tray";
    EXPECT_EQ(in.framesBack, 0) << "swung past the slot and came back";
    EXPECT_LE(in.frames, 12) << "the flight takes 0.15 s";
    EXPECT_LT(in.largestScaleStep, 0.05f) << "a jump in size";
    tw.Step(2);
    EXPECT_FLOAT_EQ(tile->transform()->localScale().x, tray->queueSize);
    EXPECT_EQ(tile->Face()->sortingOrder(), 6) << "it rests at its slot's order";
    EXPECT_LT(HighestOrderUnder(*tile), OwnOrder(*tile)) << "and still above the tray's bar and slot";

    tw.Advance(0.3);
    Play()->DoUndo();
    ASSERT_FALSE(tile->IsSelected());
    const Trip back = Follow(*tile, home, 1.0);
    EXPECT_GT(back.framesOverTiles, 0);
    EXPECT_EQ(back.framesBelow, 0) << "drawn under something it passed on its way back";
    EXPECT_EQ(back.framesBack, 0) << "overshot its place and dropped back";
    EXPECT_LT(back.largestScaleStep, 0.05f);
    tw.Step(2);
    EXPECT_EQ(tile->transform()->position(), home);
    EXPECT_FLOAT_EQ(tile->transform()->localScale().x, 1.0f);
    EXPECT_LT(tile->Face()->sortingOrder(), Tile::kFlightOrder) << "back at its board order";
    EXPECT_TRUE(log.HasLine("Return Tile Done"));
}

TEST_F(Flight, QuickTapsKeepEveryFlyingTileAboveTheBoardUntilItLands) {
    // Three tiles in quick succession: every landing re-sends the row, and no tile still in the
    // air may drop to its slot's order before it is there.
    PlayLevel(10);
    std::vector<engine::Ref<Tile>> flying;
    for (int i = 0; i < 3; ++i) {
        Tile* tile = HighestFreeTile();
        ASSERT_NE(tile, nullptr);
        flying.emplace_back(tile);
        Tap(tile);
        tw.Step(2);
    }
    for (int frame = 0; frame < 20; ++frame) {
        for (const auto& ref : flying) {
            const Tile* t = ref.Get();
            if (t == nullptr || CurrentBoard()->Model().IsInTray(t->UniqueID) == false) continue;
            EXPECT_LT(HighestOrderUnder(*t), OwnOrder(*t)) << "frame " << frame << ": " << t->UniqueID;
        }
        tw.Step();
    }
}

}  // namespace
}  // namespace feel_test
