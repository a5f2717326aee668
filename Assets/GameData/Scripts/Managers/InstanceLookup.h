// SPDX-License-Identifier: MIT
#pragma once

// The single-instance lookup of the game's managers and controllers: a remembered reference that
// counts as absent once its object is destroyed, refilled by searching the loaded objects
// (persistent ones included) for an active component of exactly that type.
//
//   static AudioManager* Instance() { return Lumiq::FindInstance(instance); }
//   static engine::Ref<AudioManager> instance;   // one per class

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Lumiq {

template <class T>
T* FindInstance(engine::Ref<T>& remembered, bool markPersistent = false) {
    if (T* known = remembered.Get()) return known;
    if (!engine::World::HasCurrent()) return nullptr;
    for (T* candidate : engine::World::Current().FindObjectsOfType<T>()) {
        if (typeid(*candidate) != typeid(T)) continue;  // exactly this type, not a derived one
        remembered = candidate;
        if (markPersistent) candidate->gameObject()->DontDestroyOnLoad();
        return candidate;
    }
    return nullptr;
}

}  // namespace Lumiq
