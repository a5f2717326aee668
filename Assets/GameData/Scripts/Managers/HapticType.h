// SPDX-License-Identifier: MIT
#pragma once

namespace Lumiq {

// The three kinds of haptic feedback the game plays through HapticManager::PlayHaptic.
enum class HapticType {
    UIPOPUP = 0,  // success pattern: a dialog or popup, a match, a reward
    CLEAR = 1,    // failure pattern: a level shown, cleared or lost
    MATCH = 2,    // one medium impact: a tile taken into the tray
};

}  // namespace Lumiq
