// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/ToggleButton/ToggleSwitch.h"

#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
// Slides a knob between two stops and recolours it to match an on/off state. Init fetches the
// components and works out the stops but does not move the knob, so an UpdateState call has to
// follow it. UpdateState hands over to TurnOn or TurnOff, and each sets position and colour, at
// once or over a tween.
constexpr float kMoveTime = 0.3f;
constexpr float kColorTime = 0.3f;
}  // namespace

void ToggleSwitch::Init(bool state) {
    isOn = state;
    img = gameObject()->GetComponent<engine::Image>();
    // Needs img from the line above, since UpdateColor returns early without an image.
    OnUpdateTheme();
    rect = gameObject()->GetComponent<engine::RectTransform>();
    if (engine::RectTransform* r = rect.Get()) {
        // The knob's designed centre: measured before it first moves, so that setting the knob up
        // again does not shift its two stops.
        if (!centreTaken_) {
            centre_ = r->anchoredPosition();
            centreTaken_ = true;
        }
        // With a centre at x = 100 and a width of 40, half is 20, so off rests at 80 and on at
        // 120.
        const float half = 0.5f * r->rect().w;
        offPosition = {centre_.x - half, centre_.y};
        onPosition = {centre_.x + half, centre_.y};
    }
}

void ToggleSwitch::OnUpdateTheme() {
    if (ThemeManager* theme = ThemeManager::Instance()) {
        OptionManager* options = OptionManager::Instance();
        const bool dark = options != nullptr && options->IsDarkModeOn();
        onColor = dark ? theme->DefaultDark : theme->DefaultLight;
        offColor = dark ? theme->DefaultLight : theme->DefaultDark;
    }
    UpdateColor(isOn, false);
}

void ToggleSwitch::UpdateState(bool value, bool isInit) {
    isOn = value;
    if (value) {
        TurnOn(isInit);
    } else {
        TurnOff(isInit);
    }
}

void ToggleSwitch::TurnOn(bool isInit) {
    UpdatePosition(onPosition, isInit);
    UpdateColor(true, isInit);
}

void ToggleSwitch::TurnOff(bool isInit) {
    UpdatePosition(offPosition, isInit);
    UpdateColor(false, isInit);
}

void ToggleSwitch::UpdatePosition(engine::Vector2 pos, bool isInit) {
    engine::RectTransform* r = rect.Get();
    if (r == nullptr) return;
    // Stops a slide in progress, so a quick second click starts from where the knob is now.
    engine::tween::Kill(r);
    if (isInit) {
        r->SetAnchoredPosition(pos);
    } else {
        engine::tween::AnchorMove(r, pos, kMoveTime).SetEase(engine::Ease::OutBack);
    }
}

// Takes the state, not a colour, so onColor and offColor must be up to date before the call.
void ToggleSwitch::UpdateColor(bool ison, bool isInit) {
    engine::Image* image = img.Get();
    if (image == nullptr) return;
    const engine::Color color = ison ? onColor : offColor;
    engine::tween::Kill(image);
    if (isInit) {
        image->SetColor(color);
    } else {
        engine::tween::Recolor(image, color, kColorTime);
    }
}

void ToggleSwitch::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr || !themeSubscription_.IsNull()) return;
    themeSource_ = theme;
    themeSubscription_ = theme->OnUpdateTheme.Add([this] { OnUpdateTheme(); });
}

void ToggleSwitch::OnDisable() {
    // The subscription belongs to the stored source, so it is removed there and not from the
    // current Instance().
    if (ThemeManager* theme = themeSource_.Get(); theme != nullptr && !themeSubscription_.IsNull())
        theme->OnUpdateTheme.Remove(themeSubscription_);
    themeSubscription_ = {};
    themeSource_.Reset();
}

}  // namespace Lumiq
