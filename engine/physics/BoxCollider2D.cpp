// SPDX-License-Identifier: MIT
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Keeps the box's settings in plain fields and tells the physics world when they change; the
// fixture follows at its next sync. AddCollider sets physics_ and detaching clears it, so it
// doubles as the registered flag. While it is null, setters only store values, which are read when
// the collider joins.
BoxCollider2D::~BoxCollider2D() { Detach(); }

void BoxCollider2D::Detach() {
    if (physics_) physics_->RemoveCollider(*this);
    physics_ = nullptr;
}

void BoxCollider2D::OnEnable() {
    if (!physics_) World::Current().physics().AddCollider(*this);
}

void BoxCollider2D::OnDisable() { Detach(); }

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    if (physics_) physics_->ColliderChanged(*this);
}

void BoxCollider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    if (physics_) physics_->ColliderChanged(*this);
}

void BoxCollider2D::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    if (physics_) physics_->ColliderChanged(*this);
}

Rect BoxCollider2D::bounds() const {
    const Transform* t = transform();
    const Vector3 s = t->lossyScale();
    const float radians = t->rotation() * kPi / 180.0f;
    const float c = std::cos(radians), sn = std::sin(radians);
    // The offset is scaled first and then turned with the object, so it also mirrors under a
    // negative scale.
    const Vector2 local{offset_.x * s.x, offset_.y * s.y};
    const Vector3 p = t->position();
    const Vector2 center{p.x + local.x * c - local.y * sn, p.y + local.x * sn + local.y * c};
    const float hx = std::abs(size_.x * s.x) * 0.5f, hy = std::abs(size_.y * s.y) * 0.5f;
    // A 2 by 1 box turned 90 degrees has hx 1 and hy 0.5, giving ex 0.5 and ey 1.
    const float ex = std::abs(c) * hx + std::abs(sn) * hy;
    const float ey = std::abs(sn) * hx + std::abs(c) * hy;
    return {center.x - ex, center.y - ey, 2.0f * ex, 2.0f * ey};
}

Rigidbody2D* BoxCollider2D::attachedRigidbody() const { return gameObject()->GetComponent<Rigidbody2D>(); }

}  // namespace engine
