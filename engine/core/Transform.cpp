// SPDX-License-Identifier: MIT
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Converts between local and world space and keeps the parent and child links in step. World
// values are not cached: each read walks parent_, applying scale, then rotation, then translation
// per level. Setters convert through the parent and then call Touch, and version() takes the
// newest stamp on the chain, so an ancestor's change reaches descendants without visiting them.
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0.0f) return v;
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vector3 Mul(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vector3 SafeDiv(Vector3 a, Vector3 b) {
    // A zero scale flattens its axis and cannot be undone, so 0 stands in for an infinity or NaN.
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    // With scale 2, rotation 90 and position (5, 0), local (1, 0) becomes (2, 0), then (0, 2),
    // then (5, 2).
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = Rotate(Mul(p, t->localScale_), t->localRotation_) + t->localPosition_;
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undo the chain from the root down to this transform.
    std::vector<const Transform*> chain;
    for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
    Vector3 p = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Transform* t = *it;
        p = SafeDiv(Rotate(p - t->localPosition_, -t->localRotation_), t->localScale_);
    }
    return p;
}

Vector3 Transform::position() const {
    // localPosition_ is already in the parent's space, so this transform's own rotation and scale
    // must not be applied.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

float Transform::rotation() const {
    float r = 0.0f;
    for (const Transform* t = this; t; t = t->parent_) r += t->localRotation_;
    return r;
}

void Transform::SetRotation(float degrees) {
    // Angles are not wrapped: 10 under a parent at 350 stores -340.
    localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.0f);
    Touch();
}

// A plain product per axis that ignores rotation, so it is only approximate when a rotated child
// sits under a non-uniform scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = Vector3::One();
    for (const Transform* t = this; t; t = t->parent_) s = Mul(s, t->localScale_);
    return s;
}

// Only unlinks, keeping the siblings' order. Stamping and activation callbacks are left to the
// caller.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // World values must be read before unlinking, because they are computed through the old
    // parent.
    const Vector3 worldPos = position();
    const float worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = gameObject_->activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::One();
        localScale_ = SafeDiv(worldScale, parentScale);
        localRotation_ = worldRot - (parent_ ? parent_->rotation() : 0.0f);
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
    }
    Touch();
    // Runs last, so OnEnable and OnDisable see the final links and local values.
    if (wasActive != gameObject_->activeInHierarchy())
        gameObject_->PropagateActivation(gameObject_->activeInHierarchy());
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (c->gameObject()->name() == childName) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    // Removed first, so the index counts the other siblings: moving A to 1 in [A, B, C] gives [B,
    // A, C].
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as its own child here, which also makes SetParent refuse itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

namespace {
std::uint64_t g_transformClock = 0;  // one clock for every transform: a stamp is never reused
}  // namespace

void Transform::Touch() { ownVersion_ = ++g_transformClock; }

std::uint64_t Transform::version() const {
    std::uint64_t v = 0;
    // The maximum is enough because each new stamp exceeds all earlier ones.
    for (const Transform* t = this; t; t = t->parent_) v = std::max(v, t->ownVersion_);
    return v;
}

}  // namespace engine
