#pragma once

// Colours the camera on its object (or else the main camera): its background takes the theme's
// background colour, all four channels. Unlike the other themed colours it also fades to the
// current theme each time it is enabled, so a camera switched back on catches up.
//
// Applied at once when created; while enabled, a theme change fades it over the theme's
// UpdateDelay. Pass the reverse flag to the constructor (AddComponent<CameraColor>(true)) so that
// the first colour already follows it.

#include "GameData/Scripts/Managers/ThemeManager.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Lumiq {

class CameraColor : public engine::Component {
public:
    CameraColor() = default;
    explicit CameraColor(bool isReverse) : IsReverse(isReverse) {}

    // Swaps the light and dark choice.
    bool IsReverse = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The theme-change handler: fades to the current theme's colour.
    void OnUpdateTheme();

private:
    engine::Ref<ThemeManager> subscribedTo_;
    engine::Subscription subscription_;
    engine::Tween fade_;
};

}  // namespace Lumiq
