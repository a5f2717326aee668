// SPDX-License-Identifier: MIT
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;
// Box2D's default solver iterations.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// The friction of a collider without a material of its own.
constexpr float kFriction = 0.4f;
// A box thinner than this has no area to hit.
constexpr float kMinHalfExtent = 1e-4f;
// Rays are cut at this length: Box2D needs a finite end point.
constexpr float kMaxRayLength = 1e5f;
// A step's worth of time may be short by rounding (a float frame delta added up in a double).
constexpr double kStepEpsilon = 1e-7;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

BoxCollider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<BoxCollider2D*>(fixture->GetUserData().pointer);
}

int SortingOrderOf(const BoxCollider2D* collider) {
    const SpriteRenderer* renderer = collider->gameObject()->GetComponent<SpriteRenderer>();
    return renderer ? renderer->sortingOrder() : 0;
}

class PointQuery final : public b2QueryCallback {
public:
    explicit PointQuery(b2Vec2 point) : point_(point) {}
    bool ReportFixture(b2Fixture* fixture) override {
        if (fixture->TestPoint(point_)) {
            BoxCollider2D* c = ColliderOf(fixture);
            if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
        }
        return true;
    }
    std::vector<BoxCollider2D*> hits;

private:
    b2Vec2 point_;
};

class RayQuery final : public b2RayCastCallback {
public:
    explicit RayQuery(float length) : length_(length) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        RaycastHit2D hit;
        hit.collider = ColliderOf(fixture);
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.fraction = fraction;
        hit.distance = fraction * length_;
        hits.push_back(hit);
        return 1.0f;  // keep going: every hit along the whole ray
    }
    std::vector<RaycastHit2D> hits;

private:
    float length_;
};

}  // namespace

Physics2D::Physics2D(World& world)
    : world_(world), b2world_(std::make_unique<b2World>(ToB2(kDefaultGravity))) {}

Physics2D::~Physics2D() {
    // Components that outlive the physics world must not call back into it.
    for (auto& [serial, entry] : entries_) {
        for (ColliderSlot& slot : entry.colliders) slot.collider->physics_ = nullptr;
        if (entry.rigidbody) entry.rigidbody->physics_ = nullptr;
    }
}

void Physics2D::SetGravity(Vector2 gravity) {
    gravity_ = gravity;
    b2world_->SetGravity(ToB2(gravity));
}

std::size_t Physics2D::bodyCount() const { return static_cast<std::size_t>(b2world_->GetBodyCount()); }

bool Physics2D::HasMovingBodies() const {
    for (const auto& [serial, e] : entries_) {
        if (!e.rigidbody || e.rigidbody->bodyType() == RigidbodyType2D::Static) continue;
        if (!e.body || !e.settingsApplied || e.body->IsAwake()) return true;
    }
    return false;
}

// ---------------------------------------------------------------- the frame's steps

void Physics2D::Simulate(float deltaTime) {
    if (!(deltaTime > 0.0f)) return;  // also refuses NaN
    accumulator_ += std::min(deltaTime, kMaxFrameDelta);
    int steps = 0;
    while (accumulator_ + kStepEpsilon >= kFixedStep) {
        if (steps == 0) Sync();
        stepping_ = true;
        b2world_->Step(kFixedStep, kVelocityIterations, kPositionIterations);
        stepping_ = false;
        accumulator_ -= kFixedStep;
        ++steps;
        ++stepCount_;
    }
    accumulator_ = std::max(accumulator_, 0.0);
    if (steps > 0) WriteBack();
}

void Physics2D::WriteBack() {
    for (auto& [serial, e] : entries_) {
        if (!e.body || !e.rigidbody || !e.settingsApplied || e.body->GetType() == b2_staticBody) continue;
        Transform* t = e.object->transform();
        const b2Vec2 p = e.body->GetPosition();
        t->SetPosition({p.x, p.y, t->position().z});
        t->SetRotation(e.body->GetAngle() * kRadToDeg);
        e.syncedPose = PoseOf(*t);  // our own move: no teleport at the next sync
    }
}

