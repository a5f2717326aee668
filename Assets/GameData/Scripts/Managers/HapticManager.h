// SPDX-License-Identifier: MIT
#pragma once

// Haptic feedback through the haptics package. The on/off state is the package's global switch,
// set from the haptics option at start-up and whenever the option changes.

#include "GameData/Scripts/Managers/HapticType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class HapticManager : public engine::Component {
public:
    static HapticManager* Instance();

    // Writes "Initialize Haptic Manager..." and applies the haptics option to the switch.
    void Initialize();
    void ToggleHaptic(bool value);
    void StartHaptic();  // ToggleHaptic(true)
    void StopHaptic();   // ToggleHaptic(false)
    // UIPOPUP: success pattern; CLEAR: failure pattern; MATCH: one medium impact.
    void PlayHaptic(HapticType type);

    static inline engine::Ref<HapticManager> instance;
};

}  // namespace Lumiq
