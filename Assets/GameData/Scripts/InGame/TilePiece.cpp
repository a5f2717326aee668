// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/TilePiece.h"

#include <utility>

#include "GameData/Scripts/InGame/EffectRandom.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

// Dresses one piece of the break effect and sets it moving: the renderer and the body are looked
// up separately, so a piece lacking one of them still gets the other's part.
void TilePiece::Init(std::shared_ptr<const engine::Sprite> picture) {
    if (auto* renderer = gameObject()->GetComponent<engine::SpriteRenderer>()) renderer->SetSprite(std::move(picture));
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody2D>()) {
        body->AddTorque(EffectRandom::Range(-kMaxTorque, kMaxTorque));
        body->SetGravityScale(1.0f);
    }
}

}  // namespace Lumiq
