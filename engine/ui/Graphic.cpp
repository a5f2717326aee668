// SPDX-License-Identifier: MIT
#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasTree.h"

namespace engine {

// The groups' fade reaches only the alpha, and only the alpha is clamped: a tint above 1 can leave
// rgb above 1.
Color Graphic::DrawColor(const UIElement& element) const {
    return {color_.r * stateTint_.r, color_.g * stateTint_.g, color_.b * stateTint_.b,
            Clamp01(color_.a * stateTint_.a * element.alpha)};
}

}  // namespace engine
