// SPDX-License-Identifier: MIT
// The move search that the level solver and the --autoplay bot share: hand-made boards whose
// answer is known, and the search's clearing order played through the real play scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../game/play/PlayScene.h"
#include "GameData/Scripts/InGame/MovePlanner.h"
#include "Nobrin/ListArray/ArrayControl.h"

namespace {

using Lumiq::MovePlanner;
using Outcome = MovePlanner::Outcome;

using Lumiq::PlayModel;

// Columns of stacked tiles, the top one first; column c stands at x = 2c (no column touches
// another), and within a column every tile covers the ones below it. Ids count from 0 in
// column order, top first. Seven ordinary slots and no extra one.
PlayModel Columns(const std::vector<std::vector<int>>& columns) {
    std::vector<PlayModel::TileSpec> tiles;
    int id = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const int depth = static_cast<int>(columns[c].size());
        for (int d = 0; d < depth; ++d)
            tiles.push_back({id++, depth - 1 - d, {2.0f * static_cast<float>(c), 0.0f, 0.0f},
                             columns[c][static_cast<std::size_t>(d)]});
    }
    return PlayModel(std::move(tiles), std::vector<bool>(7, false));
}

// The tiles taken, each settled, as a player who waits for the tray does.
PlayModel Taken(PlayModel model, const std::vector<int>& ids) {
    for (int id : ids) {
        model.Take(id, 0.0);
        model.Settle();
    }
    return model;
}

TEST(MovePlanner, KnownBoards) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> columns;
        Outcome expected;
    };
    const std::vector<Case> cases = {
        {"one free layer", {{0}, {1}, {0}, {2}, {1}, {0}, {2}, {1}, {2}}, Outcome::Cleared},
        {"three stacks, every picture split over them", {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}}, Outcome::Cleared},
        // One column: the order is forced, and after seven takes the tray holds A B C D A B C.
        {"a column of four pictures fills the tray", {{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}}, Outcome::NoSolution},
        // Two columns of the same kind: whichever is dug, seven takes pass before any set.
        {"two columns that both fill it",
         {{0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3}, {4, 5, 6, 0, 1, 2, 3, 4, 5, 6}},
         Outcome::NoSolution},
    };
    for (const Case& c : cases) {
        const PlayModel tiles = Columns(c.columns);
        const MovePlanner::Result r = MovePlanner::Solve(tiles, 7);
        EXPECT_EQ(r.outcome, c.expected) << c.name << ": " << Lumiq::ToString(r.outcome);
        if (r.outcome == Outcome::Cleared) {
            std::vector<int> ids = r.line;
            std::sort(ids.begin(), ids.end());
            std::vector<int> all(tiles.TileCount());
            for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
            EXPECT_EQ(ids, all) << c.name << ": every tile once";
        } else {
            EXPECT_TRUE(r.line.empty()) << c.name;
        }
    }
}

TEST(MovePlanner, OnlyOneFirstTakeWins) {
    // Three free tops (pictures 2, 0 and 1); only digging the long third column first clears it.
    const std::vector<std::vector<int>> columns = {{2, 4, 3}, {0, 0}, {1, 1, 3, 4, 2, 4, 1, 0, 2, 3}};
    const PlayModel tiles = Columns(columns);
    const int thirdTop = 5;  // ids 0-2, 3-4, then the third column from its top

    const MovePlanner::Result r = MovePlanner::Solve(tiles, 7);
    ASSERT_EQ(r.outcome, Outcome::Cleared);
    ASSERT_FALSE(r.line.empty());
    EXPECT_EQ(r.line.front(), thirdTop);

    // Having taken either other top already, no order is left that clears it.
    for (int firstTaken : {0, 3})
        EXPECT_EQ(MovePlanner::Solve(Taken(tiles, {firstTaken}), 7).outcome, Outcome::NoSolution)
            << "after taking " << firstTaken;
    // With that top taken the search goes on from the tray it left.
    const MovePlanner::Result rest = MovePlanner::Solve(Taken(tiles, {thirdTop}), 7);
    ASSERT_EQ(rest.outcome, Outcome::Cleared);
    EXPECT_EQ(rest.line.size(), tiles.TileCount() - 1);
}

