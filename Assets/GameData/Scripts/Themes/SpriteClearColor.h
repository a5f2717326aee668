// SPDX-License-Identifier: MIT
#pragma once

// Colours its sprite renderer to the theme's contrast colour, keeping its own alpha: applied at
// once when created and faded on a theme change while enabled (ThemedColor).
// AddComponent<SpriteClearColor>(true) reverses the choice.

#include "GameData/Scripts/Themes/ThemedColor.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

class SpriteClearColor : public ThemedColor<engine::SpriteRenderer, &ThemeManager::GetClearColor> {
public:
    using ThemedColor::ThemedColor;
};

}  // namespace Lumiq