// ---------------------------------------------------------------- components come and go

Physics2D::Entry* Physics2D::FindEntry(const GameObject* object) {
    auto it = entries_.find(object->serial());
    return it == entries_.end() ? nullptr : &it->second;
}

void Physics2D::AddCollider(BoxCollider2D& collider) {
    GameObject* object = collider.gameObject();
    Entry& e = entries_[object->serial()];
    e.object = object;
    collider.physics_ = this;
    collider.order_ = nextColliderOrder_++;
    e.colliders.push_back({&collider, nullptr, {}});
    e.shapesDirty = true;
}

void Physics2D::RemoveCollider(BoxCollider2D& collider) {
    collider.physics_ = nullptr;
    Entry* e = FindEntry(collider.gameObject());
    if (!e) return;
    auto it = std::find_if(e->colliders.begin(), e->colliders.end(),
                           [&](const ColliderSlot& s) { return s.collider == &collider; });
    if (it == e->colliders.end()) return;
    if (it->fixture) e->doomedFixtures.push_back(it->fixture);
    e->colliders.erase(it);
}

void Physics2D::ColliderChanged(BoxCollider2D& collider) {
    if (Entry* e = FindEntry(collider.gameObject())) e->shapesDirty = true;
}

void Physics2D::AddRigidbody(Rigidbody2D& rigidbody) {
    GameObject* object = rigidbody.gameObject();
    Entry& e = entries_[object->serial()];
    e.object = object;
    if (e.rigidbody && e.rigidbody != &rigidbody) {
        Log("Physics: " + object->name() + " has a second Rigidbody2D; only the first one moves it");
        return;
    }
    rigidbody.physics_ = this;
    e.rigidbody = &rigidbody;
    e.settingsApplied = false;
}

void Physics2D::RemoveRigidbody(Rigidbody2D& rigidbody) {
    if (rigidbody.physics_ != this) return;
    Entry* e = FindEntry(rigidbody.gameObject());
    if (e && e->rigidbody == &rigidbody) {
        if (e->settingsApplied) CaptureMotion(*e);
        e->rigidbody = nullptr;
        e->settingsApplied = false;  // back to a static body
    }
    rigidbody.physics_ = nullptr;
}

void Physics2D::RigidbodyChanged(Rigidbody2D& rigidbody) {
    Entry* e = FindEntry(rigidbody.gameObject());
    if (!e || e->rigidbody != &rigidbody) return;
    // The component's fields hold the motion until the next sync applies the new settings.
    if (e->settingsApplied) CaptureMotion(*e);
    e->settingsApplied = false;
}

b2Body* Physics2D::AttachedBody(const Rigidbody2D& rigidbody) {
    Entry* e = FindEntry(rigidbody.gameObject());
    if (!e || e->rigidbody != &rigidbody || !e->settingsApplied) return nullptr;
    return e->body;
}

void Physics2D::CaptureMotion(Entry& e) {
    if (!e.body || !e.rigidbody) return;
    e.rigidbody->velocity_ = FromB2(e.body->GetLinearVelocity());
    e.rigidbody->angularVelocity_ = e.body->GetAngularVelocity() * kRadToDeg;
}

// ---------------------------------------------------------------- keeping Box2D in step

void Physics2D::Sync() {
    if (stepping_) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        if (e.Empty()) {
            DestroyBody(e);
            it = entries_.erase(it);
            continue;
        }
        SyncEntry(e);
        ++it;
    }
}

void Physics2D::DestroyBody(Entry& e) {
    if (e.body) b2world_->DestroyBody(e.body);  // frees its fixtures too
    e.body = nullptr;
    e.doomedFixtures.clear();
    for (ColliderSlot& slot : e.colliders) slot.fixture = nullptr;
}

Physics2D::Pose Physics2D::PoseOf(const Transform& t) {
    const Vector3 s = t.lossyScale();
    return {t.position().xy(), t.rotation(), {s.x, s.y}};
}