TEST(MovePlanner, CasualPlayersRulesOfThumb) {
    // Completing a set in the tray comes first, even under a higher free tile.
    const PlayModel tiles = Taken(Columns({{1}, {1}, {1}, {0, 2}, {2}, {2}, {0}, {0}}), {0, 1});  // two 1s in the tray
    EXPECT_EQ(MovePlanner::ThumbChoice(tiles, 7), 2);
    // The set has left: the 0 on the stack, a layer up, next.
    EXPECT_EQ(MovePlanner::ThumbChoice(Taken(tiles, {2}), 7), 3);

    // Playing by them, without items: a free board clears, a column that fills the tray does not,
    // and neither does a board the search clears only by digging one column first.
    struct Case {
        const char* name;
        std::vector<std::vector<int>> columns;
        bool clears;
    };
    const std::vector<Case> cases = {
        {"one free layer", {{0}, {1}, {0}, {2}, {1}, {0}, {2}, {1}, {2}}, true},
        {"a column of four pictures", {{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}}, false},
        {"sets split over two stacks", {{0, 1}, {0, 1}, {0, 1}}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(MovePlanner::ThumbClears(Columns(c.columns), 7), c.clears) << c.name;
}

TEST(MovePlanner, RunsOutOfBudgetAsUndecided) {
    const PlayModel tiles = Columns({{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3}});
    const MovePlanner::Result r = MovePlanner::Solve(tiles, 7, 3);
    EXPECT_EQ(r.outcome, Outcome::Undecided);
    EXPECT_TRUE(r.line.empty());
    // A tray that is already full without a set has lost before any take.
    PlayModel full = Columns({{0}, {1}, {2}, {3}, {4}, {5}, {6}, {0, 0}});
    for (int id = 0; id < 7; ++id) full.Take(id, 0.0);
    EXPECT_EQ(MovePlanner::Solve(full, 7).outcome, Outcome::NoSolution);
}

// ---- through the real play scene ------------------------------------------------------------

std::string Tile(float x, float y, int layer) {
    return R"({"p":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + R"(,"z":0},"i":)" +
           std::to_string(layer) + R"(,"a":false})";
}

std::string Level(const std::vector<std::vector<std::string>>& layers) {
    std::string out = R"({"c":{"x":0,"y":0,"z":0},"b":{"x":0,"y":0,"z":0},"l":[)";
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (i) out += ",";
        out += R"({"i":)" + std::to_string(i) + R"(,"p":{"x":0,"y":0,"z":0},"t":[)";
        for (std::size_t t = 0; t < layers[i].size(); ++t) out += (t ? "," : "") + layers[i][t];
        out += "]}";
    }
    return out + "]}";
}

class SolvedInPlay : public play_test::PlayScene {
protected:
    // Taps the line, one settled take at a time, as a player would.
    void Play(const std::vector<int>& line) {
        for (int id : line) {
            if (!IsPlaying()) return;
            Lumiq::Tile* tile = TileAt(id);
            ASSERT_NE(tile, nullptr) << "tile " << id << " is gone before its take";
            ASSERT_TRUE(tile->IsActivated) << "tile " << id << " is not free when its turn comes";
            TapAndSettle({id});
        }
    }
};

TEST_F(SolvedInPlay, TheSearchesClearingOrderClearsTheLevel) {
    // A pyramid of three layers, 21 tiles: 4 x 3, then 3 x 2 on the gaps, then a row of 3.
    std::vector<std::vector<std::string>> layers(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) layers[0].push_back(Tile(static_cast<float>(c) - 1.5f, static_cast<float>(r), 0));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) layers[1].push_back(Tile(static_cast<float>(c) - 1.0f, static_cast<float>(r) + 0.5f, 1));
    for (int c = 0; c < 3; ++c) layers[2].push_back(Tile(static_cast<float>(c) - 1.0f, 1.0f, 2));
    resources.Write("Levels/play_2.json", Level(layers));

    for (int seed : {11, 12, 13}) {
        Nobrin::ListArray::ArrayControl::Seed(seed);
        if (play->CurrentBoard() == nullptr) {
            StartAt(2);
        } else {
            play->DoRetryLevel();
            ASSERT_TRUE(tw.RunUntil([this] { return IsPlaying() && board() && board()->TileList().size() == 21; }, 5.0));
            tw.Advance(0.6);
        }
        ASSERT_NE(board(), nullptr);
        ASSERT_EQ(board()->TileList().size(), 21u);

        const MovePlanner::Result r = MovePlanner::Solve(board()->Model(), tray->GetAllowQueueCount());
        ASSERT_EQ(r.outcome, Outcome::Cleared) << "seed " << seed;
        Play(r.line);
        ASSERT_TRUE(tw.RunUntil([this] { return play->IsCleared(); }, 3.0)) << "seed " << seed << ": not cleared";
        EXPECT_TRUE(board() == nullptr || board()->IsClear());
        EXPECT_TRUE(log.HasLine("Level cleared: 2"));
        log.Clear();
    }
}

TEST_F(SolvedInPlay, ABoardTheSearchGivesUpOnIsLostInPlay) {
    // A staircase of twelve tiles, each covering the one below: one order only.
    std::vector<std::vector<std::string>> layers(12);
    for (int i = 0; i < 12; ++i) layers[static_cast<std::size_t>(i)].push_back(Tile(0.3f * static_cast<float>(i) - 1.65f, 1.0f, i));
    resources.Write("Levels/play_2.json", Level(layers));
    StartAt(2);
    tw.Advance(1.0);  // the higher layers pop in last, 0.1 s apart
    // From the top down: A B C D A B C D A B C D.
    std::vector<int> patternOf(12);
    for (int id = 0; id < 12; ++id) patternOf[static_cast<std::size_t>(11 - id)] = id % 4;
    SetPatterns(patternOf);

    const MovePlanner::Result r = MovePlanner::Solve(board()->Model(), tray->GetAllowQueueCount());
    EXPECT_EQ(r.outcome, Outcome::NoSolution);
    // The seventh take fills the ordinary slots without a set: the extra slot is offered, and
    // declining it loses the level.
    Play({11, 10, 9, 8, 7, 6, 5});
    EXPECT_EQ(tray->GetUsedQueueCount(), tray->GetAllowQueueCount());
    ASSERT_EQ(DialogText(), Phrase("Comment_UnLockQueue"));
    Decline();
    EXPECT_TRUE(play->IsGameOver());
    EXPECT_TRUE(log.HasLine("GameOver!"));
}

}  // namespace
