// SPDX-License-Identifier: MIT
#pragma once

// The veil child of a tile, shown while the tile is covered. It carries a SpriteRenderer and the
// theme's SpriteImage; the veil takes the opposite theme's picture (the light one in dark mode),
// so it sets isReverse on its SpriteImage when created.

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
}

namespace Lumiq {

class TileBlind : public engine::Component {
public:
    void Awake() override;

    void Show();
    void Hide();
    // Alpha (150 - 5 * layerindex) / 255, never below 0: each layer up is a little lighter.
    void UpdateColor(int layerindex);
    void UpdateSortOrder(int order);

private:
    engine::SpriteRenderer* renderer_ = nullptr;  // kept from when the veil woke
};

}  // namespace Lumiq
