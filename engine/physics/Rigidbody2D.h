// SPDX-License-Identifier: MIT
#pragma once

// A physics body for its object. Dynamic bodies fall with gravity (times gravityScale), take
// forces and torques and collide with solid colliders; kinematic bodies move by their velocity
// only; static bodies stay. A dynamic or kinematic body writes its position and rotation back to
// the transform after the frame's physics steps; moving the transform by hand teleports it.
//
// Units: world units, seconds, degrees for rotations (as the transform), newtons and newton-
// metres for forces and torques. The mass is set here (1 unless changed), not derived from the
// size of the colliders; the rotational inertia follows from the colliders' shape at that mass.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class Physics2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class ForceMode2D {
    Force,    // acts during the next physics step
    Impulse,  // changes the velocity at once (momentum)
};

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float mass() const { return mass_; }
    void SetMass(float mass);  // at least 0.0001
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);

    // Where the body is (its transform's values until the physics world has taken it in).
    Vector2 position() const;
    float rotation() const;  // degrees

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Physics2D;
    b2Body* body() const;  // the simulated body, when it carries this component's settings
    void Detach();

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.0f;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    // While no simulated body carries the settings, these hold the motion and what was applied.
    Vector2 velocity_{};
    float angularVelocity_ = 0.0f;  // degrees per second
    Vector2 pendingForce_{};
    Vector2 pendingImpulse_{};
    float pendingTorque_ = 0.0f;
    float pendingAngularImpulse_ = 0.0f;
    Physics2D* physics_ = nullptr;  // set while the physics world knows this body
};

}  // namespace engine
