// SPDX-License-Identifier: MIT
// The board in a play scene: a play controller with its pattern pictures, break effect and tray.
// What a player sees when pictures are dealt, tiles are taken and given back, sets are matched,
// the board empties, and the level is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/EffectRandom.h"
#include "GameData/Scripts/InGame/MovePlanner.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/TilePiece.h"
#include "GameData/Scripts/InGame/TilePieceGroup.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/board/BoardScene.h"

namespace board_test {
namespace {

using Lumiq::Board;
using Lumiq::PlayController;
using Lumiq::Tile;

// The world takes its options at construction, so the directory has to be passed in here and not
// in SetUp. It is the same directory that Open later writes its level file to.
engine::testing::TestWorldOptions WithOverlay(const engine::testing::TempDir& dir) {
    engine::testing::TestWorldOptions options;
    options.resourceOverlay = dir.str();
    return options;
}

// The break effect: a group of four falling pieces.
engine::Template MakeBreakEffect() {
    // Each call of the returned function builds a fresh group under the given parent, so two
    // matched sets get two independent effects. The pieces sit side by side at x 0, 0.25, 0.5 and
    // 0.75.
    return [](engine::Transform* parent) {
        auto* go = engine::GameObject::Create("BreakEffect", parent);
        go->AddComponent<Lumiq::TilePieceGroup>();
        for (int i = 0; i < 4; ++i) {
            auto* piece = engine::GameObject::Create("Piece", go->transform());
            piece->transform()->SetLocalPosition({0.25f * static_cast<float>(i), 0, 0});
            piece->AddComponent<engine::SpriteRenderer>();
            // Weightless in the template. The break effect test later expects a scale of 1, which
            // therefore has to come from the effect being played and not from this setup.
            piece->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
            piece->AddComponent<Lumiq::TilePiece>();
        }
        return go;
    };
}

// A test opens a level, taps tiles or calls the board directly, lets the world's clock run, then
// looks at the tiles, the tray, the log and the effects. Flights, collapses and falls progress
// only while the test steps or advances the world, so the waits decide which moment an expectation
// sees.
class PlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeAudio(files);
        engine::GameObject::Create("OptionManager")->AddComponent<Lumiq::OptionManager>();
        area = engine::GameObject::Create("PlayArea");

        auto* trayObject = engine::GameObject::Create("Tray");
        trayObject->transform()->SetPosition({0, -6, 0});
        tray = trayObject->AddComponent<Lumiq::SelectQueueGroup>();
        for (int i = 0; i < 7; ++i) {
            auto* slot = engine::GameObject::Create("Slot", trayObject->transform());
            // The seven slots stand at x -3 to 3 around the tray's centre. The tray itself is at y
            // -6, which is the height a landed tile is checked against.
            slot->transform()->SetLocalPosition({static_cast<float>(i - 3), 0, 0});
            tray->QueueList.emplace_back(slot->AddComponent<Lumiq::SelectQueue>());
        }
        tray->Init();
        tray->queueSize = 0.8f;

        play = engine::GameObject::Create("PlayController")->AddComponent<PlayController>();
        // The controller's fields are filled before the world takes its first step, because that
        // step starts the controller and loads the level, which needs the pictures and the tray.
        play->PlayArea = area;
        play->SelectQueue = tray;
        play->BreakEffect = MakeBreakEffect();
        // Twelve pictures cover every level opened here: the largest has 30 tiles and needs four.
        // A test that wants a shortage cuts the list before it calls Open.
        for (const char* emoji : {"🍎", "🍋", "🍇", "🍒", "🥝", "🍑", "🍍", "🥥", "🍓", "🍉", "🍐", "🍊"})
            play->Patterns.push_back(engine::Sprite::FromEmoji(emoji));
    }

