// SPDX-License-Identifier: MIT
#pragma once

// Shows lightSpr or darkSpr on its UI image, darkSpr exactly when the dark theme differs from
// isReverse; swapped at once on a theme change while enabled (ThemedSprite).

#include "GameData/Scripts/Themes/ThemedSprite.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class ImageSprite : public ThemedSprite<engine::Image> {
public:
    using ThemedSprite::ThemedSprite;
};

}  // namespace Lumiq
