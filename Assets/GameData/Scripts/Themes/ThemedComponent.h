// SPDX-License-Identifier: MIT
#pragma once

// The life cycle every themed component shares: it shows the current theme at once when it is
// created, and listens to ThemeManager::OnUpdateTheme while it is enabled. One that is disabled
// while the theme changes keeps what it showed (CameraColor catches up when enabled again);
// one enabled while no theme manager exists does not follow later changes.

#include "GameData/Scripts/Managers/ThemeManager.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Lumiq {

class ThemedComponent : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The theme-change handler.
    virtual void OnUpdateTheme() = 0;

protected:
    ThemedComponent() = default;

    // Shows the current theme at once, without a fade.
    virtual void ApplyTheme() = 0;
    // The dark theme is on (without an option manager the game shows the light one).
    static bool IsDarkTheme();

private:
    engine::Ref<ThemeManager> subscribedTo_;
    engine::Subscription subscription_;
};

}  // namespace Lumiq
