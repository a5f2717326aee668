// SPDX-License-Identifier: MIT
#pragma once

// Shows lightSpr or darkSpr on its sprite renderer, darkSpr exactly when the dark theme differs
// from isReverse; swapped at once on a theme change while enabled (ThemedSprite).

#include "GameData/Scripts/Themes/ThemedSprite.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

class SpriteImage : public ThemedSprite<engine::SpriteRenderer> {
public:
    using ThemedSprite::ThemedSprite;
};

}  // namespace Lumiq