void Physics2D::SyncEntry(Entry& e) {
    // The pose is compared by value: a few multiplications up a shallow parent chain, and right
    // whoever moved the transform (a tween, a parent, a routine).
    const Pose pose = PoseOf(*e.object->transform());
    bool massDirty = false;

    if (!e.body) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.rotation * kDegToRad;
        e.body = b2world_->CreateBody(&def);
        e.syncedPose = pose;
        e.settingsApplied = false;
        e.shapesDirty = true;
    } else if (pose != e.syncedPose) {
        // Moved by something other than this body's own motion: follow the transform (for a
        // dynamic body this is a teleport that keeps its velocity).
        if (pose.position != e.syncedPose.position || pose.rotation != e.syncedPose.rotation) {
            e.body->SetTransform(ToB2(pose.position), pose.rotation * kDegToRad);
            if (e.body->GetType() != b2_staticBody) e.body->SetAwake(true);  // it may land elsewhere
        }
        if (pose.scale != e.syncedPose.scale) e.shapesDirty = true;
        e.syncedPose = pose;
    }

    for (b2Fixture* f : e.doomedFixtures) e.body->DestroyFixture(f);
    if (!e.doomedFixtures.empty()) massDirty = true;
    e.doomedFixtures.clear();

    if (!e.settingsApplied) {
        ApplyBodySettings(e);
        massDirty = true;
    }

    if (e.shapesDirty) {
        const Vector2 s = pose.scale;
        bool resized = false;
        for (ColliderSlot& slot : e.colliders) {
            const BoxCollider2D& c = *slot.collider;
            ShapeKey key;
            key.half = {std::abs(c.size_.x * s.x) * 0.5f, std::abs(c.size_.y * s.y) * 0.5f};
            key.center = {c.offset_.x * s.x, c.offset_.y * s.y};
            key.sensor = c.isTrigger_;
            key.empty = !(key.half.x >= kMinHalfExtent && key.half.y >= kMinHalfExtent) ||
                        !std::isfinite(key.half.x) || !std::isfinite(key.half.y) ||
                        !std::isfinite(key.center.x) || !std::isfinite(key.center.y);
            if (slot.fixture && !key.empty) {
                if (!key.SameGeometry(slot.shape)) {
                    // A new size (a scale tween) reshapes the box in place; its broad-phase box
                    // is refreshed below. Cheaper than a new fixture in every frame of a tween.
                    static_cast<b2PolygonShape*>(slot.fixture->GetShape())
                        ->SetAsBox(key.half.x, key.half.y, ToB2(key.center), 0.0f);
                    resized = true;
                    massDirty = true;
                }
                if (key.sensor != slot.shape.sensor) slot.fixture->SetSensor(key.sensor);
            } else if (slot.fixture) {  // shrunk to nothing
                e.body->DestroyFixture(slot.fixture);
                slot.fixture = nullptr;
                massDirty = true;
            } else if (!key.empty) {
                b2PolygonShape box;
                box.SetAsBox(key.half.x, key.half.y, ToB2(key.center), 0.0f);
                b2FixtureDef def;
                def.shape = &box;
                def.density = 1.0f;  // rescaled to the body's mass in UpdateMass
                def.friction = kFriction;
                def.isSensor = key.sensor;
                def.userData.pointer = reinterpret_cast<std::uintptr_t>(slot.collider);
                slot.fixture = e.body->CreateFixture(&def);
                massDirty = true;
            }
            slot.shape = key;
        }
        // Setting the transform again recomputes every fixture's broad-phase box from its shape.
        // A resting body that grew must wake up to push out of what it now overlaps.
        if (resized) {
            e.body->SetTransform(e.body->GetPosition(), e.body->GetAngle());
            if (e.body->GetType() != b2_staticBody) e.body->SetAwake(true);
        }
        e.shapesDirty = false;
    }

    if (massDirty) UpdateMass(e);
}

