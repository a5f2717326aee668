// SPDX-License-Identifier: MIT
#pragma once

// Colours its UI image to the theme's contrast colour, keeping its own alpha: applied at once when
// created and faded on a theme change while enabled (ThemedColor).
// AddComponent<ImageClearColor>(true) reverses the choice.

#include "GameData/Scripts/Themes/ThemedColor.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class ImageClearColor : public ThemedColor<engine::Image, &ThemeManager::GetClearColor> {
public:
    using ThemedColor::ThemedColor;
};

}  // namespace Lumiq
