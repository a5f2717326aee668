// SPDX-License-Identifier: MIT
#pragma once

// The break effect spawned where a matched set collapses: its children are TilePieces that
// fall apart showing the matched picture. It removes itself 2 s after Init.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

class TilePieceGroup : public engine::Component {
public:
    static constexpr float kLifetime = 2.0f;

    void Init(std::shared_ptr<const engine::Sprite> picture);
    void DeleteSelf();
};

}  // namespace Lumiq
