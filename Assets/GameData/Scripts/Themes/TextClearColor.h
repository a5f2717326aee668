// SPDX-License-Identifier: MIT
#pragma once

// Colours its UI text to the theme's contrast colour, keeping its own alpha: applied at once when
// created and faded on a theme change while enabled (ThemedColor).
// AddComponent<TextClearColor>(true) reverses the choice.

#include "GameData/Scripts/Themes/ThemedColor.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class TextClearColor : public ThemedColor<engine::Text, &ThemeManager::GetClearColor> {
public:
    using ThemedColor::ThemedColor;
};

}  // namespace Lumiq
