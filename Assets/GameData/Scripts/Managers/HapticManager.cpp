// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/HapticManager.h"

#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "engine/log/Log.h"
#include "platform/Haptics.h"

namespace Lumiq {

// Turns the game's kinds of feedback into calls on the platform haptics. Initialize copies the
// player's option into the platform's switch, and PlayHaptic then fires without checking it, so
// the option counts only after Initialize or ToggleHaptic has run. The class keeps no on/off state
// of its own.
HapticManager* HapticManager::Instance() { return FindInstance(instance); }

void HapticManager::Initialize() {
    engine::Log("Initialize Haptic Manager...");
    const OptionManager* options = OptionManager::Instance();
    // Without an option manager haptics count as on.
    ToggleHaptic(options == nullptr || options->IsHapticOn());
}

void HapticManager::ToggleHaptic(bool value) { platform::Haptics::SetEnabled(value); }

void HapticManager::StartHaptic() { ToggleHaptic(true); }

void HapticManager::StopHaptic() { ToggleHaptic(false); }

void HapticManager::PlayHaptic(HapticType type) {
    // The option is not read here: the package's switch stands for it.
    switch (type) {
        case HapticType::UIPOPUP: platform::Haptics::Success(); break;
        case HapticType::CLEAR: platform::Haptics::Failure(); break;
        case HapticType::MATCH: platform::Haptics::MediumImpact(); break;
    }
}

}  // namespace Lumiq
