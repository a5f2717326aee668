// SPDX-License-Identifier: MIT
// Which free tile an arrow key moves the board's focus to, on the rules alone: a small board
// laid out for the cases, and every shipped level, where the arrows must be able to reach every
// free tile from every other one at every stage of clearing it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameData/Scripts/InGame/BData.h"
#include "GameData/Scripts/InGame/PlayModel.h"
#include "GameData/Scripts/InGame/TileFocus.h"
#include "engine/json/JsonRecord.h"

namespace {

using Lumiq::FocusDirection;
using Lumiq::PlayModel;
using Lumiq::TileFocus;

// Checks the choice of focus tile on two kinds of board: a hand-placed one with an expected answer
// for each case, and the levels read from the assets folder. For a level, the arrow moves of all
// free tiles are gathered into a graph, which is searched from the starting tile along the moves
// and then against them. After both searches the starting tile is removed and a new board is built
// from the rest, until no tile is left. Tile ids link these steps, so they must stay unique within
// a level.
const std::vector<bool> kTray = {false, false, false, false, false, false, false, true};

// The z coordinate and the last field are the same for every tile, so cases differ only in id,
// layer and place.
PlayModel::TileSpec Spec(int id, int layer, float x, float y) { return {id, layer, {x, y, 0.0f}, 0}; }

// The board of the cases (y grows upwards), every tile on layer 0 unless said:
//
//   10 (-1, 1)      2 (1, 1)                  7 (3.6, 1.2)
//    6 (-1, 0)  0 (0, 0)      1 (2, 0)             8 (4, 0)
//                   3 (1, -1.5)               9 (3.6, -1.2)
//               4 (0, -3)
//
// 6 lies on layer 1 over 5 (at the same place), which is not free.
PlayModel CaseBoard() {
    // Moving a tile here can change several expected answers at once, since ties in distance and
    // angle are laid out on purpose: 2 and 10 mirror each other above 0.
    return PlayModel({Spec(0, 0, 0, 0), Spec(1, 0, 2, 0), Spec(2, 0, 1, 1), Spec(3, 0, 1, -1.5f), Spec(4, 0, 0, -3),
                      Spec(5, 0, -1, 0), Spec(6, 1, -1, 0), Spec(7, 0, 3.6f, 1.2f), Spec(8, 0, 4, 0),
                      Spec(9, 0, 3.6f, -1.2f), Spec(10, 0, -1, 1)},
                     kTray);
}

TEST(TileFocusChoice, AnArrowGoesToTheNearestFreeTileWithinFortyFiveDegreesOrNowhere) {
    const PlayModel board = CaseBoard();
    // If 5 were free it would tie with 6 for Left from 0 and win as the lower id, so that case
    // depends on 5 being covered.
    ASSERT_FALSE(board.IsFree(5));
    struct Case {
        int from;
        FocusDirection direction;
        std::optional<int> to;
        const char* why;
    };
    // Together the cases fix the order of the rules: the 45 degree limit, then distance, then the
    // angle off the arrow, then the lower id. From 1 to the right, 7 lies at offset (1.6, 1.2),
    // which is 2 away like 8 up to float rounding, so the angle decides for 8. A tile at exactly
    // 45 degrees belongs to Up or Down: from 0, tile 2 is only 1.41 away but Right still goes to
    // 1.
    const Case cases[] = {
        {0, FocusDirection::Right, 1, "2, at 45 degrees, lies Up, not Right"},
        {0, FocusDirection::Up, 2, "2 and 10 are as near and as far off Up: the lower id"},
        {0, FocusDirection::Down, 3, "3 (34 degrees off Down) is nearer than 4 straight below"},
        {0, FocusDirection::Left, 6, "the free tile on top, never the covered one under it"},
        {6, FocusDirection::Left, std::nullopt, "no free tile that way: the focus stays"},
        {6, FocusDirection::Up, 10, "straight above"},
        {4, FocusDirection::Down, std::nullopt, "nothing below the bottom tile"},
        {4, FocusDirection::Right, 9, "3 lies 56 degrees off Right; 9, 27 degrees off, is the nearest within"},
        {4, FocusDirection::Up, 3, "3 is nearer than 0 and within 34 degrees"},
        {1, FocusDirection::Left, 0, "0 straight ahead; 2, at 45 degrees, lies Up"},
        {1, FocusDirection::Up, 2, "a neighbour at 45 degrees is reached by Up"},
        {1, FocusDirection::Right, 8, "8, 7 and 9 are 2 away: 8 lies straight ahead"},
        {2, FocusDirection::Down, 0, "0 and 1, both at 45 degrees, lie Down: the lower id"},
        {2, FocusDirection::Left, 10, "10 straight ahead; 0 lies Down"},
        {8, FocusDirection::Up, 7, "7 is 18 degrees off Up"},
        {8, FocusDirection::Down, 9, "9 is 18 degrees off Down"},
        {8, FocusDirection::Right, std::nullopt, "the rightmost tile"},
        {3, FocusDirection::Up, 0, "0 and 1 (1.8 away) before 2 straight above (2.5 away): the lower id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + Lumiq::ToString(c.direction) + ": " + c.why);
        EXPECT_EQ(TileFocus::InDirection(board, c.from, c.direction), c.to);
    }
    // An id that is not on the board must give no move rather than a tile near some default place.
    EXPECT_EQ(TileFocus::InDirection(board, 42, FocusDirection::Up), std::nullopt) << "no such tile";
}

TEST(TileFocusChoice, TheFocusStartsOnTheFreeTileNearestTheBoardsMiddle) {
    PlayModel board = CaseBoard();
    // The box around every tile runs from (-1, -3) to (4, 1.2): its middle is (1.5, -0.9).
    const engine::Vector2 centre = TileFocus::Centre(board);
    EXPECT_NEAR(centre.x, 1.5f, 1e-4f);
    EXPECT_NEAR(centre.y, -0.9f, 1e-4f);
    // From (1.5, -0.9), 3 is about 0.78 away and 1 about 1.03.
    EXPECT_EQ(TileFocus::NearestFree(board, centre), 3);
    EXPECT_EQ(TileFocus::NearestFree(board, {-1.0f, 0.0f}), 6) << "the free tile, not the one under it";
    // The take must follow the check above, which needs 6 still lying over 5.
    board.Take(6, 0.0);
    EXPECT_EQ(TileFocus::NearestFree(board, {-1.0f, 0.0f}), 5) << "uncovered by the take: free at once";
    EXPECT_EQ(TileFocus::NearestFree(board, {0.5f, 0.5f}), 0) << "0 and 2 are as near: the lower id";
    // There is no limit on distance: a point far off the board still gets the free tile.
    EXPECT_EQ(TileFocus::NearestFree(PlayModel({Spec(0, 0, 0, 0), Spec(1, 1, 0.1f, 0)}, kTray), {5.0f, 5.0f}), 1);
    EXPECT_EQ(TileFocus::NearestFree(PlayModel({}, kTray), {0.0f, 0.0f}), std::nullopt);
}

// ---- every shipped level ---------------------------------------------------------------------

std::vector<PlayModel::TileSpec> LevelTiles(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::optional<Lumiq::BData> level = engine::FromJson<Lumiq::BData>(text.str());
    std::vector<PlayModel::TileSpec> tiles;
    // A level that cannot be read gives an empty list, which the calling test reports as a failure
    // with the path.
    if (!level) return tiles;
    // Ids are running numbers across all layers in file order, and a tile's place is its own
    // offset plus its layer's: a layer at (0.5, 0) puts a tile at (1, 2) on (1.5, 2).
    for (const Lumiq::LData& layer : level->l)
        for (const Lumiq::TData& t : layer.t)
            tiles.push_back({static_cast<int>(tiles.size()), layer.i, {layer.p.x + t.p.x, layer.p.y + t.p.y, 0.0f}, 0});
    return tiles;
}

// Where each arrow takes the focus from each free tile.
using Moves = std::map<int, std::vector<int>>;
Moves ArrowMoves(const PlayModel& board) {
    // An arrow that leads nowhere adds nothing, so a tile with no moves at all has no key in the
    // map.
    Moves moves;
    for (int id : board.FreeTiles())
        for (FocusDirection d : {FocusDirection::Left, FocusDirection::Right, FocusDirection::Up, FocusDirection::Down})
            if (const std::optional<int> to = TileFocus::InDirection(board, id, d)) moves[id].push_back(*to);
    return moves;
}

// The free tiles the arrows reach from `start` (forwards), or that reach it (backwards).
std::set<int> Reached(const Moves& moves, int start, bool backwards) {
    Moves edges;
    // Moves are not symmetric, so direction matters: on the case board Up from 1 goes to 2, but
    // Down from 2 goes to 0. Backwards, 1 to 2 is stored as 2 to 1.
    for (const auto& [from, tos] : moves)
        for (int to : tos) edges[backwards ? to : from].push_back(backwards ? from : to);
    // The start counts as reached, so a single remaining tile passes without any moves.
    std::set<int> seen = {start};
    std::queue<int> todo;
    todo.push(start);
    while (!todo.empty()) {
        const int at = todo.front();
        todo.pop();
        // Looking up a tile without edges adds an empty entry, which ends that branch. A tile is
        // queued only when first seen, so cycles cannot keep the loop going.
        for (int next : edges[at])
            if (seen.insert(next).second) todo.push(next);
    }
    return seen;
}

// Two searches per stage are enough: if every free tile reaches the start and the start reaches
// every free tile, any one reaches any other by way of the start.
TEST(TileFocusChoice, InEveryShippedLevelTheArrowsReachEveryFreeTileFromEveryOther) {
    const std::filesystem::path folder = std::filesystem::path(LUMIQ_SOURCE_ASSETS) / "Resources" / "Levels";
    int levels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::vector<PlayModel::TileSpec> tiles = LevelTiles(entry.path());
        // Without this an unreadable level would skip the loop below and pass unchecked.
        ASSERT_FALSE(tiles.empty()) << entry.path();
        ++levels;
        // Cleared a tile at a time, the one the focus would start on first, as far as the end.
        while (!tiles.empty()) {
            // The remaining tiles keep their ids, so after the first removal an id is no longer an
            // index into the list.
            const PlayModel board(tiles, kTray);
            const std::optional<int> start = TileFocus::NearestFree(board, TileFocus::Centre(board));
            ASSERT_TRUE(start) << entry.path().filename() << ": no free tile among " << tiles.size();
            const std::vector<int> free = board.FreeTiles();
            const std::set<int> all(free.begin(), free.end());
            const Moves moves = ArrowMoves(board);
            ASSERT_EQ(Reached(moves, *start, false), all)
                << entry.path().filename() << " with " << tiles.size() << " tiles: not every free tile can be reached";
            ASSERT_EQ(Reached(moves, *start, true), all)
                << entry.path().filename() << " with " << tiles.size() << " tiles: a free tile the arrows cannot leave";
            // One tile goes each round because ids are unique, so the loop ends; tiles it covered
            // may be free on the next board.
            std::erase_if(tiles, [&](const PlayModel::TileSpec& t) { return t.id == *start; });
        }
    }
    // Keeps the test from passing on an empty or wrong folder.
    EXPECT_GT(levels, 100);
}

}  // namespace
