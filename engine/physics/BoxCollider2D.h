// SPDX-License-Identifier: MIT
#pragma once

// A box that the physics world knows: a trigger (found by queries, passed through by bodies) or
// solid. The box follows its object's world position, rotation and lossy scale, however the
// transform is moved (a tween, a parent, a physics body). Without a Rigidbody2D on the same
// object the box is static.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Physics2D;
class Rigidbody2D;

class BoxCollider2D : public Component {
public:
    BoxCollider2D() = default;
    ~BoxCollider2D() override;

    // In the object's local units, before its scale.
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The smallest world-space axis-aligned rectangle around the box as the transform places it
    // now (computed from the transform, so it is right even before the next physics step).
    Rect bounds() const;
    Rigidbody2D* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    void Detach();

    Vector2 size_{1.0f, 1.0f};
    Vector2 offset_{};
    bool isTrigger_ = false;
    Physics2D* physics_ = nullptr;  // set while the physics world knows this collider
    std::uint64_t order_ = 0;       // when it joined the physics world; breaks query ties
};

}  // namespace engine