    // Writes the level file, lists it as level 1 and opens it as the play scene does.
    Board* Open(std::vector<Lumiq::LData> layers) {
        Lumiq::BData data;
        data.l = std::move(layers);
        files.Write("Levels/test.json", engine::ToJson(data));
        // The file, the list entry and the selection must all be in place before the branch below,
        // since both ways of loading look up level 1.
        scene.levels->LevelList = {Lumiq::LevelData{0, 1, "test"}};
        scene.levels->SelectedLevel = 1;
        // The controller starts only once, so a test that opens several levels goes through
        // LoadLevel from the second call on. The flag is false again in the next test, as gtest
        // makes a new fixture for each.
        if (!started) {
            tw.Step();  // the controller starts and loads the selected level
            started = true;
        } else {
            play->LoadLevel(1);
        }
        tw.Advance(0.6);  // layers and tray popped in
        // Whatever sounded during the opening is dropped, so a test can compare the recorded
        // sounds exactly with those its own taps caused.
        tw.backend().headlessAudio().ClearRecorded();
        return play->CurrentBoard();
    }

    // The position is read at the moment of the tap, so a tile that is moving is hit where it is
    // now. The tile must still exist.
    void Tap(const Tile* t) { tw.Click(Screen(t->transform()->position())); }

    // The search covers the whole world and not just the current board, so an effect that outlives
    // its board is still counted.
    std::vector<Lumiq::TilePieceGroup*> Effects() { return tw.world().FindObjectsOfType<Lumiq::TilePieceGroup>(); }

    // The directory is declared before the world because members are built in declaration order
    // and the world's initializer reads its path. Destruction runs the other way, so the directory
    // also outlasts the world.
    engine::testing::TempDir files;
    engine::testing::TestWorld tw{WithOverlay(files)};
    BoardScene scene;
    engine::LogCapture log;
    engine::GameObject* area = nullptr;
    Lumiq::SelectQueueGroup* tray = nullptr;
    PlayController* play = nullptr;
    bool started = false;
};

// ---- dealing ----

TEST_F(PlaySceneTest, PicturesAreDealtInTriples) {
    struct Case {
        int tiles;
        // The pictures are shared out in whole triples, as evenly as possible. 30 tiles are 10
        // triples over 4 pictures, so two pictures get 3 triples and two get 2, which gives 9, 9,
        // 6 and 6 tiles.
        std::vector<int> perPicture;  // tiles per picture used, largest first
    };
    // (A file of 10 tiles, whose last one would take the next picture, is not played: the rule is
    // the play model's test.)
    const std::vector<Case> cases = {{3, {3}}, {9, {9}}, {12, {6, 6}}, {30, {9, 9, 6, 6}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tiles) + " tiles");
        Board* board = Open({RowOf(0, c.tiles)});
        ASSERT_NE(board, nullptr);
        std::map<int, int> count;
        for (Tile* t : BoardScene::Tiles(*board)) {
            ++count[t->PatternIndex];
            EXPECT_EQ(t->icon->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite(),
                      play->Patterns.at(static_cast<std::size_t>(t->PatternIndex)))
                << "the icon shows the play scene's picture of its index";
        }
        std::vector<int> sizes;
        for (const auto& [index, n] : count) sizes.push_back(n);
        // Which picture gets the larger share may differ from deal to deal, so the sizes are
        // sorted in descending order and compared without their indices.
        std::sort(sizes.rbegin(), sizes.rend());
        EXPECT_EQ(sizes, c.perPicture);
    }
}

TEST_F(PlaySceneTest, PictureCountGrowsWithTheTriples) {
    // The expected numbers are the tiles divided by 9, rounded up: one picture for up to three
    // triples. So 9 tiles use 1 picture, 12 use 2, 27 use 3 and 30 use 4.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {3, 1}, {6, 1}, {9, 1}, {12, 2}, {27, 3}, {30, 4}, {90, 10}};
    for (const auto& [tiles, pictures] : cases) {
        Board* board = scene.Build({RowOf(0, tiles)});
        EXPECT_EQ(board->GetUsePatternCount(), pictures) << tiles << " tiles";
        engine::Destroy(board->gameObject());
    }
}

