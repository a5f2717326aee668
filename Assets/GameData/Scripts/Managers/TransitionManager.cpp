// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/TransitionManager.h"

#include <utility>

#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace Lumiq {

// Unlike the theme manager's lookup, this one passes `true`, which marks the found object to
// survive scene loads.
TransitionManager* TransitionManager::Instance() { return FindInstance(instance, true); }

void TransitionManager::Initialize() {
    engine::Log("Initialize TransitionManager...");
    // An overlay assigned beforehand is kept, and the children are searched only when none is set.
    // This has to run before the first Show or Hide, which do nothing while `overlay` is empty.
    if (!overlay) overlay = gameObject()->GetComponentInChildren<Overlay>();
    if (Overlay* o = overlay.Get()) o->Init();
}

void TransitionManager::Show(bool init, std::function<void()> callback) {
    if (Overlay* o = overlay.Get()) o->Show(init, std::move(callback));
}

void TransitionManager::Hide(bool init, std::function<void()> callback) {
    if (Overlay* o = overlay.Get()) o->Hide(init, std::move(callback));
}

}  // namespace Lumiq
