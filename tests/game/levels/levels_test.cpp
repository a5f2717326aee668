// SPDX-License-Identifier: MIT
// The level list and level files: which level opens next, the highest level cleared, reading
// the list over the start-up frames, and turning a level file into a numbered, hidden board.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Prefs.h"
#include "game/board/BoardScene.h"

namespace board_test {
namespace {

using Lumiq::Board;
using Lumiq::LevelData;
using Lumiq::LevelManager;
using Lumiq::Tile;

// A function, because the fixture's world takes its options in a member initialiser. Files written
// to the folder take the place of the shipped resources of the same name.
engine::testing::TestWorldOptions WithOverlay(const engine::testing::TempDir& dir) {
    engine::testing::TestWorldOptions options;
    options.resourceOverlay = dir.str();
    return options;
}

class LevelsTest : public ::testing::Test {
protected:
    LevelManager& levels() { return *scene.levels; }

    // Fills the list only and writes no level files, so it suits tests that select a level but do
    // not open one.
    void ListLevels(int count) {
        levels().LevelList.clear();
        for (int i = 1; i <= count; ++i) levels().LevelList.push_back({0, i, "level_" + std::to_string(i)});
    }
    // Lists level 1 with the given file text.
    void LevelFile(const std::string& text, const std::string& name = "test") {
        // The list is replaced, not extended: level 1 is the file written last. A test that
        // compares two files gives each its own name.
        files.Write("Levels/" + name + ".json", text);
        levels().LevelList = {LevelData{0, 1, name}};
    }

