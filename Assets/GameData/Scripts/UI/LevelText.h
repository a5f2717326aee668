// SPDX-License-Identifier: MIT
#pragma once

// "Level 12" in the player's language: the phrase "Label_LevelNumber" with its "[0]" marker
// replaced by the level number (the number alone when the phrase has no marker or is missing).

#include <string>

#include "platform/Localization.h"

namespace Lumiq {

inline std::string LevelText(int level) {
    std::string text = platform::Localization::Get("Label_LevelNumber");
    const std::string number = std::to_string(level);
    const std::size_t marker = text.find("[0]");
    if (marker == std::string::npos) return number;
    return text.replace(marker, 3, number);
}

}  // namespace Lumiq
