// SPDX-License-Identifier: MIT
#pragma once

// One falling piece of the break effect: a SpriteRenderer and a Rigidbody2D on its object.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

class TilePiece : public engine::Component {
public:
    static constexpr float kMaxTorque = 120.0f;

    // Shows the matched picture, gives the piece one spin drawn from [-120, 120] and lets it fall.
    void Init(std::shared_ptr<const engine::Sprite> picture);
};

}  // namespace Lumiq
