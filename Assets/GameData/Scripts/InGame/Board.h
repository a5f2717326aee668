#pragma once

// The play field of one level: its layers, every tile not matched yet (on the board or in the
// tray), the covering rule that decides which tiles are free, draw order, the tap that hands a
// free tile to the play controller, pattern dealing, view fitting, match removal and the
// game-over tumble.
//
// Built by LevelManager at the world origin, initialized by Init (hidden), then placed and shown
// by the play controller.

#include <memory>
#include <random>
#include <vector>

#include "Nobrin/Touchable/TouchableObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

class Layer;
class Tile;

class Board : public Nobrin::Touchable::TouchableObject {
public:
    // Tiles of different layers overlap when their centres are closer than this in x-y.
    static constexpr float kCoverDistance = 0.9f;
    // Canvases at or above this sorting order are screens over the play screen (popups, a video
    // ad, the leaderboard); a touch on one of them never reaches the tiles.
    static constexpr int kScreensAboveOrder = 100;
    // The covering rule for two tiles on the board: the upper one covers the lower one when it lies
    // on a strictly higher layer and their centres are closer than kCoverDistance in x-y.
    static bool Covers(int upperLayer, engine::Vector2 upperAt, int lowerLayer, engine::Vector2 lowerAt) {
        if (upperLayer <= lowerLayer) return false;
        const engine::Vector2 d = upperAt - lowerAt;
        return d.x * d.x + d.y * d.y < kCoverDistance * kCoverDistance;
    }
    static constexpr float kCollapseDuration = 0.1f;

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

    // Every tile not matched yet; the Shuffle item reorders it in place.
    std::vector<engine::Ref<Tile>>& TileList() { return tileList_; }
    const std::vector<engine::Ref<Tile>>& TileList() const { return tileList_; }

    // Measures and fits the view, deals the patterns, decides the free tiles and hides the layers.
    void Init();
    void Show(bool init);
    void Hide();
    // Draw orders of every tile on the board; all covered, or all free on a one-layer board.
    void InitTiles();
    // The covering rule: a tile on the board is free when no other tile on the board of a
    // strictly higher layer lies within 0.9 of it in x-y.
    void UpdateLayers();

    Layer* GetLayer(int index) const;
    // All layers' tiles, in layer order.
    std::vector<engine::Ref<Tile>> GetTileList() const;
    Tile* GetTile(int uniqueId) const;
    // Out of the board's list; when its layer is found, out of the layer's list and destroyed.
    void RemoveTile(Tile* tile);

    // Removes a matched set: each tile leaves the lists at once and flies onto where the first
    // stood; the last arrival spawns the break effect and, on an empty board, starts the play
    // controller's clear sequence on this object.
    void ProcessMatchTiles(const std::vector<engine::Ref<Tile>>& matchTiles);
    // Throws every remaining tile (tray ones included) into the air under physics.
    void GameOverEvent();
    bool IsClear() const { return tileList_.empty(); }

    void SelectTile(Tile* tile);
    void UnSelectTile();
    void OnTouchBegan(engine::Vector2 touchPos) override;
    bool IsOverAScreenAbove(engine::Vector2 touchPos) const;
    void OnTouchEnded(engine::Vector2 touchPos) override;

    // Dealing: every picture goes to one, two or three triples.
    void UpdateTilePatterns();
    void UpdatePatternToTile(int patternCount);
    int GetUsePatternCount() const;
    int GetIndexbyOriginPattern(int shuffledIdx) const;

    // View fitting.
    void UpdateCamera();
    void UpdateOffset();
    void UpdateCameraSize();
    Bounds GetTilesBounds();

    // The process-wide random source of the physics effects (tumble, break pieces).
    static std::mt19937& EffectRandom();
    // Uniform in [lo, hi].
    static float EffectRange(float lo, float hi);

private:
    // The last tile of a matched set has arrived: the break effect, and the clear on an empty board.
    void FinishCollapse(const std::shared_ptr<const engine::Sprite>& picture, engine::Vector3 point);

    std::vector<engine::Ref<Tile>> tileList_;
    int collapsing_ = 0;         // matched sets still in flight
    bool clearStarted_ = false;  // the clear sequence runs once per board
};

}  // namespace Lumiq