    // The order of these members matters. The folder must exist before the world is given its
    // path, and as members are destroyed in reverse, it also outlives the world. The log comes
    // last, so what is written while the world and the scene are built stays out of its counts.
    engine::testing::TempDir files;
    engine::testing::TestWorld tw{WithOverlay(files)};
    BoardScene scene;
    engine::LogCapture log;
};

// ---- selected and cleared levels ----

TEST_F(LevelsTest, NextLevelIsTheOneAfterTheHighestClearedWithinTheList) {
    struct Case {
        int saved, count, selected;
    };
    // The selected level is the saved one plus 1, held to the length of the list and never below
    // 1. Saved 2 of 5 gives 3, saved 9 of 5 gives 5, and saved 3 with an empty list gives 1.
    const std::vector<Case> cases = {{0, 5, 1}, {2, 5, 3}, {4, 5, 5}, {5, 5, 5}, {9, 5, 5}, {0, 0, 1}, {3, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved) + ", " + std::to_string(c.count) + " levels");
        // Written straight to the preferences because SetSavedLevel takes only a raise, and the
        // cases go down again, from 9 to 0.
        engine::PlayerPrefs::SetInt("SAVED_LEVEL", c.saved);
        ListLevels(c.count);
        levels().UpdateSelectLevel();
        EXPECT_EQ(levels().SelectedLevel, c.selected);
        // An empty list has no last level, although level 1 is selected for it.
        EXPECT_EQ(levels().IsLastLevel(), c.count > 0 && c.selected == c.count);
    }
}

TEST_F(LevelsTest, HighestClearedLevelOnlyRisesAndIsWrittenAtOnce) {
    EXPECT_EQ(levels().SavedLevel(), 0);
    levels().SetSavedLevel(3);
    EXPECT_EQ(levels().SavedLevel(), 3);
    // A second reader on the same storage sees what has been written there, not what PlayerPrefs
    // holds in memory. The default of -1 makes a missing key fail instead of passing for a level.
    engine::Prefs onDisk(tw.world().storage());
    EXPECT_EQ(onDisk.GetInt("SAVED_LEVEL", -1), 3) << "flushed with the raise";

    // With the file gone, any write would bring it back, so its absence after the loop proves that
    // none took place. The loop includes 3 itself: an equal value is no raise.
    const std::filesystem::path file = std::filesystem::path(tw.dataDir()) / "prefs.json";
    ASSERT_TRUE(std::filesystem::remove(file));
    for (int lower : {3, 2, 0, -5}) levels().SetSavedLevel(lower);
    EXPECT_EQ(levels().SavedLevel(), 3);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a value that is no raise writes nothing";
}

// ---- the level list ----

TEST_F(LevelsTest, ListIsReadOverTheStartUpFrames) {
    // The levels stand as 2, 1, 3 so that position and number disagree: entry 0 is "b", while
    // level 1 is "a". A lookup by index would be caught.
    files.Write("levelinfo.json",
                R"({"items": [{"mode": 0, "level": 2, "filepath": "b"}, {"mode": 0, "level": 1, "filepath": "a"},)"
                R"( {"mode": 1, "level": 3, "filepath": "c"}]})");
    engine::PlayerPrefs::SetInt("SAVED_LEVEL", 1);
    int ended = 0;
    levels().OnEndLoadLevelList = [&] {
        ++ended;
        // Checked inside the callback, since afterwards it could no longer be told whether the
        // selection came before or after it. Level 1 is saved, so 2 is expected.
        EXPECT_EQ(levels().SelectedLevel, 2) << "the level is selected before the callback";
    };
    levels().Initialize();
    EXPECT_EQ(levels().Count(), 0) << "nothing before the next frame";
    ASSERT_TRUE(tw.RunUntil([&] { return ended > 0; }, 1.0));
    // More frames after the first callback, so that a second one would be counted.
    tw.Step(5);
    EXPECT_EQ(ended, 1);
    ASSERT_EQ(levels().Count(), 3);
    EXPECT_EQ(levels().LevelList[0].filepath, "b") << "file order is kept";
    ASSERT_TRUE(levels().GetData(1).has_value());
    EXPECT_EQ(levels().GetData(1)->filepath, "a") << "levels are looked up by number";
    EXPECT_EQ(levels().GetData(3)->mode, 1);
    EXPECT_FALSE(levels().GetData(4).has_value());
}

TEST_F(LevelsTest, ListThatCannotBeReadStaysEmpty) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text fails at a later stage: the first does not parse, the second parses but is no
    // object with items, and the third has the right shape up to the type of one field.
    const std::vector<Case> cases = {{"not JSON", "{\"items\": [ {"},
                                     {"an array", "[{\"level\": 1}]"},
                                     {"a level that is no number", R"({"items": [{"level": "one", "filepath": "a"}]})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.Write("levelinfo.json", c.text);
        // List and log are emptied for each case, so entries or lines left from the case before
        // cannot satisfy or spoil the counts.
        levels().LevelList.clear();
        log.Clear();
        int ended = 0;
        levels().OnEndLoadLevelList = [&] { ++ended; };
        levels().Initialize();
        tw.Step(6);
        EXPECT_EQ(levels().Count(), 0);
        // The end callback comes after a failed read too; whatever waits for it would otherwise
        // never go on.
        EXPECT_EQ(ended, 1) << "start-up goes on";
        EXPECT_EQ(levels().SelectedLevel, 1);
        EXPECT_EQ(log.Count("levelinfo"), 1u) << "one line naming the list";
    }
}

// ---- opening a level ----

TEST_F(LevelsTest, LevelThatCannotBeOpenedGivesNoBoard) {
    struct Case {
        const char* name;
        int level;
        const char* file;         // text of Levels/test.json, null for no file
        const char* expectedLine; // a line that names the problem, or null for none of ours
    };
    // Levels of these many tiles and layers, a grid of 40 columns 2 apart in each layer, written
    // as compactly as the level tools write them.
    auto levelOf = [](int tiles, int layers) {
        std::string out = R"({"c": {"x": 0, "y": 0, "z": 0}, "l": [)";
        for (int l = 0; l < layers; ++l) {
            out += std::string(l ? "," : "") + R"({"i": )" + std::to_string(l) + R"(, "p": {"x": 0, "y": 0, "z": 0}, "t": [)";
            // Shares the tiles out evenly and gives the remainder to the first layers: 1002 tiles
            // in 2 layers make 501 each, 66 in 66 make one each.
            const int here = tiles / layers + (l < tiles % layers ? 1 : 0);
            for (int t = 0; t < here; ++t)
                out += std::string(t ? "," : "") + R"({"p":{"x":)" + std::to_string(2 * (t % 40)) + R"(,"y":)" +
                       std::to_string(2 * (t / 40)) + R"(,"z":0},"i":0,"a":false})";
            out += "]}";
        }
        return out + "]}";
    };
    // Kept in named strings because the cases hold only the pointers from c_str(), which are valid
    // as long as these strings live.
    const std::string fourTiles = levelOf(4, 1);
    // 1002 is 3 times 334, so the rule of whole sets is met and only the limit on tiles can refuse
    // the level.
    const std::string tooMany = levelOf(1002, 2);
    // 66 tiles are whole sets and far below 1000, which leaves the number of layers as the only
    // reason to refuse.
    const std::string tooTall = levelOf(66, 66);
    const std::vector<Case> cases = {
        {"no entry", 7, "{}", "Could not found leveldata: 7"},
        {"tiles that make no whole sets", 1, fourTiles.c_str(),
         "Level file 'Levels/test' has 4 tiles, which do not make whole sets of three"},
        {"more tiles than a level may have", 1, tooMany.c_str(),
         "Level file 'Levels/test' has 1002 tiles, more than the 1000 a level may have"},
        {"more layers than a level may have", 1, tooTall.c_str(),
         "Level file 'Levels/test' has 66 layers, more than the 64 a level may have"},
        {"missing file", 1, nullptr, nullptr},
        {"not JSON", 1, "{\"l\": [", "Levels/test"},
        {"wrong shape", 1, R"({"l": 5})", "field 'l'"},
        {"a tile that is no record", 1, R"({"l": [{"i": 0, "t": [3]}]})", "l[0].t[0]"},
        {"no tiles", 1, R"({"c": {"x": 0, "y": 0, "z": 0}, "l": [{"i": 0, "t": []}]})", "Level file 'Levels/test' has no tiles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before; otherwise the missing-file case would open that
        // one. Where there is no file, remove just returns false.
        std::filesystem::remove(files.path() / "Levels/test.json");
        if (c.file != nullptr) files.Write("Levels/test.json", c.file);
        levels().LevelList = {LevelData{0, 1, "test"}};
        log.Clear();
        EXPECT_EQ(levels().GetBoardFromJSon(c.level), nullptr);
        if (c.expectedLine != nullptr) {
            EXPECT_EQ(log.Count(c.expectedLine), 1u);
        } else {
            EXPECT_FALSE(log.Contains("Could not found")) << "a missing file is not the list's fault";
        }
        // One frame passes before the search, so the check is on what stays in the scene after a
        // refused level.
        tw.Step();
        EXPECT_EQ(tw.world().FindObjectOfType<Board>(), nullptr) << "nothing is left in the scene";
    }
}

// UpdateSelectLevel gives 1 even for an empty list, so the refusal has to come from the lookup,
// which names that level.
TEST_F(LevelsTest, EmptyListFailsLevelOne) {
    levels().LevelList.clear();
    levels().UpdateSelectLevel();
    EXPECT_EQ(levels().GetBoardFromJSon(levels().SelectedLevel), nullptr);
    EXPECT_TRUE(log.HasLine("Could not found leveldata: 1"));
}

// Six tiles in two layers, with fields that contradict each other on purpose. Layer 3 is listed
// before layer 0, its z of 9 does not fit its index, and its tiles claim layers 1 and 7. Ids
// follow the order of the file: 0 and 1 in layer 3, 2 to 5 in layer 0.
constexpr const char* kTwoLayers = R"({
  "c": {"x": 0, "y": 0, "z": 0}, "b": {"x": 0, "y": 0, "z": 0},
  "l": [
    {"i": 3, "p": {"x": 1, "y": 0.5, "z": 9},
     "t": [{"p": {"x": 0, "y": 0, "z": 0}, "i": 1, "a": true}, {"p": {"x": 2, "y": 0, "z": 0}, "i": 7, "a": false}]},
    {"i": 0, "p": {"x": 0, "y": 0, "z": 0},
     "t": [{"p": {"x": 1, "y": 0.5, "z": 0}, "i": 0, "a": true}, {"p": {"x": 5, "y": 0, "z": 0}, "i": 0, "a": false},
           {"p": {"x": 9, "y": 0, "z": 0}, "i": 0, "a": false}, {"p": {"x": 9, "y": 3, "z": 0}, "i": 0, "a": false}]}
  ]})";

