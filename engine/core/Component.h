// SPDX-License-Identifier: MIT
#pragma once

// Component: behaviour attached to a GameObject. The lifecycle, in order:
//   Awake      once, when the component is added to an active object (or when its object first
//              becomes active);
//   OnEnable   after Awake, and every time the component becomes enabled and its object active;
//   Start      once, in the frame's start phase before the component's first Update;
//   Update     every frame while enabled and active;
//   OnDisable  when it stops being enabled-and-active (also before OnDestroy);
//   OnDestroy  once, when the component or its object is destroyed.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    // Whether Update runs; OnEnable/OnDisable follow this flag together with the object's activity.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component: it runs at once up to its first wait and stops
    // when the component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Calls `method` on this component after `seconds` of game time, unless it is destroyed first.
    template <class T>
    void Invoke(void (T::*method)(), float seconds) {
        T* self = static_cast<T*>(this);
        InvokeAction([self, method] { (self->*method)(); }, seconds);
    }
    void InvokeAction(std::function<void()> action, float seconds);
    void CancelInvoke();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
};

}  // namespace engine
