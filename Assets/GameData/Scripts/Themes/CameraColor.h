// SPDX-License-Identifier: MIT
#pragma once

// Colours the camera on its object (or else the main camera): its background takes the theme's
// background colour, all four channels. Unlike the other themed colours it also fades to the
// current theme each time it is enabled, so a camera switched back on catches up.
//
// Applied at once when created; while enabled, a theme change fades it over the theme's
// UpdateDelay (ThemedComponent). Pass the reverse flag to the constructor
// (AddComponent<CameraColor>(true)) so that the first colour already follows it.

#include "GameData/Scripts/Themes/ThemedComponent.h"
#include "engine/tween/Tween.h"

namespace Lumiq {

class CameraColor : public ThemedComponent {
public:
    CameraColor() = default;
    explicit CameraColor(bool isReverse) : IsReverse(isReverse) {}

    // Swaps the light and dark choice.
    bool IsReverse = false;

    // Listens to theme changes, and catches up with one missed while disabled.
    void OnEnable() override;

    // The theme-change handler: fades to the current theme's colour.
    void OnUpdateTheme() override;

protected:
    void ApplyTheme() override;

private:
    engine::Tween fade_;
};

}  // namespace Lumiq