TEST_F(LevelsTest, LevelFileBecomesANumberedHiddenBoard) {
    LevelFile(kTwoLayers);
    // The same file is opened twice with the first board still alive. Both must be numbered from
    // 0, so nothing of the first numbering may carry over.
    Board* first = levels().GetBoardFromJSon(1);
    Board* second = levels().GetBoardFromJSon(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    for (Board* board : {first, second}) {
        EXPECT_EQ(board->gameObject()->name(), "Board");
        EXPECT_EQ(board->transform()->parent(), nullptr);
        EXPECT_EQ(board->transform()->position(), Vector3(0, 0, 0));
        ASSERT_EQ(board->LayerList.size(), 2u);
        Lumiq::Layer* top = board->LayerList[0].Get();
        EXPECT_EQ(top->gameObject()->name(), "Layer_3");
        EXPECT_EQ(top->Index, 3);
        EXPECT_EQ(top->transform()->localPosition(), Vector3(1, 0.5f, -3)) << "z is minus the index, not the file's";
        EXPECT_EQ(top->transform()->parent(), board->transform());
        EXPECT_EQ(top->transform()->localScale(), Vector3::Zero()) << "hidden until the level is shown";

        const auto tiles = BoardScene::Tiles(*board);
        ASSERT_EQ(tiles.size(), 6u);
        for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i]->UniqueID, static_cast<int>(i));
        EXPECT_EQ(tiles[0]->LayerIndex, 3) << "the layer's index wins over the tile's own";
        EXPECT_EQ(tiles[1]->LayerIndex, 3);
        EXPECT_EQ(tiles[2]->LayerIndex, 0);
        // The tile at (2, 0) in a layer placed at (1, 0.5) gives 2 + 1 = 3 and 0 + 0.5 = 0.5; the
        // depth is that of the layer.
        EXPECT_EQ(tiles[1]->OriginPos, Vector3(3, 0.5f, -3)) << "layer offset plus tile position";
        EXPECT_EQ(tiles[0]->transform()->parent(), top->transform());
        EXPECT_EQ(board->GetTile(5), tiles[5]);
        EXPECT_EQ(board->GetTile(6), nullptr);
    }
    // The counter starts again with each board; running on over both, it would stand at 12.
    EXPECT_EQ(levels().TileID, 6);
}

