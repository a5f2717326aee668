// SPDX-License-Identifier: MIT
#pragma once

// The one instance of T: found by its object's name (the type's name) or created, and kept
// across scene loads.

#include <string>

#include "Nobrin/Singleton/Singleton.h"
#include "Nobrin/Singleton/TypeName.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Nobrin::Singleton {

template <class T>
class SingletonInstance : public Singleton {
public:
    // The one instance: found by the object's name (the type's name) or, when there is none,
    // created with a fresh object and initialized. Either way the object outlives scene loads.
    static T* Instance() {
        if (T* remembered = instance.Get()) return remembered;
        const std::string name = TypeName<T>();
        engine::GameObject* found = engine::World::Current().Find(name);
        if (!found) {
            engine::GameObject* created = engine::GameObject::Create(name);
            T* component = created->AddComponent<T>();
            instance = component;
            created->DontDestroyOnLoad();
            component->Initialize();
            return component;
        }
        T* component = found->GetComponent<T>();
        instance = component;
        found->DontDestroyOnLoad();
        return component;
    }

protected:
    static inline engine::Ref<T> instance;
};

}  // namespace Nobrin::Singleton
