// SPDX-License-Identifier: MIT
#pragma once

// The play field of one level, as the player sees it: its layers and tiles, their veils and draw
// orders, the tap that hands a free tile on, the pattern pictures, the view fitting, the collapse
// of matched sets and the game-over tumble.
//
// The rules of the level live in its PlayModel, which the board owns (a board is one level):
// which tiles are free, what stands in the tray, what matches. The board shows what the model
// says, a little later where an animation has to end first: a tile uncovered by a take looks
// free once the taken tile has landed in the tray, but the model, and so a tap, knows at once.
//
// Built by LevelManager at the world origin, initialized by Init (hidden), then placed and shown
// by the play controller, which also gives it the two hooks it calls back through.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "GameData/Scripts/InGame/BoardSetup.h"
#include "GameData/Scripts/InGame/PlayModel.h"
#include "Nobrin/Touchable/TouchableObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

class Layer;
class Tile;

class Board : public Nobrin::Touchable::TouchableObject {
public:
    static constexpr float kCoverDistance = PlayModel::kCoverDistance;
    // Canvases at or above this sorting order are screens over the play screen (popups, a video
    // ad, the leaderboard); a touch on one of them never reaches the tiles.
    static constexpr int kScreensAboveOrder = 100;
    static bool Covers(int upperLayer, engine::Vector2 upperAt, int lowerLayer, engine::Vector2 lowerAt) {
        return PlayModel::Covers(upperLayer, upperAt, lowerLayer, lowerAt);
    }
    static constexpr float kCollapseDuration = 0.1f;
    // A set that leaves draws above the tray and the tiles in flight while it collapses.
    static constexpr int kLeavingOrder = 1500;

    // An axis-aligned box, centre and half extents in three dimensions.
    struct Bounds {
        engine::Vector3 center;
        engine::Vector3 extents;
        engine::Vector3 min() const { return center - extents; }
        engine::Vector3 max() const { return center + extents; }
        engine::Vector3 size() const { return extents * 2.0f; }
        // Grows to the smallest box holding both this box and [lo, hi].
        void Encapsulate(engine::Vector3 lo, engine::Vector3 hi);
    };

    std::vector<engine::Ref<Layer>> LayerList;
    // The play scene's pattern pictures, shuffled when the board initializes; the first ones are
    // the pictures this board deals.
    std::vector<std::shared_ptr<const engine::Sprite>> Patterns;
    engine::Ref<Tile> SelectedTile;
    engine::Vector3 centerPos;
    engine::Vector3 boundSize;
    engine::Vector2 minPos;
    engine::Vector2 maxPos;

    // Set by the play controller when it places the board: whether a touch may pick a tile up
    // now (the level is in play and nothing lies over it), and where a tapped free tile goes.
    std::function<bool()> acceptsTouches;
    std::function<void(Tile& tile)> onTileTapped;

    // The rules of this board's level.
    PlayModel& Model() { return model_; }
    const PlayModel& Model() const { return model_; }
    // What the scene gave the board (pictures, break effect, slots).
    const BoardSetup& Setup() const { return setup_; }

    // Every tile not matched yet (on the board or in the tray), in the model's list order, which
    // the Shuffle item reorders.
    std::vector<engine::Ref<Tile>> TileList() const;

    // Measures and fits the view, deals the patterns, shows which tiles are free and hides the
    // layers.
    void Init(BoardSetup setup = {});
    void Show(bool init);
    void Hide();
    // Draw orders of every tile on the board, and every veil as the model says, at once.
    void UpdateLayers();

    Layer* GetLayer(int index) const;
    Tile* GetTile(int uniqueId) const;
    // Takes the tile out of the game: out of the model, out of its layer's list and destroyed.
    void RemoveTile(Tile* tile);

