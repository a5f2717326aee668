// SPDX-License-Identifier: MIT
// The board on its own (no play controller in the scene): which tiles are free, how they draw,
// what their veils look like, what a touch does, how the layers pop in and how the camera fits.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameData/Scripts/InGame/CameraSize.h"
#include "engine/log/Log.h"
#include "game/board/BoardScene.h"

namespace board_test {
namespace {

using Lumiq::Board;
using Lumiq::Tile;

// Shared ground for the board tests: a world, and a scene that builds boards from layer records
// through the level loader. The members' order matters, since the scene creates its camera and
// loader as it is constructed and needs the world by then. Tests address tiles by their index in
// the board's list, which runs by layer and then by place in the record.
class BoardTest : public ::testing::Test {
protected:
    engine::testing::TempDir files;
    engine::testing::TestWorld tw;
    BoardScene scene;

    // Reads the veil's own active flag; a hidden layer is scaled to zero, which leaves this flag
    // alone.
    static bool VeilShown(const Tile* t) { return t->blind->gameObject()->activeSelf(); }
    static int FaceOrder(const Tile* t) { return t->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder(); }
    static const engine::SpriteRenderer* Veil(const Tile* t) {
        return t->blind->gameObject()->GetComponent<engine::SpriteRenderer>();
    }
};

// ---- the covering rule ----

struct CoverCase {
    const char* name;
    std::vector<Lumiq::LData> layers;
    std::vector<bool> free;  // per tile of the board's list (layer order, then file order)
};

// The limit is strict and measured in x and y only. In the three-layer case the tiles stand at x =
// 0, 0.4 and 0.8: the lowest has both others within 0.9, the middle one is covered by the top one
// 0.4 away, and the top one stays free although the middle one is just as near to it.
TEST_F(BoardTest, TileIsFreeExactlyWhenNoHigherTileLiesWithinPointNine) {
    const std::vector<CoverCase> cases = {
        {"0.89 apart across layers: covered", {LayerOf(1, {{0, 0, 0}}), LayerOf(2, {{0.89f, 0, 0}})}, {false, true}},
        {"0.9 apart across layers: free", {LayerOf(1, {{0, 0, 0}}), LayerOf(2, {{0.9f, 0, 0}})}, {true, true}},
        {"diagonal 0.63, 0.63 (0.891): covered", {LayerOf(1, {{0, 0, 0}}), LayerOf(2, {{0.63f, 0.63f, 0}})}, {false, true}},
        {"depth does not count", {LayerOf(1, {{0, 0, 0}}), LayerOf(2, {{0.5f, 0, 7}})}, {false, true}},
        {"a layer offset moves its tiles", {LayerOf(1, {{0, 0, 0}}), LayerOf(2, {{0, 0, 0}}, {2, 0, 0})}, {true, true}},
        {"same layer, same place: both free",
         {LayerOf(0, {{0, 0, 0}, {0, 0, 0}}), LayerOf(1, {{5, 0, 0}})}, {true, true, true}},
        {"only a strictly higher layer covers",
         {LayerOf(0, {{0, 0, 0}}), LayerOf(1, {{0.4f, 0, 0}}), LayerOf(2, {{0.8f, 0, 0}})}, {false, false, true}},
        {"one layer: all free however close", {LayerOf(0, {{0, 0, 0}, {0.1f, 0, 0}, {0.2f, 0, 0}})}, {true, true, true}},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board* board = scene.Build(c.layers);
        const auto tiles = BoardScene::Tiles(*board);
        ASSERT_EQ(tiles.size(), c.free.size());
        // Measured as built, and again while the layers are hidden (as when a tile lands during
        // the pop-in): the same answer.
        for (const char* when : {"built", "recomputed while hidden"}) {
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                EXPECT_EQ(tiles[i]->IsActivated, c.free[i]) << when << ": tile " << i;
                EXPECT_EQ(VeilShown(tiles[i]), !c.free[i]) << when << ": tile " << i << ", the veil shows exactly while covered";
            }
            // Runs after the first round of checks, so the second round sees values computed while
            // the layers are scaled to zero.
            board->UpdateLayers();
        }
        // Takes the board away so that the next case is measured with its own tiles only.
        engine::Destroy(board->gameObject());
    }
}

TEST_F(BoardTest, TileInTheTrayNeitherCoversNorIsCovered) {
    Board* board = scene.Build({LayerOf(0, {{0, 0, 0}}), LayerOf(1, {{0, 0, 0}}), LayerOf(2, {{0.3f, 0, 0}})});
    auto tiles = BoardScene::Tiles(*board);
    ASSERT_FALSE(tiles[0]->IsActivated);
    ASSERT_FALSE(tiles[1]->IsActivated);

    // The top tile and the middle one go to the tray: the bottom one is uncovered...
    auto take = [&](Tile* tile) {
        // The tile is marked as taken in the model before the layers are recomputed, so that
        // covering is worked out without it.
        board->Model().Take(tile->UniqueID, 0.0);
        tile->MoveToQueue({0, -6, 0}, 0.8f, nullptr, true);
        board->UpdateLayers();
    };
    take(tiles[2]);
    EXPECT_FALSE(tiles[0]->IsActivated) << "the middle tile still covers it";
    EXPECT_TRUE(tiles[1]->IsActivated);
    take(tiles[1]);
    EXPECT_TRUE(tiles[0]->IsActivated);
    // ...and showing the board again leaves the tray tiles' look alone (they draw by their slots).
    tiles[1]->UpdateSortOrder(7, true);
    board->UpdateLayers();
    // By the board's own rule a tile of layer 1 would draw at 100 or more, so a 7 that survives
    // shows the recompute passed this tile over.
    EXPECT_EQ(FaceOrder(tiles[1]), 7);
    EXPECT_TRUE(tiles[1]->IsActivated) << "a tile in the tray is never veiled";
}

TEST_F(BoardTest, RemovedTileLeavesTheBoardAndIsDestroyedWhenItsLayerIsKnown) {
    Board* board = scene.Build({LayerOf(0, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}})});
    auto tiles = BoardScene::Tiles(*board);
    // The tile goes from the board's list and its layer's list, and counts as dead at once, with
    // no step in between.
    board->RemoveTile(tiles[0]);
    EXPECT_FALSE(tiles[0]->IsAlive());
    EXPECT_EQ(board->TileList().size(), 2u);
    EXPECT_EQ(board->GetLayer(0)->TileList.size(), 2u);

    // With no layer found, only the board's list shrinks: it goes from 2 to 1 while layer 0 still
    // holds 2, and the tile can no longer be looked up by its id.
    tiles[1]->LayerIndex = 5;  // no such layer: out of the board's list only, left in the scene
    board->RemoveTile(tiles[1]);
    EXPECT_TRUE(tiles[1]->IsAlive());
    EXPECT_EQ(board->TileList().size(), 1u);
    EXPECT_EQ(board->GetLayer(0)->TileList.size(), 2u);
    EXPECT_EQ(board->GetTile(tiles[1]->UniqueID), nullptr);
}