TEST_F(LevelsTest, AuthoredCentreSizeAndFreeFlagsAreMeasuredAgain) {
    LevelFile(kTwoLayers, "right");
    Board* right = levels().GetBoardFromJSon(1);
    std::string wrong = kTwoLayers;
    // After these edits no tile is marked free, the centre's x is 40 and the size's x is -3. Both
    // files must still give the same board.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"\"a\": true", "\"a\": false"}, {"\"c\": {\"x\": 0", "\"c\": {\"x\": 40"}, {"\"b\": {\"x\": 0", "\"b\": {\"x\": -3"}};
    // Replaces each occurrence and goes on searching behind the text just put in. The flag occurs
    // twice, at tiles 0 and 2.
    for (const auto& [from, to] : edits) {
        for (auto at = wrong.find(from); at != std::string::npos; at = wrong.find(from, at + to.size()))
            wrong.replace(at, from.size(), to);
    }
    LevelFile(wrong, "wrong");
    Board* recomputed = levels().GetBoardFromJSon(1);
    EXPECT_EQ(recomputed->centerPos, right->centerPos);
    EXPECT_EQ(recomputed->boundSize, right->boundSize);
    // The leftmost tiles stand at x = 1 and begin at 0.5, so the tiles alone would span 9; the
    // origin is counted in, which makes it 9.5.
    EXPECT_FLOAT_EQ(right->boundSize.x, 9.5f) << "from the origin to the right edge of the tile at x = 9";
    const auto a = BoardScene::Tiles(*right);
    const auto b = BoardScene::Tiles(*recomputed);
    // Equal flags alone would not prove a measurement, so the two lines after the loop go against
    // the first file as well: it marks tile 2 free and tile 3 not, and both come out the other way
    // round.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->IsActivated, b[i]->IsActivated) << "tile " << i;
    // Layer 3 covers the bottom tile at (1, 0.5) exactly; the others are free.
    EXPECT_FALSE(a[2]->IsActivated);
    EXPECT_TRUE(a[3]->IsActivated);
}

