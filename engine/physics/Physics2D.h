// SPDX-License-Identifier: MIT
#pragma once

// The world's 2D physics, over Box2D. The world calls Simulate once per frame, which runs as
// many fixed steps of 0.02 s as the time gathered so far allows. Colliders and bodies join and
// leave through their components' OnEnable/OnDisable; the Box2D bodies and fixtures behind them
// are made, changed and freed only between steps (at the next step or query), never inside one.
//
// Queries see every enabled collider on an active object, triggers included, where its transform
// places it at the moment of the query.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class World;
class GameObject;
class Transform;
class BoxCollider2D;
class Rigidbody2D;

class Physics2D {
public:
    static constexpr float kFixedStep = 0.02f;
    // A longer frame (a stall, a dragged window) counts as this long, so that physics does not
    // try to catch up with dozens of steps at once.
    static constexpr float kMaxFrameDelta = 1.0f / 3.0f;
    static constexpr Vector2 kDefaultGravity{0.0f, -9.81f};

    explicit Physics2D(World& world);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    World& world() const { return world_; }

    // Runs the fixed steps that `deltaTime` (seconds) completes, then writes the moving bodies
    // back to their transforms. Time that does not complete a step waits for the next frame.
    void Simulate(float deltaTime);
    std::uint64_t stepCount() const { return stepCount_; }

    Vector2 gravity() const { return gravity_; }
    void SetGravity(Vector2 gravity);

    // Every collider that contains the point (edges included), topmost first: by the sorting
    // order of the SpriteRenderer on the collider's object (higher first; none counts as 0),
    // then the later created object first.
    std::vector<BoxCollider2D*> OverlapPointAll(Vector2 worldPoint);
    // The topmost of those, or nullptr.
    BoxCollider2D* OverlapPoint(Vector2 worldPoint);
    // Every collider the ray meets within `distance`, nearest first; colliders that contain the
    // origin come first at distance 0, topmost first. A zero direction or a distance of zero (or
    // less) is the point query at `origin`.
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                         float distance = std::numeric_limits<float>::infinity());

    // Bodies Box2D holds for the objects in the physics world (for checks and benchmarks).
    std::size_t bodyCount() const;
    // Whether a step could move something: a dynamic or kinematic body that is awake, or one not
    // yet handed to Box2D. Bodies that came to rest (Box2D puts them to sleep) need no frames.
    bool HasMovingBodies() const;

private:
    friend class BoxCollider2D;
    friend class Rigidbody2D;

    struct ShapeKey {
        Vector2 half;    // half extents in world units
        Vector2 center;  // in the body's frame
        bool sensor = false;
        bool empty = true;  // no area: nothing to hit
        bool SameGeometry(const ShapeKey& o) const {
            return half == o.half && center == o.center && empty == o.empty;
        }
    };
    struct ColliderSlot {
        BoxCollider2D* collider = nullptr;
        b2Fixture* fixture = nullptr;
        ShapeKey shape;
    };
    // Where a transform puts things, as the physics world last took it in.
    struct Pose {
        Vector2 position;
        float rotation = 0.0f;  // degrees
        Vector2 scale;
        bool operator==(const Pose&) const = default;
    };
    // Everything the physics world holds for one game object: its colliders and body settings.
    struct Entry {
        GameObject* object = nullptr;
        std::vector<ColliderSlot> colliders;
        std::vector<b2Fixture*> doomedFixtures;  // of removed colliders; freed at the next sync
        Rigidbody2D* rigidbody = nullptr;
        b2Body* body = nullptr;
        Pose syncedPose;
        bool settingsApplied = false;  // the body carries the rigidbody's (or static) settings
        bool shapesDirty = true;
        bool Empty() const { return colliders.empty() && !rigidbody; }
    };

    // Called by the components.
    void AddCollider(BoxCollider2D& collider);
    void RemoveCollider(BoxCollider2D& collider);
    void ColliderChanged(BoxCollider2D& collider);
    void AddRigidbody(Rigidbody2D& rigidbody);
    void RemoveRigidbody(Rigidbody2D& rigidbody);
    void RigidbodyChanged(Rigidbody2D& rigidbody);
    b2Body* AttachedBody(const Rigidbody2D& rigidbody);

    Entry* FindEntry(const GameObject* object);
    static Pose PoseOf(const Transform& transform);
    // Brings Box2D up to date with the components and transforms. Does nothing inside a step.
    void Sync();
    void SyncEntry(Entry& entry);
    void ApplyBodySettings(Entry& entry);
    void UpdateMass(Entry& entry);
    void CaptureMotion(Entry& entry);  // body velocities into the rigidbody's fields
    void DestroyBody(Entry& entry);
    void WriteBack();
    // Query order: higher sorting order first, then the later object, then the later collider.
    static bool TopmostBefore(const BoxCollider2D* a, const BoxCollider2D* b);

    World& world_;
    std::unique_ptr<b2World> b2world_;
    Vector2 gravity_ = kDefaultGravity;
    std::map<std::uint64_t, Entry> entries_;  // by object serial: a stable, repeatable order
    double accumulator_ = 0.0;
    std::uint64_t stepCount_ = 0;
    std::uint64_t nextColliderOrder_ = 1;
    bool stepping_ = false;
};

}  // namespace engine