TEST_F(PlaySceneTest, EveryBuildDealsAnew) {
    Lumiq::BoardSetup setup;
    setup.patterns = play->Patterns;
    Board* first = scene.Build({RowOf(0, 30)}, setup);
    Board* second = scene.Build({RowOf(0, 30)}, setup);
    // The two lists hold the picture of each tile in board order, so they differ as soon as one
    // tile has another picture. No seed is set in this test; with one set before each build the
    // deals could be equal.
    std::vector<int> a, b;
    for (Tile* t : BoardScene::Tiles(*first)) a.push_back(t->PatternIndex);
    for (Tile* t : BoardScene::Tiles(*second)) b.push_back(t->PatternIndex);
    EXPECT_NE(a, b);
}

TEST_F(PlaySceneTest, TooFewPicturesIsReportedAndStillDealsTriples) {
    // The list is cut before Open, since opening is what deals the pictures. With one picture
    // left, index 0 is the only valid one, and all 12 tiles share it as four triples.
    play->Patterns.resize(1);
    Board* board = Open({RowOf(0, 12)});
    EXPECT_TRUE(log.Contains("12 tiles need 2 pattern pictures, the play scene has 1"));
    for (Tile* t : BoardScene::Tiles(*board)) EXPECT_EQ(t->PatternIndex, 0);
}

// ---- taking a tile and giving it back ----

TEST_F(PlaySceneTest, TakingTheCoveringTileFreesTheOneBelowWhenItLands) {
    // Ids run on through the layers: 0 and 1 lie on the bottom layer and 2 on the upper one. At x
    // 0.3 the upper tile overlaps tile 0 but is well clear of tile 1 at x 4.
    Board* board = Open({LayerOf(0, {{0, 0, 0}, {4, 0, 0}}), LayerOf(1, {{0.3f, 0, 0}})});
    ASSERT_NE(board, nullptr);
    Tile* below = board->GetTile(0);
    Tile* top = board->GetTile(2);
    ASSERT_FALSE(below->IsActivated);

    Tap(top);
    EXPECT_TRUE(top->IsSelected()) << "taken the moment its flight starts";
    EXPECT_EQ(Sounds(tw), (std::vector<std::string>{"Pickup", "Drop"}));
    EXPECT_FALSE(below->IsActivated) << "still covered while the top tile flies";
    // It shrinks to the tray's size on its way, so that it lands without a jump.
    EXPECT_LT(top->transform()->localScale().x, 1.0f);
    // The two bounds together show the tile in mid-flight: the tap's frames have begun the shrink
    // from 1, but it has not yet reached the tray's 0.8.
    EXPECT_GT(top->transform()->localScale().x, 0.8f);

    tw.Advance(0.2);
    EXPECT_TRUE(below->IsActivated);
    EXPECT_FALSE(below->blind->gameObject()->activeSelf());
    const Vector3 at = top->transform()->position();
    EXPECT_NEAR(at.y, -6.0f, 1e-4);
    EXPECT_FLOAT_EQ(at.z, -1.0f) << "keeps its own depth";
    EXPECT_EQ(top->transform()->localScale(), Vector3::One() * 0.8f) << "the tray's tile size";

    // Given back: the lower tile is covered again when the returning tile arrives, not before.
    play->DoUndo();
    ASSERT_FALSE(top->IsSelected());
    // One frame into the return flight the top tile is no longer selected but has not arrived
    // either, so the lower one must still be free. The longer wait below covers the rest of the
    // flight.
    tw.Step();
    EXPECT_TRUE(below->IsActivated);
    tw.Advance(0.25);
    EXPECT_FALSE(below->IsActivated);
    EXPECT_TRUE(below->blind->gameObject()->activeSelf());
    EXPECT_EQ(top->transform()->position(), top->OriginPos);
    EXPECT_EQ(top->transform()->localScale(), Vector3::One());
    EXPECT_TRUE(log.HasLine("Return Tile Done"));
}