// ---- draw order and veils ----

TEST_F(BoardTest, DrawOrderFollowsPositionAndLayer) {
    // Layer 0 reaches up to y = 2, so its lower tiles draw over its upper ones.
    Board* board = scene.Build({LayerOf(0, {{0.25f, 0, 0}, {0.75f, 0, 0}, {3, 2, 0}, {3, 1, 0}}),
                                LayerOf(1, {{0.25f, 5, 0}}, {0, 0, 0})});
    const auto tiles = BoardScene::Tiles(*board);
    // R(10 x) + R(10 V - 10 y) + 100 x layer; 2.5 rounds to 2, 7.5 to 8.
    const std::vector<int> faces = {2 + 20, 8 + 20, 30 + 0, 30 + 10, 100 + 2 + 0};
    // V is the highest y of the tile's own layer: 2 for layer 0 and 5 for layer 1. The second tile
    // gives 8 + (20 - 0) + 0 = 28, and the last one 2 + (50 - 50) + 100 = 102.
    ASSERT_EQ(tiles.size(), faces.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(FaceOrder(tiles[i]), faces[i]) << "tile " << i;
        // Each tile takes three consecutive orders: face, then icon, then veil on top.
        EXPECT_EQ(tiles[i]->icon->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder(), faces[i] + 1);
        EXPECT_EQ(Veil(tiles[i])->sortingOrder(), faces[i] + 2);
    }
    // Recomputing, here while the layers are hidden, neither piles the layer's 100 up again nor
    // reads the collapsed positions of a hidden layer.
    board->UpdateLayers();
    for (std::size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(FaceOrder(tiles[i]), faces[i]) << "tile " << i;
}

// All tiles lie at y = 0, so the vertical part is 0 and only the rounding of x is left. Halves go
// to the even neighbour: 2.5 gives 2, where rounding halves up would give 3.
TEST_F(BoardTest, OrderWithoutVerticalUsesTheEvenNeighbour) {
    Board* board = scene.Build({LayerOf(0, {{0.25f, 0, 0}, {0.75f, 0, 0}})});
    const auto tiles = BoardScene::Tiles(*board);
    EXPECT_EQ(FaceOrder(tiles[0]), 2);
    EXPECT_EQ(FaceOrder(tiles[1]), 8);
}

TEST_F(BoardTest, VeilFadesWithTheLayerAndShowsTheOtherThemesPicture) {
    // Alpha out of 255 is 150 less 5 for each layer, and stops at 0: layer 4 gives 150 - 20 = 130,
    // layer 29 gives 5, and layer 40 would give -50 but stays at 0.
    const std::vector<std::pair<int, int>> alphaByLayer = {{0, 150}, {4, 130}, {29, 5}, {30, 0}, {40, 0}};
    std::vector<Lumiq::LData> layers;
    for (std::size_t i = 0; i < alphaByLayer.size(); ++i)
        layers.push_back(LayerOf(alphaByLayer[i].first, {{3.0f * static_cast<float>(i), 0, 0}}));
    // The tiles stand 3 apart, so none is covered: the veils get their colour and picture even
    // while they are not shown.
    Board* board = scene.Build(layers);
    const auto tiles = BoardScene::Tiles(*board);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE("layer " + std::to_string(alphaByLayer[i].first));
        const engine::Color c = Veil(tiles[i])->color();
        EXPECT_NEAR(c.a * 255.0f, static_cast<float>(alphaByLayer[i].second), 1e-3);
        EXPECT_EQ(c.r, 0.0f) << "the veil keeps its own colour";
        EXPECT_EQ(Veil(tiles[i])->sprite(), VeilDark()) << "light theme: the veil takes the dark picture";
    }
}

