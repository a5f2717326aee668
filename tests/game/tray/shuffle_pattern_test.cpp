// The Shuffle item's tally with real tiles: counting, taking the tray off, handing the pictures
// out again, and the run that the play controller makes of it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GameData/Scripts/InGame/PatternData.h"
#include "GameData/Scripts/InGame/ShufflePattern.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::Ref;
using Lumiq::PatternData;
using Lumiq::ShufflePattern;
using Lumiq::Tile;

class ShufflePatternTest : public ::testing::Test {
protected:
    // Tiles showing the given patterns; a '*' after a pattern marks a tile taken into the tray.
    void Make(const std::vector<std::string>& tiles) {
        for (const std::string& s : tiles) {
            auto* go = engine::GameObject::Create("Tile");
            go->transform()->SetPosition({static_cast<float>(board.size()), 1.0f, 0.0f});
            go->AddComponent<engine::SpriteRenderer>();
            auto* tile = go->AddComponent<Tile>();
            tile->PatternIndex = std::stoi(s);
            tile->UniqueID = static_cast<int>(board.size());
            if (s.back() == '*') {
                tile->Select();
                tray.emplace_back(tile);
            }
            board.emplace_back(tile);
        }
    }
    std::vector<int> Patterns(const std::vector<Ref<Tile>>& tiles) const {
        std::vector<int> out;
        for (const auto& t : tiles) out.push_back(t->PatternIndex);
        return out;
    }
    std::map<int, int> OnBoard() const {
        std::map<int, int> count;
        for (const auto& t : board)
            if (!t->IsSelected()) ++count[t->PatternIndex];
        return count;
    }
    // What the play controller's Shuffle item runs.
    void ShuffleItem() {
        tally.Reset();
        tally.UpdatePatternList(board);
        tally.DecreaseSelectGroupTiles(tray);
        Nobrin::ListArray::ArrayControl::Shuffle(board);
        tally.ApplyShuffle(board);
    }

    engine::LogCapture quiet;  // no play controller holds the pictures here
    engine::testing::TestWorld tw;
    std::vector<Ref<Tile>> board;
    std::vector<Ref<Tile>> tray;
    ShufflePattern tally;
};

TEST_F(ShufflePatternTest, TallyCountsBoardTilesPerPatternInOrderOfFirstAppearance) {
    Make({"2", "0*", "2", "1", "0*", "2"});
    tally.UpdatePatternList(board);
    ASSERT_EQ(tally.PatternList.size(), 3u);
    tally.DecreaseSelectGroupTiles(tray);
    const std::vector<std::pair<int, int>> expected{{2, 3}, {0, 0}, {1, 1}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(tally.PatternList[i].Index, expected[i].first);
        EXPECT_EQ(tally.PatternList[i].RemainCount, expected[i].second);
    }
    ASSERT_NE(tally.GetData(1), nullptr);
    EXPECT_EQ(tally.GetData(1)->RemainCount, 1);
    EXPECT_EQ(tally.GetData(7), nullptr);
    EXPECT_EQ(tally.GetData()->Index, 2) << "the first entry with some left";

    // Patterns go out one after another in tally order, over the list order, past taken tiles.
    tally.ApplyShuffle(board);
    EXPECT_EQ(Patterns(board), (std::vector<int>{2, 0, 2, 2, 0, 1}));
    EXPECT_EQ(tally.GetData(), nullptr) << "all handed out";

    tally.Reset();
    EXPECT_TRUE(tally.PatternList.empty());
    const PatternData fresh;
    EXPECT_EQ(fresh.Index, -1);
    EXPECT_EQ(fresh.RemainCount, 0);
}

TEST_F(ShufflePatternTest, AShuffleKeepsEveryCountTheTrayAndThePlaces) {
    // 30 tiles of four pictures (9, 9, 6, 6); two tiles of picture 0 stand in the tray.
    std::vector<std::string> layout;
    const int counts[] = {9, 9, 6, 6};
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < counts[p]; ++i) layout.push_back(std::to_string(p) + (p == 0 && i < 2 ? "*" : ""));
    Make(layout);
    std::map<const Tile*, engine::Vector3> places;
    for (const auto& t : board) places[t.Get()] = t->transform()->position();
    const std::map<int, int> before = OnBoard();
    ASSERT_EQ(before.at(0), 7) << "a multiple of three minus the two in the tray";

    Nobrin::ListArray::ArrayControl::Seed(2024);
    bool rearranged = false;
    for (int round = 0; round < 3; ++round) {
        std::map<int, int> byId;
        for (const auto& t : board) byId[t->UniqueID] = t->PatternIndex;
        ShuffleItem();
        EXPECT_EQ(OnBoard(), before);
        for (const auto& t : tray) EXPECT_EQ(t->PatternIndex, 0) << "tray tiles keep their picture";
        for (const auto& t : board) {
            EXPECT_EQ(t->transform()->position(), places[t.Get()]) << "no tile moves";
            rearranged = rearranged || byId[t->UniqueID] != t->PatternIndex;
        }
    }
    EXPECT_TRUE(rearranged);
}

TEST_F(ShufflePatternTest, ABoardWhoseTilesAreAllInTheTrayStaysAsItIs) {
    Make({"0*", "1*", "1*"});
    ShuffleItem();
    EXPECT_EQ(OnBoard().size(), 0u);
    std::map<int, int> inTray;
    for (const auto& t : tray) ++inTray[t->PatternIndex];
    EXPECT_EQ(inTray, (std::map<int, int>{{0, 1}, {1, 2}}));
}

TEST_F(ShufflePatternTest, WhenTheTallyRunsOutTheRestKeepTheirPictures) {
    // The tray list names a tile the board list does not hold as taken: one picture too few.
    Make({"0", "0", "1"});
    std::vector<Ref<Tile>> stray{board[2]};
    tally.UpdatePatternList(board);
    tally.DecreaseSelectGroupTiles(stray);
    engine::LogCapture log;
    tally.ApplyShuffle(board);
    EXPECT_EQ(Patterns(board), (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE(log.Contains("no pattern left"));

    // Destroyed tiles are passed over.
    engine::Destroy(board[0]->gameObject());
    tally.Reset();
    tally.UpdatePatternList(board);
    EXPECT_EQ(tally.GetData(0)->RemainCount, 1);
    tally.ApplyShuffle(board);
}

}  // namespace
