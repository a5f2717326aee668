// SPDX-License-Identifier: MIT
#pragma once

// One layer of the board: its tiles (matched ones leave the list; tiles in the tray stay) and its
// index, the stacking order: a higher index lies above a lower one and draws 100 orders higher.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class Tile;

class Layer : public engine::Component {
public:
    // The pop-in when the board is shown: 0.3 s, each layer 0.1 s after the one below.
    static constexpr float kShowDuration = 0.3f;
    static constexpr float kShowStagger = 0.1f;
    static constexpr int kOrderPerLayer = 100;

    std::vector<engine::Ref<Tile>> TileList;
    int Index = 0;
    // The largest world x and y of the layer's tiles, never below 0 (Vertical sets draw order).
    float Horizontal = 0.0f;
    float Vertical = 0.0f;

    // Every tile takes this layer's index and starts covered; then the size is measured.
    void Init();
    void UpdateSize();

    void ShowLayer(bool init);
    void HideLayer();
    void ShuffleAudio();

    // These skip taken tiles (the ones in the tray).
    void UpdateDefaultTileOrders();
    void UpdateTileOrders();

    // Out of the list and destroyed at once.
    void RemoveTile(Tile* tile);
    // Out of the list only (a matched tile, destroyed after its collapse).
    void RemoveMatchTile(Tile* tile);
};

}  // namespace Lumiq
