// SPDX-License-Identifier: MIT
#pragma once

// One collider found by a physics query. The collider pointer is good for the frame of the
// query only: keep a Ref to it (or to its object) across frames.

#include "engine/core/Math.h"

namespace engine {

class BoxCollider2D;
class GameObject;
class Transform;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vector2 point;         // where the ray met the collider (the origin for a point query)
    Vector2 normal;        // surface normal there; zero when the ray started inside
    float distance = 0.0f; // from the origin along the ray
    float fraction = 0.0f; // distance as a share of the ray's length

    // A hit reads as its collider (and so as true when there is one): `for (BoxCollider2D* c :
    // RaycastAll(...))` walks the colliders in the hits' order.
    operator BoxCollider2D*() const { return collider; }  // NOLINT: implicit on purpose
    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
