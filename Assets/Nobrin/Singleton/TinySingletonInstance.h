// SPDX-License-Identifier: MIT
#pragma once

// The instance of T on the object named after T, if there is one.

#include "Nobrin/Singleton/TinySingleton.h"
#include "Nobrin/Singleton/TypeName.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Nobrin::Singleton {

template <class T>
class TinySingletonInstance : public TinySingleton {
public:
    // The instance on the object named after T, or none; never creates or keeps anything.
    static T* Instance() {
        if (T* remembered = instance.Get()) return remembered;
        engine::GameObject* found = engine::World::Current().Find(TypeName<T>());
        if (!found) return nullptr;
        T* component = found->GetComponent<T>();
        instance = component;
        return component;
    }

protected:
    static inline engine::Ref<T> instance;
};

}  // namespace Nobrin::Singleton
