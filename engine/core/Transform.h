// SPDX-License-Identifier: MIT
#pragma once

// Parent/child transform of a GameObject: local position, rotation about z (degrees), local
// scale. World values are computed on request by walking up the parents; scenes are shallow.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; Touch(); }
    float localRotation() const { return localRotation_; }  // degrees about z, counter-clockwise
    void SetLocalRotation(float degrees) { localRotation_ = degrees; Touch(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; Touch(); }

    Vector3 position() const;  // world position
    void SetPosition(Vector3 world);
    float rotation() const;    // world rotation, degrees
    void SetRotation(float degrees);
    Vector3 lossyScale() const;

    // Maps a point from this transform's local space to world space and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* parent() const { return parent_; }
    // Moves this transform under `parent` (nullptr: to the root). With keepWorldPosition the world
    // position, rotation and scale stay as they are; otherwise the local values are kept.
    void SetParent(Transform* parent, bool keepWorldPosition = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    Transform* Find(const std::string& childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* ancestor) const;

    // Changes whenever this transform or an ancestor changes (or it is reparented); physics uses
    // it to resync colliders cheaply.
    std::uint64_t version() const;

private:
    void Touch();
    void DetachFromParent();

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    float localRotation_ = 0.0f;
    Vector3 localScale_ = Vector3::One();
    std::uint64_t ownVersion_ = 0;
    friend class GameObject;
    friend class World;
};

}  // namespace engine