TEST_F(PlaySceneTest, QuickTapsOnACoveredTripleFreeTheTilesBeneathWhateverTheGap) {
    // Three tiles of one picture lying on three of another, the top three the only free tiles of
    // the board: however quickly they are tapped, the three beneath come free, and the board can
    // be finished.
    for (double gap : {0.05, 0.08, 0.1, 0.13, 0.15, 0.18, 0.2, 0.22, 0.25, 0.3}) {
        SCOPED_TRACE("taps " + std::to_string(gap) + " s apart");
        Board* board = Open({LayerOf(0, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}), LayerOf(1, {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}})});
        ASSERT_NE(board, nullptr);
        // The random deal is overwritten so that each layer is exactly one set: picture 1 on ids 0
        // to 2 below, picture 0 on ids 3 to 5 above.
        for (int id = 0; id < 6; ++id) board->AssignPattern(id, id < 3 ? 1 : 0);
        for (int id = 3; id < 6; ++id) {
            Tap(board->GetTile(id));
            // Subtracting the tap's two frames makes the gap count from tap to tap. For 0.05 s
            // that leaves about 0.017 s, a single frame; every gap in the list is longer than two
            // frames, so the wait stays positive.
            tw.Advance(gap - 2.0 / 60.0);  // a tap takes two frames
        }
        // Long enough for the last flight and the collapse of the set to finish, so the checks
        // below see the settled board.
        tw.Advance(1.0);
        for (int id = 0; id < 3; ++id) {
            Tile* beneath = board->GetTile(id);
            ASSERT_NE(beneath, nullptr);
            EXPECT_TRUE(beneath->IsActivated) << "tile " << id;
            EXPECT_FALSE(beneath->blind->gameObject()->activeSelf()) << "tile " << id;
        }
        EXPECT_EQ(board->Model().UsedCount(), 0) << "the triple has left the tray";
        for (int id = 0; id < 3; ++id) {
            Tap(board->GetTile(id));
            tw.Advance(gap - 2.0 / 60.0);
        }
        EXPECT_TRUE(tw.RunUntil([&] { return play->State() == Lumiq::PlayState::Cleared; }, 2.0)) << "the board was finished";
    }
}

TEST_F(PlaySceneTest, TouchesAreIgnoredOnceTheLevelIsLost) {
    Board* board = Open({RowOf(0, 3)});
    play->GameOver();
    Tap(board->GetTile(0));
    EXPECT_EQ(board->SelectedTile.Get(), nullptr);
    EXPECT_FALSE(board->GetTile(0)->IsSelected());
    // Only the two sounds of taking a tile are ruled out. A sound that belongs to losing the level
    // would not fail the test.
    for (const std::string& s : Sounds(tw)) EXPECT_TRUE(s != "Pickup" && s != "Drop") << s;
}

// ---- matches and the clear ----

TEST_F(PlaySceneTest, ThreeTapsOfAPictureClearTheBoard) {
    Board* board = Open({RowOf(0, 3)});
    for (Tile* t : BoardScene::Tiles(*board)) {
        Tap(t);
        tw.Advance(0.05);
    }
    ASSERT_TRUE(tw.RunUntil([&] { return log.Contains("Level cleared: 1"); }, 2.0));
    EXPECT_TRUE(board->IsClear());
    EXPECT_EQ(log.Count("Level cleared: "), 1u);
    EXPECT_TRUE(tw.world().FindObjectsOfType<Tile>().empty()) << "matched tiles are destroyed";
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0]->transform()->parent(), area->transform()) << "the effect lives in the play area";
    // Just past the effect's 2 s lifetime, counted from a moment when the effect already exists.
    tw.Advance(2.1);
    EXPECT_TRUE(Effects().empty()) << "the effect removes itself after 2 s";
}