// ---- touch ----

class BoardTouchTest : public BoardTest {
protected:
    void SetUp() override {
        MakeAudio(files);
        // The top tile at (0, 0) covers the bottom one at (0.5, 0); (3, 0) is free.
        board = scene.Build({LayerOf(0, {{0.5f, 0, 0}, {3, 0, 0}}), LayerOf(1, {{0, 0, 0}})});
        // Shows the layers at full size at once; scaled to zero they would offer nothing to touch.
        board->Show(true);
        tiles = BoardScene::Tiles(*board);
        tw.Step();
        // Drops whatever was recorded during the setup, so the tests can compare the whole list of
        // sounds with what the touch caused.
        tw.backend().headlessAudio().ClearRecorded();
    }
    void Press(Vector3 at) {
        tw.input().FeedMouseButton(true, Screen(at));
        // Input is only fed above; the step runs the frame in which the board reacts to it.
        tw.Step();
    }
    void Release(Vector3 at) {
        // The pointer moves first, so the button comes up at the new place within the same frame.
        tw.input().FeedMouseMove(Screen(at));
        tw.input().FeedMouseButton(false, Screen(at));
        tw.Step();
    }
    Board* board = nullptr;
    std::vector<Tile*> tiles;
};

TEST_F(BoardTouchTest, TouchOnACoveredTileDoesNothing) {
    ASSERT_FALSE(tiles[0]->IsActivated);
    // Colliders are 1 x 1, so the bottom tile spans x from 0 to 1 and the top one from -0.5 to
    // 0.5; 0.8 lies in the bottom one alone.
    Press({0.8f, 0, 0});  // only the covered bottom tile lies here
    EXPECT_EQ(board->SelectedTile.Get(), nullptr);
    EXPECT_EQ(tiles[0]->transform()->localScale(), Vector3::One());
    Release({0.8f, 0, 0});
    EXPECT_TRUE(Sounds(tw).empty());
    EXPECT_FALSE(tiles[0]->IsSelected());
}

