// SPDX-License-Identifier: MIT
#pragma once

// Colours its UI image to the theme's background colour, keeping its own alpha: applied at once
// when created and faded on a theme change while enabled (ThemedColor).
// AddComponent<ImageColor>(true) reverses the choice.

#include "GameData/Scripts/Themes/ThemedColor.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class ImageColor : public ThemedColor<engine::Image, &ThemeManager::GetDefaultColor> {
public:
    using ThemedColor::ThemedColor;
};

}  // namespace Lumiq