    // Shows a matched set leaving: each tile leaves its layer's list at once and flies, squashing,
    // onto the middle of the set; the last arrival spawns the break effect there, which bursts
    // the wider the longer the `streak` (sets in a row that left within a second of each other).
    // Gives the point where the set meets (none when none of its tiles is shown).
    std::optional<engine::Vector3> ProcessMatchTiles(const std::vector<int>& matched, int streak = 1);
    // Throws every remaining tile (tray ones included) into the air under physics.
    void GameOverEvent();
    bool IsClear() const { return model_.TileCount() == 0; }

    // These tiles show the model's covering `delay` seconds from now (at once for 0).
    void RevealLater(const std::vector<int>& ids, float delay);
    // These tiles show their pattern's picture (after a deal or a shuffle).
    void ShowPatterns(const std::vector<int>& ids);
    // The same after the Shuffle item, shown: the tiles turn over in a wave from left to right
    // (kShuffleWave seconds from the first to the last) and show their new pictures halfway.
    static constexpr float kShuffleWave = 0.15f;
    void ShowShuffle(const std::vector<int>& ids);
    // Gives one tile a pattern, rules and picture (a test's deal, or a snapshot put back).
    void AssignPattern(int uniqueId, int pattern);
    // After the model took a snapshot back: tiles it no longer holds leave the screen, the
    // others show their patterns.
    void ShowRestored();

    void SelectTile(Tile* tile);
    void UnSelectTile();
    // Whether a screen drawn over the play screen (a popup, a dialog, the transition, a video ad,
    // the leaderboard) lies at this screen point (window pixels).
    static bool IsOverAScreenAbove(engine::Vector2 touchPos);
    // Whether a touch at this screen point (window pixels) would reach the tiles now: the play
    // controller takes touches and no screen drawn over the play screen lies there.
    bool TakesTouchAt(engine::Vector2 touchPos) const;
    // A tap on the middle of `tile` without a pointer (the keyboard's take), through the same
    // checks and hooks as a touch that begins and ends there. False when that touch would take
    // nothing: the board takes no touches now, a screen lies over the tile, the tile is not free,
    // or a touch of the pointer is under way.
    bool TapTile(Tile& tile);
    void Update() override;
    void OnTouchBegan(engine::Vector2 touchPos) override;
    void OnTouchEnded(engine::Vector2 touchPos) override;

    // What opening a level's deal cost: how many deals were made, how many of them the solver
    // proved lost, and the search states it spent.
    struct FairDeal {
        int deals = 1;
        int provenLost = 0;
        std::size_t states = 0;
    };
    // Deals again, the same way, while the solver proves the deal lost with the ordinary slots
    // and no items: at most `maxDeals` deals in all, within `stateBudget` search states. A deal it
    // cannot decide in the budget left stands.
    FairDeal MakeDealFair(int maxDeals, std::size_t stateBudget);

    // How many pictures this board deals: one for every three triples, rounded up.
    int GetUsePatternCount() const;

    // The picture of a pattern index, or null.
    std::shared_ptr<const engine::Sprite> PatternPicture(int pattern) const;

private:
    // All layers' tiles, in layer order.
    std::vector<engine::Ref<Tile>> GetTileList() const;
    // Dealing: every picture goes to one, two or three triples.
    void UpdateTilePatterns();
    void UpdatePatternToTile(int patternCount);
    int GetIndexbyOriginPattern(int shuffledIdx) const;
    // View fitting: the box the tiles' colliders span (always holding the origin) sets the zoom.
    void UpdateOffset();
    void UpdateCameraSize();
    Bounds GetTilesBounds();

    struct Reveal {
        int id;
        double at;
    };

    // The last tile of a matched set has arrived: the break effect.
    void FinishCollapse(int pattern, engine::Vector3 point, float size, int streak);
    // The tile's veil and draw order follow the model.
    void ShowCovering(Tile& tile);

    BoardSetup setup_;
    PlayModel model_;
    std::vector<engine::Ref<Tile>> views_;  // by the model's tile index
    std::vector<Reveal> reveals_;
};

}  // namespace Lumiq