TEST_F(BoardTouchTest, TouchThatEndsOffTheTileLiftsAndPutsItBack) {
    // Letting go over another tile must not pick that tile: both endings give the same result.
    const std::vector<std::pair<const char*, Vector3>> ends = {{"on another tile", {0, 0, 0}},
                                                               {"on empty space", {3, 4, 0}}};
    for (const auto& [name, end] : ends) {
        SCOPED_TRACE(name);
        // Each round expects exactly one Pickup and one Drop, so the sounds of the round before
        // have to go.
        tw.backend().headlessAudio().ClearRecorded();
        Press({3, 0, 0});
        EXPECT_EQ(board->SelectedTile.Get(), tiles[1]);
        EXPECT_EQ(tiles[1]->transform()->localScale(), Vector3::One() * 1.2f) << "lifted while held";
        Release(end);
        EXPECT_EQ(Sounds(tw), (std::vector<std::string>{"Pickup", "Drop"}));
        EXPECT_EQ(board->SelectedTile.Get(), nullptr);
        EXPECT_EQ(tiles[1]->transform()->localScale(), Vector3::One());
        EXPECT_EQ(tiles[1]->transform()->position(), tiles[1]->OriginPos) << "left in place";
        EXPECT_FALSE(tiles[1]->IsSelected());
    }
}

TEST_F(BoardTouchTest, TouchOnTheTopTileOfAStackPicksTheTopOne) {
    Press({0.2f, 0, 0});  // both tiles contain this point; the top one draws above
    EXPECT_EQ(board->SelectedTile.Get(), tiles[2]);
    Release({0.2f, 0, 0});
}

// ---- showing and hiding ----

TEST_F(BoardTest, LayersStartHiddenAndPopInOneAfterAnother) {
    MakeAudio(files);
    Board* board = scene.Build({RowOf(0, 3), RowOf(1, 3), RowOf(2, 3)});
    std::vector<Lumiq::Layer*> layers;
    for (const auto& ref : board->LayerList) layers.push_back(ref.Get());
    for (auto* layer : layers) EXPECT_EQ(layer->transform()->localScale(), Vector3::Zero());
    tw.Step();
    tw.backend().headlessAudio().ClearRecorded();

    const double shownAt = tw.world().time();
    board->Show(false);
    // Layer i starts 0.1 x i seconds after Show: at 0.15 s the first is growing and the third has
    // not begun. The further 0.5 s brings all three to full size.
    tw.Advance(0.15);
    EXPECT_GT(layers[0]->transform()->localScale().x, 0.0f);
    EXPECT_EQ(layers[2]->transform()->localScale(), Vector3::Zero()) << "the third layer waits 0.2 s";
    tw.Advance(0.5);
    for (auto* layer : layers) EXPECT_EQ(layer->transform()->localScale(), Vector3::One());

    std::vector<double> shuffleTimes;
    for (const engine::AudioEvent& e : tw.backend().headlessAudio().Recorded())
        if (e.kind == engine::AudioEvent::Kind::Play && e.clip == "Shuffle") shuffleTimes.push_back(e.time - shownAt);
    ASSERT_EQ(shuffleTimes.size(), 3u) << "one sound per layer";
    // The tolerance of 0.04 s allows for the length of a frame but stays under half the 0.1 s
    // between layers, so no sound can pass for its neighbour's.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(shuffleTimes[static_cast<std::size_t>(i)], 0.1 * i, 0.04) << "layer " << i;

    board->Hide();
    for (auto* layer : layers) EXPECT_EQ(layer->transform()->localScale(), Vector3::Zero());
    // With true the layers are at full size as soon as the call returns; no time passes before the
    // check.
    board->Show(true);
    for (auto* layer : layers) EXPECT_EQ(layer->transform()->localScale(), Vector3::One());
}