void Physics2D::ApplyBodySettings(Entry& e) {
    b2Body* body = e.body;
    Rigidbody2D* rb = e.rigidbody;
    if (!rb) {
        body->SetType(b2_staticBody);
        e.settingsApplied = true;
        return;
    }
    body->SetType(ToB2(rb->bodyType_));
    body->SetGravityScale(rb->gravityScale_);
    body->SetLinearDamping(rb->drag_);
    body->SetAngularDamping(rb->angularDrag_);
    body->SetLinearVelocity(ToB2(rb->velocity_));
    body->SetAngularVelocity(rb->angularVelocity_ * kDegToRad);
    e.settingsApplied = true;
    UpdateMass(e);  // forces below need the right mass
    if (rb->pendingForce_ != Vector2{}) body->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
    if (rb->pendingImpulse_ != Vector2{}) body->ApplyLinearImpulseToCenter(ToB2(rb->pendingImpulse_), true);
    if (rb->pendingTorque_ != 0.0f) body->ApplyTorque(rb->pendingTorque_, true);
    if (rb->pendingAngularImpulse_ != 0.0f) body->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
    rb->pendingForce_ = {};
    rb->pendingImpulse_ = {};
    rb->pendingTorque_ = 0.0f;
    rb->pendingAngularImpulse_ = 0.0f;
    if (body->GetType() != b2_staticBody) body->SetAwake(true);
}

void Physics2D::UpdateMass(Entry& e) {
    b2Body* body = e.body;
    if (body->GetType() != b2_dynamicBody) return;
    const float mass = e.rigidbody ? e.rigidbody->mass_ : 1.0f;
    body->ResetMassData();  // from the fixtures' shapes at density 1
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass > 0.0f) {
        md.I *= mass / md.mass;  // the same shape, at the body's own mass
        md.mass = mass;
    } else {
        // No collider: spin like a box the size of the object's scale.
        const Vector3 s = e.object->transform()->lossyScale();
        md.mass = mass;
        md.center.SetZero();
        md.I = mass * (s.x * s.x + s.y * s.y) / 12.0f;
    }
    body->SetMassData(&md);
}

// ---------------------------------------------------------------- queries

bool Physics2D::TopmostBefore(const BoxCollider2D* a, const BoxCollider2D* b) {
    const int oa = SortingOrderOf(a), ob = SortingOrderOf(b);
    if (oa != ob) return oa > ob;
    const std::uint64_t sa = a->gameObject()->serial(), sb = b->gameObject()->serial();
    if (sa != sb) return sa > sb;
    return a->order_ > b->order_;
}

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint) {
    Sync();
    if (!std::isfinite(worldPoint.x) || !std::isfinite(worldPoint.y)) return {};
    PointQuery query(ToB2(worldPoint));
    b2AABB box;
    box.lowerBound = ToB2(worldPoint);
    box.upperBound = ToB2(worldPoint);
    b2world_->QueryAABB(&query, box);
    std::sort(query.hits.begin(), query.hits.end(), &Physics2D::TopmostBefore);
    return std::move(query.hits);
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 worldPoint) {
    const auto hits = OverlapPointAll(worldPoint);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance) {
    std::vector<RaycastHit2D> hits;
    for (BoxCollider2D* c : OverlapPointAll(origin)) {
        RaycastHit2D hit;
        hit.collider = c;
        hit.point = origin;
        hits.push_back(hit);
    }
    const float length = direction.Length();
    if (!(length > 0.0f) || !std::isfinite(length) || !(distance > 0.0f)) return hits;
    const float reach = std::min(distance, kMaxRayLength);
    const Vector2 end = origin + direction / length * reach;
    if (end == origin) return hits;
    RayQuery query(reach);
    b2world_->RayCast(&query, ToB2(origin), ToB2(end));
    // Colliders that contain the origin are already listed; Box2D does not report them anyway.
    std::erase_if(query.hits, [&](const RaycastHit2D& h) {
        return std::any_of(hits.begin(), hits.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; });
    });
    std::stable_sort(query.hits.begin(), query.hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return TopmostBefore(a.collider, b.collider);
    });
    hits.insert(hits.end(), query.hits.begin(), query.hits.end());
    return hits;
}

}  // namespace engine