TEST_F(PlaySceneTest, MatchedSetsCollapseOntoTheirMiddle) {
    Board* board = Open({LayerOf(0, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {0, 3, 0}, {2, 3, 0}, {4, 3, 0}})});
    ASSERT_NE(board, nullptr);
    // The tiles are destroyed during this test, so they are held through Ref, which then tests
    // false. A raw pointer would dangle and could not be asked.
    const std::vector<engine::Ref<Tile>> tiles = [&] {
        const auto raw = BoardScene::Tiles(*board);
        return std::vector<engine::Ref<Tile>>(raw.begin(), raw.end());
    }();
    Lumiq::Layer* layer = board->GetLayer(0);

    // The match is reported directly by id, without taps or tray, so the tiles are still at their
    // places on the board. Tile 1 at x 2 is the middle one, hence the effect is expected at (2, 0,
    // 0).
    board->ProcessMatchTiles({0, 1, 2});
    EXPECT_EQ(layer->TileList.size(), 3u) << "the set leaves its layer at once";
    EXPECT_TRUE(tiles[1]) << "and stays on screen during its collapse";
    tw.Advance(0.15);
    EXPECT_FALSE(tiles[0]);
    EXPECT_FALSE(tiles[2]);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0]->transform()->position(), Vector3(2, 0, 0)) << "in the middle of the set";

    board->ProcessMatchTiles({3, 4, 5});
    tw.Advance(0.15);
    // The first effect is still alive because far less than its 2 s has passed, so the new one is
    // found second.
    ASSERT_EQ(Effects().size(), 2u) << "one effect a set";
    EXPECT_EQ(Effects()[1]->transform()->position(), Vector3(2, 3, 0));
    EXPECT_TRUE(layer->TileList.empty());
}

TEST_F(PlaySceneTest, TwoSetsInFlightClearOnceAfterTheLast) {
    // Six tiles of one picture, tapped quickly: the first test finds four in the tray and takes
    // three; the last set follows a test later.
    Board* board = Open({RowOf(0, 6)});
    for (Tile* t : BoardScene::Tiles(*board)) {
        Tap(t);
        tw.Advance(0.02);
    }
    ASSERT_TRUE(tw.RunUntil([&] { return log.Contains("Level cleared: 1"); }, 2.0));
    // Extra time after the clear was logged, so that a second, wrongly repeated clear would show
    // up in the count below.
    tw.Advance(0.3);
    EXPECT_EQ(Effects().size(), 2u);
    EXPECT_EQ(log.Count("Level cleared: "), 1u);
}

TEST_F(PlaySceneTest, BreakEffectShowsTheMatchedPictureAndFalls) {
    Board* board = Open({RowOf(0, 3)});
    // The picture is looked up before the match, because the tile that holds its index is gone by
    // the time the effect appears.
    const auto picture = play->Patterns.at(static_cast<std::size_t>(board->GetTile(0)->PatternIndex));
    board->ProcessMatchTiles({0, 1, 2});
    tw.Advance(0.12);
    ASSERT_EQ(Effects().size(), 1u);
    auto pieces = Effects()[0]->gameObject()->GetComponentsInChildren<Lumiq::TilePiece>();
    ASSERT_EQ(pieces.size(), 4u);
    std::vector<float> startY;
    for (auto* piece : pieces) {
        EXPECT_EQ(piece->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite(), picture);
        EXPECT_EQ(piece->gameObject()->GetComponent<engine::Rigidbody2D>()->gravityScale(), 1.0f);
        startY.push_back(piece->transform()->position().y);
    }
    // Replacing the board does not take the effect with it.
    engine::Destroy(board->gameObject());
    // The total time since the match stays well below 2 s, so the effect has not removed itself
    // and the piece pointers collected above are still valid.
    tw.Advance(0.5);
    ASSERT_EQ(Effects().size(), 1u);
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_LT(pieces[i]->transform()->position().y, startY[i] - 0.5f);
}

// ---- the game-over tumble ----