// ---- view fitting ----

struct FitCase {
    const char* name;
    std::vector<Vector3> tiles;
    float width;
    float size;
};

// The width runs between the tiles' outer edges, half a unit beyond their centres, and always
// takes in x = 0. The camera's size is that width, but at least 7, plus 2.5: tiles at -2 and 2
// give a width of 5 and a size of 7 + 2.5 = 9.5, and tiles at 2.5 and 7.5 reach from 0 to 8 and
// give 10.5.
TEST_F(BoardTest, CameraFitsTheBoardsWidth) {
    scene.camera->gameObject()->AddComponent<Lumiq::CameraSize>();
    const std::vector<FitCase> cases = {
        {"5 across: treated as 7", {{-2, 0, 0}, {2, 0, 0}}, 5.0f, 9.5f},
        {"10 across", {{-4.5f, 0, 0}, {4.5f, 3, 0}}, 10.0f, 12.5f},
        {"x 2 to 8 measures from the origin", {{2.5f, 1, 0}, {7.5f, 1, 0}}, 8.0f, 10.5f},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board* board = scene.Build({LayerOf(0, c.tiles)});
        // The board keeps its true width of 5 in the first case; the minimum of 7 enters only into
        // the camera's size.
        EXPECT_FLOAT_EQ(board->boundSize.x, c.width);
        EXPECT_FLOAT_EQ(scene.camera->orthographicSize(), c.size);
        EXPECT_FLOAT_EQ(board->maxPos.x - board->minPos.x, c.width);
        EXPECT_FLOAT_EQ(board->centerPos.x, (board->minPos.x + board->maxPos.x) / 2.0f);
        engine::Destroy(board->gameObject());
        tw.Step();
    }
    // The box also spans the layers' depths (layer 2 lies at z = -2) and the origin.
    Board* deep = scene.Build({LayerOf(0, {{1, 1, 0}}), LayerOf(2, {{1, 1, 0}})});
    EXPECT_FLOAT_EQ(deep->boundSize.z, 2.0f);
    // The tiles begin at x = 0.5, so it is the origin that pulls the minimum to 0; the maximum y
    // is the centre's 1 plus half a tile.
    EXPECT_FLOAT_EQ(deep->minPos.x, 0.0f);
    EXPECT_FLOAT_EQ(deep->maxPos.y, 1.5f);
}

TEST_F(BoardTest, WithoutCameraSizeTheCameraIsLeftAlone) {
    // This board is 17 wide and would ask for a size of 19.5, far from the 4 set here, so a change
    // could not go unnoticed.
    scene.camera->SetOrthographicSize(4.0f);
    scene.Build({LayerOf(0, {{-8, 0, 0}, {8, 0, 0}})});
    EXPECT_EQ(scene.camera->orthographicSize(), 4.0f);
}

}  // namespace
}  // namespace board_test
