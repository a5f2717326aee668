// SPDX-License-Identifier: MIT
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Hands a component's requests on to its GameObject and to the World. Enabling goes to the world
// of the object itself, while routines and delayed calls go to World::Current(), started with this
// component as their owner. GameObject::Attach sets gameObject_, so transform() and name() must
// not be called earlier, such as in a constructor.
Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive object only the flag changes; the world is not called.
    if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (value) {
        gameObject_->world_->ActivateComponent(this);
    } else {
        gameObject_->world_->DeactivateComponent(this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return World::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { World::Current().StopRoutine(handle); }

void Component::StopAllRoutines() { World::Current().StopRoutines(this); }

void Component::InvokeAction(std::function<void()> action, float seconds) {
    World::Current().InvokeLater(this, std::move(action), seconds);
}

void Component::CancelInvoke() { World::Current().CancelInvokes(this); }

}  // namespace engine
