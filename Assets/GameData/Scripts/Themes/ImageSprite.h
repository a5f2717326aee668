#pragma once

// Shows lightSpr or darkSpr on its UI image: darkSpr exactly when the dark theme differs from
// isReverse. Set when created and swapped at once (no fade) on a theme change while enabled.
// A sprite left unset never clears the picture already shown.

#include <memory>
#include <utility>

#include "GameData/Scripts/Managers/ThemeManager.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

class ImageSprite : public engine::Component {
public:
    ImageSprite() = default;
    ImageSprite(std::shared_ptr<const engine::Sprite> light, std::shared_ptr<const engine::Sprite> dark,
                bool reverse = false)
        : lightSpr(std::move(light)), darkSpr(std::move(dark)), isReverse(reverse) {}

    std::shared_ptr<const engine::Sprite> lightSpr;
    std::shared_ptr<const engine::Sprite> darkSpr;
    // Swaps the light and dark choice.
    bool isReverse = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The theme-change handler: shows the sprite of the current theme.
    void OnUpdateTheme();
    // Applies the theme on request (after changing isReverse or the sprites).
    void UpdateTheme();

private:
    engine::Ref<ThemeManager> subscribedTo_;
    engine::Subscription subscription_;
};

}  // namespace Lumiq
