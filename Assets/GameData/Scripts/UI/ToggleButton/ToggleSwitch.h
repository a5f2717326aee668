// SPDX-License-Identifier: MIT
#pragma once

// The knob of a ToggleButton: slides half its own width left (off) or right (on) of its designed
// position and takes the theme's contrast colour for its state.
//
// Theme colours:  light theme  on: DefaultLight  off: DefaultDark
//                 dark theme   on: DefaultDark   off: DefaultLight

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

class ThemeManager;

class ToggleSwitch : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rect;  // taken at Init
    engine::Ref<engine::Image> img;           // taken at Init
    engine::Vector2 offPosition{};
    engine::Vector2 onPosition{};
    engine::Color onColor = engine::Color::White();
    engine::Color offColor = engine::Color::White();
    bool isOn = false;

    void Init(bool state);
    void UpdateState(bool value, bool isInit);
    void TurnOn(bool isInit);
    void TurnOff(bool isInit);
    void UpdatePosition(engine::Vector2 pos, bool isInit);
    void UpdateColor(bool ison, bool isInit);
    void OnUpdateTheme();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<ThemeManager> themeSource_;  // whose change event we listen to
    engine::Subscription themeSubscription_;
    bool centreTaken_ = false;  // the designed centre is measured once, before the knob first moves
    engine::Vector2 centre_{};
};

}  // namespace Lumiq
