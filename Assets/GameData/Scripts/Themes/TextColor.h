// SPDX-License-Identifier: MIT
#pragma once

// Colours its UI text to the theme's background colour, keeping its own alpha: applied at once
// when created and faded on a theme change while enabled (ThemedColor).
// AddComponent<TextColor>(true) reverses the choice.

#include "GameData/Scripts/Themes/ThemedColor.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class TextColor : public ThemedColor<engine::Text, &ThemeManager::GetDefaultColor> {
public:
    using ThemedColor::ThemedColor;

    // Applies the theme on request, the same way as a theme change (a fade).
    void UpdateTheme() { OnUpdateTheme(); }
};

}  // namespace Lumiq