TEST_F(LevelsTest, TileTemplateWithoutTileSkipsTheRecordAndKeepsIdsContiguous) {
    int copies = 0;
    const engine::Template good = MakeTileTemplate();
    // Holds copies and good by reference, so this template may be called only while the test body
    // runs. The second copy, meant for the second tile of layer 3, is an object without a Tile.
    levels().TileTemplate = [&](engine::Transform* parent) -> engine::GameObject* {
        if (++copies == 2) return engine::GameObject::Create("Broken", parent);
        return good(parent);
    };
    LevelFile(kTwoLayers);
    Board* board = levels().GetBoardFromJSon(1);
    ASSERT_NE(board, nullptr);
    const auto tiles = BoardScene::Tiles(*board);
    // Five tiles are no whole sets, yet the board stands: the rule of three is applied to the six
    // records of the file, not to the tiles that could be made.
    ASSERT_EQ(tiles.size(), 5u);
    // An id is used up only by a tile that was really made; a gap at 1 would break the numbering
    // from 0 that this loop checks.
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i]->UniqueID, static_cast<int>(i));
    EXPECT_EQ(board->LayerList[0]->TileList.size(), 1u);
    EXPECT_EQ(log.Count("tile template has no Tile"), 1u);
    tw.Step();
    EXPECT_EQ(tw.world().Find("Broken"), nullptr) << "the unusable copy is not left in the scene";
}

// ---- the shipped levels ----

TEST_F(LevelsTest, EveryShippedLevelOpensWithTilesInTriples) {
    // With no list in the overlay, Initialize reads the shipped one.
    std::filesystem::remove(files.path() / "levelinfo.json");
    levels().Initialize();
    tw.Step(5);
    ASSERT_GT(levels().Count(), 0);
    EXPECT_EQ(levels().CheckLevelFiles(tw.world().config().resourceRoot), 0);
    // Going from 1 to the count also requires the shipped list to be numbered without gaps, since
    // a number with no entry gives no board.
    for (int level = 1; level <= levels().Count(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Board* board = levels().GetBoardFromJSon(level);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->TileList().size() % 3, 0u);
        // Each board is destroyed before the next is opened, so the boards of all levels do not
        // pile up in the world.
        engine::Destroy(board->gameObject());
    }
    EXPECT_FALSE(log.Contains("has no entry"));
}

// ---- the development check ----

TEST_F(LevelsTest, CheckFindsLevelFilesMissingFromTheProject) {
    // A folder apart from the overlay: the check goes by the path it is handed, not by the
    // resources the world reads.
    engine::testing::TempDir project;
    // An empty record would not open as a level, but it is enough here because the check asks only
    // whether the file is there.
    project.Write("Levels/a.json", "{}");
    // The third name leads back to the existing a.json and must still count as missing, which
    // makes two with "b".
    levels().LevelList = {{0, 1, "a"}, {0, 2, "b"}, {0, 3, "../Levels/a"}};
    EXPECT_EQ(levels().CheckLevelFiles(project.str()), 2);
    EXPECT_TRUE(log.HasLine("Could not found level data: " + project.str() + "/Levels/b.json"));
    EXPECT_TRUE(log.HasLine("Could not found level data: " + project.str() + "/Levels/../Levels/a.json"))
        << "a name that climbs out of the folder is never looked up";
    // The total shows that "a", which does exist, got no line of its own.
    EXPECT_EQ(log.Count("Could not found level data: "), 2u);
}

}  // namespace
}  // namespace board_test
