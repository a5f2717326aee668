// SPDX-License-Identifier: MIT
#pragma once

// An on/off switch of the options popup: a ButtonBase whose background takes the theme's colour
// for its state, with a ToggleSwitch knob. A click does not flip it by itself: the screen that
// owns it binds onClick to a handler that changes the stored option and calls UpdateState.
//
// Theme colours:  light theme  on: DefaultDark   off: DefaultLight
//                 dark theme   on: DefaultLight  off: DefaultDark

#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class ThemeManager;
class ToggleSwitch;

class ToggleButton : public ButtonBase {
public:
    engine::Ref<ToggleSwitch> token;  // the knob (may be absent)
    engine::Ref<engine::Image> img;   // its own image, taken at Init
    engine::Color onColor = engine::Color::White();
    engine::Color offColor = engine::Color::White();

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value) { isOn_ = value; }

    void Init(bool value);
    void UpdateState(bool value, bool isInit);
    bool Toggle();  // returns the new state
    void UpdateColor(engine::Color color, bool isInit);
    void OnUpdateTheme();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool isOn_ = false;
    engine::Ref<ThemeManager> themeSource_;  // whose change event we listen to
    engine::Subscription themeSubscription_;
};

}  // namespace Lumiq
