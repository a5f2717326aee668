// SPDX-License-Identifier: MIT
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace engine {

// Keeps an object's components and its activity in step with the hierarchy. An object is active
// only when it and its ancestors all have activeSelf_ set. SetActive compares that state before
// and after the change, and if it differs PropagateActivation tells the world about the object's
// own components first, then goes down to the children.
GameObject::GameObject(std::string name, World* world)
    : name_(std::move(name)), world_(world), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return IsAlive();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool before = activeInHierarchy();
    activeSelf_ = value;
    const bool after = activeInHierarchy();
    // Under an inactive parent both values are false, so only the flag changes and no callbacks
    // run.
    if (before != after) PropagateActivation(after);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Walk over a snapshot: a callback may add components or children.
    std::vector<Component*> own;
    own.reserve(components_.size());
    for (auto& c : components_) own.push_back(c.get());
    for (Component* c : own) {
        if (!c->IsAlive()) continue;
        if (nowActive) {
            world_->ActivateComponent(c);
        } else {
            world_->DeactivateComponent(c);
        }
        if (activeInHierarchy() != nowActive) return;  // a callback flipped us back; it handled the rest
    }
    std::vector<Transform*> kids = transform_.children();
    for (Transform* child : kids) {
        GameObject* g = child->gameObject();
        // A child switched off by its own flag was inactive before and stays so; its whole subtree
        // is skipped.
        if (g->IsAlive() && g->activeSelf_) g->PropagateActivation(nowActive);
    }
}

void GameObject::DontDestroyOnLoad() {
    // IsPersistent reads the flag from the root alone, so on an object still under a parent it
    // would have no effect.
    if (transform_.parent()) transform_.SetParent(nullptr, true);
    persistent_ = true;
}

bool GameObject::IsPersistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->persistent_;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    // Comes last because callbacks run from here may already use gameObject_ and the component
    // list.
    if (activeInHierarchy()) world_->ActivateComponent(raw);
}

}  // namespace engine
