#pragma once

// The icon child of a tile: a SpriteRenderer that shows the tile's pattern picture.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

class TileIcon : public engine::Component {
public:
    void UpdateIcon(std::shared_ptr<const engine::Sprite> picture);
    void UpdateSortOrder(int order);
};

}  // namespace Lumiq
