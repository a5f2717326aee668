// SPDX-License-Identifier: MIT
#pragma once

// A GameObject is a named node of the scene: an active flag, one Transform and the Components it
// owns. Objects are created through the World (GameObject::Create) and owned by it; the game
// holds them through Ref<T> or as children of other objects.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    // Creates an active object in the current scene of the current world, under `parent` if given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    // Own flag, and whether it and every ancestor are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // The object's tree survives scene loads. Only meaningful on a root object; a child is
    // moved to the root first, as the engines we model do.
    void DontDestroyOnLoad();
    bool IsPersistent() const;

    // Creates the component, runs Awake and OnEnable when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // Depth first, this object first. Inactive children are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* found = nullptr;
        VisitTree(includeInactive, [&](GameObject* g) {
            if (!found) found = g->GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](GameObject* g) {
            for (T* t : g->GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }

    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Creation order; a later object has a larger serial. Used as a stable tie breaker.
    std::uint64_t serial() const { return serial_; }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    GameObject(std::string name, World* world);

    void Attach(std::unique_ptr<Component> c);
    // Calls fn on this object and its descendants, depth first; fn returns false to stop.
    template <class Fn>
    bool VisitTree(bool includeInactive, Fn&& fn) {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!fn(this)) return false;
        for (Transform* child : transform_.children())
            if (!child->gameObject()->VisitTree(includeInactive, fn)) return false;
        return true;
    }
    // Runs OnEnable or OnDisable on this subtree after an activation change.
    void PropagateActivation(bool nowActive);

    std::string name_;
    World* world_;
    Transform transform_;
    bool activeSelf_ = true;
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t serial_ = 0;
    bool persistent_ = false;
};

}  // namespace engine