TEST_F(PlaySceneTest, LostLevelThrowsEveryTileTrayIncluded) {
    // Far enough apart that the tumbling tiles do not knock each other about.
    Board* board = Open({LayerOf(0, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}, {12, 0, 0}, {16, 0, 0}}), LayerOf(1, {{20, 0, 0}})});
    Tile* taken = board->GetTile(0);
    Tap(taken);
    tw.Advance(0.3);
    ASSERT_TRUE(taken->IsSelected());
    // One tile already has a body: it keeps that one.
    board->GetTile(1)->gameObject()->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);

    const auto tiles = BoardScene::Tiles(*board);
    std::vector<float> startY;
    // The heights are taken after the first tile has landed in the tray, so that tile is measured
    // from the tray and the others from their places on the board.
    for (Tile* t : tiles) startY.push_back(t->Y());
    board->GameOverEvent();
    EXPECT_EQ(board->TileList().size(), 6u) << "the tumble changes no list";
    for (Tile* t : tiles) {
        auto bodies = t->gameObject()->GetComponents<engine::Rigidbody2D>();
        // Exactly one body each, also for tile 1, which had its own. Its gravity of 0 must have
        // been replaced by 2 like that of the new bodies.
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0]->gravityScale(), 2.0f);
        EXPECT_FALSE(t->gameObject()->GetComponent<engine::BoxCollider2D>()->isTrigger());
    }
    tw.Advance(0.1);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_GT(tiles[i]->Y(), startY[i]) << "thrown up: tile " << i;
    tw.Advance(2.0);
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_LT(tiles[i]->Y(), startY[i] - 1.0f) << "then falls: tile " << i;
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

TEST_F(PlaySceneTest, ADealTheSolverProvesLostIsDealtAgainTheSameWayForASeed) {
    // A staircase of 30 tiles, each on the one below, four pictures: the order of takes is forced,
    // and many deals fill the tray before a set comes together.
    std::vector<Lumiq::LData> stairs;
    // Each tile has a layer of its own and is shifted by only 0.3, so it overlaps the one below
    // and only the topmost tile can be taken.
    for (int i = 0; i < 30; ++i) stairs.push_back(LayerOf(i, {{0.3f * static_cast<float>(i), 0, 0}}));
    int redealt = 0;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::vector<int> dealt[2];
        for (int round = 0; round < 2; ++round) {
            // The log is emptied each round, so a redeal message found below belongs to this
            // opening and not to an earlier one.
            log.Clear();
            // The seed has to be set before Open, because the deal and any redeal happen while the
            // level loads.
            Nobrin::ListArray::ArrayControl::Seed(seed);
            Board* board = Open(stairs);
            ASSERT_NE(board, nullptr);
            for (int id = 0; id < 30; ++id) dealt[round].push_back(board->Model().Find(id)->pattern);
            const auto verdict = Lumiq::MovePlanner::Solve(board->Model(), board->Model().AllowedCount());
            if (log.Contains("could not be cleared, dealt again")) {
                // Both rounds of a seed should deal alike, so counting only the first keeps this a
                // number of seeds.
                if (round == 0) ++redealt;
                EXPECT_EQ(log.Count("dealt again"), 1u) << "one line";
            }
            // This rules out a proven loss only. Any other outcome of the solver is accepted.
            EXPECT_NE(verdict.outcome, Lumiq::MovePlanner::Outcome::NoSolution) << "the deal that stands can be won";
        }
        EXPECT_EQ(dealt[0], dealt[1]) << "a seeded opening deals the same every time";
    }
    // Guards the test itself: if none of the 12 seeds led to a redeal, the checks above would pass
    // without having tried one.
    EXPECT_GT(redealt, 0) << "some of these openings needed another deal";
}

TEST_F(PlaySceneTest, ASeededTumbleFallsTheSameWayEveryTime) {
    std::vector<std::vector<float>> runs;
    for (int run = 0; run < 2; ++run) {
        Board* board = Open({LayerOf(0, {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}})});
        ASSERT_NE(board, nullptr);
        // Seeded right before the tumble, so random numbers drawn while the level opened cannot
        // shift the sequence.
        Lumiq::EffectRandom::Seed(42);
        board->GameOverEvent();
        tw.Advance(1.0);
        std::vector<float> at;
        for (Tile* t : BoardScene::Tiles(*board)) {
            at.push_back(t->transform()->position().x);
            at.push_back(t->transform()->position().y);
            at.push_back(t->transform()->localRotation());
        }
        runs.push_back(at);
    }
    // Compared exactly, with no tolerance: the same seed and the same number of frames must give
    // identical positions and rotations.
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
}  // namespace board_test
