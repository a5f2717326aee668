// SPDX-License-Identifier: MIT
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {
namespace {
// Holds a body's settings and motion in fields and passes them to Box2D. body() picks the path:
// with a synced body, calls act on it directly; otherwise reads use the fields or transform, and
// forces add up in the pending sums. A new type or mass returns to the second path until the next
// sync applies both.
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
constexpr float kMinMass = 1e-4f;
}  // namespace

Rigidbody2D::~Rigidbody2D() { Detach(); }

void Rigidbody2D::Detach() {
    // Removal first copies the body's current velocities into the fields, so motion survives
    // disabling and enabling again.
    if (physics_) physics_->RemoveRigidbody(*this);
    physics_ = nullptr;
}

void Rigidbody2D::OnEnable() {
    // If the object already has another registered Rigidbody2D, AddRigidbody refuses this one and
    // physics_ stays null.
    if (!physics_) World::Current().physics().AddRigidbody(*this);
}

void Rigidbody2D::OnDisable() { Detach(); }

b2Body* Rigidbody2D::body() const { return physics_ ? physics_->AttachedBody(*this) : nullptr; }

// Settings reach the Box2D body at the next physics sync (before the next step or query).
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType_ = type;
    // This saves the live velocities before the settings are reapplied; otherwise the sync would
    // restore an outdated velocity_.
    if (physics_) physics_->RigidbodyChanged(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* b = body()) b->SetGravityScale(scale);
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass > kMinMass ? mass : kMinMass;  // NaN too
    if (physics_) physics_->RigidbodyChanged(*this);
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (b2Body* b = body()) b->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (b2Body* b = body()) b->SetAngularDamping(drag);
}

Vector2 Rigidbody2D::velocity() const {
    // Steps change only the body's velocity, so the field may lag behind while a body is attached.
    if (const b2Body* b = body()) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return velocity_;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (b2Body* b = body()) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    if (const b2Body* b = body()) return b->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* b = body()) b->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vector2 Rigidbody2D::position() const {
    // After a direct transform move, this still gives the body's earlier place until the next
    // sync.
    if (const b2Body* b = body()) return {b->GetPosition().x, b->GetPosition().y};
    return transform()->position().xy();
}

float Rigidbody2D::rotation() const {
    if (const b2Body* b = body()) return b->GetAngle() * kRadToDeg;
    return transform()->rotation();
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Without a synced body, two impulses of (1, 0) wait as (2, 0) and are applied once.
    if (b2Body* b = body()) {
        if (mode == ForceMode2D::Force)
            b->ApplyForceToCenter({force.x, force.y}, true);
        else
            b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
        return;
    }
    (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (b2Body* b = body()) {
        if (mode == ForceMode2D::Force)
            b->ApplyTorque(torque, true);
        else
            b->ApplyAngularImpulse(torque, true);
        return;
    }
    (mode == ForceMode2D::Force ? pendingTorque_ : pendingAngularImpulse_) += torque;
}

}  // namespace engine
