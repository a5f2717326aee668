// SPDX-License-Identifier: MIT
#pragma once

// A themed picture: the Target on the same object (UI image or sprite renderer) shows lightSpr or
// darkSpr, darkSpr exactly when the dark theme differs from isReverse. Set when created and
// swapped at once (no fade) on a theme change while enabled. A sprite left unset never clears the
// picture already shown.

#include <memory>
#include <utility>

#include "GameData/Scripts/Themes/ThemedComponent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

template <class Target>
class ThemedSprite : public ThemedComponent {
public:
    ThemedSprite() = default;
    ThemedSprite(std::shared_ptr<const engine::Sprite> light, std::shared_ptr<const engine::Sprite> dark,
                 bool reverse = false)
        : lightSpr(std::move(light)), darkSpr(std::move(dark)), isReverse(reverse) {}

    std::shared_ptr<const engine::Sprite> lightSpr;
    std::shared_ptr<const engine::Sprite> darkSpr;
    // Swaps the light and dark choice.
    bool isReverse = false;

    // Shows the sprite of the current theme.
    void OnUpdateTheme() override { UpdateTheme(); }

    // Applies the theme on request (after changing isReverse or the sprites).
    void UpdateTheme() {
        Target* target = gameObject()->template GetComponent<Target>();
        if (target == nullptr) return;
        const auto& chosen = IsDarkTheme() != isReverse ? darkSpr : lightSpr;
        if (chosen) target->SetSprite(chosen);
    }

protected:
    void ApplyTheme() override { UpdateTheme(); }
};

}  // namespace Lumiq
