// SPDX-License-Identifier: MIT
#pragma once

// Colours its sprite renderer to the theme's background colour, keeping its own alpha: applied at
// once when created and faded on a theme change while enabled (ThemedColor).
// AddComponent<SpriteColor>(true) reverses the choice.

#include "GameData/Scripts/Themes/ThemedColor.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

class SpriteColor : public ThemedColor<engine::SpriteRenderer, &ThemeManager::GetDefaultColor> {
public:
    using ThemedColor::ThemedColor;
};

}  // namespace Lumiq
