// SPDX-License-Identifier: MIT
#pragma once

// The icon child of a tile: a SpriteRenderer that shows the tile's pattern picture.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace Lumiq {

class TileIcon : public engine::Component {
public:
    void Awake() override;
    void UpdateIcon(std::shared_ptr<const engine::Sprite> picture);
    void UpdateSortOrder(int order);

private:
    engine::SpriteRenderer* renderer_ = nullptr;  // kept from when the icon woke
};

}  // namespace Lumiq
