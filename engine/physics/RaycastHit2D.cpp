// SPDX-License-Identifier: MIT
#include "engine/physics/RaycastHit2D.h"

#include "engine/physics/BoxCollider2D.h"

namespace engine {

// Reaches the hit's object and transform through its collider; a hit without one gives nullptr.
GameObject* RaycastHit2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
