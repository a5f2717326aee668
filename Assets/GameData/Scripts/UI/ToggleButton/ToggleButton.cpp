// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/ToggleButton/ToggleButton.h"

#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "GameData/Scripts/UI/ToggleButton/ToggleSwitch.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
// Keeps a toggle's background and knob in step with one boolean. Init and Toggle both go through
// UpdateState, which moves the knob and then recolours the background, while a theme change picks
// the two colours again and fades to the one for the current state. Init has to run first, because
// it fetches the image that is coloured.
constexpr float kColorTime = 0.3f;
}

void ToggleButton::Init(bool value) {
    img = gameObject()->GetComponent<engine::Image>();
    // Picks the colours UpdateState needs below; the fade it starts is killed there by the instant
    // colour.
    OnUpdateTheme();
    if (ToggleSwitch* knob = token.Get()) knob->Init(value);
    isOn_ = value;
    UpdateState(value, true);
}

void ToggleButton::OnUpdateTheme() {
    if (ThemeManager* theme = ThemeManager::Instance()) {
        OptionManager* options = OptionManager::Instance();
        const bool dark = options != nullptr && options->IsDarkModeOn();
        onColor = dark ? theme->DefaultLight : theme->DefaultDark;
        offColor = dark ? theme->DefaultDark : theme->DefaultLight;
    }
    UpdateColor(isOn_ ? onColor : offColor, false);
}

void ToggleButton::UpdateState(bool value, bool isInit) {
    isOn_ = value;
    if (ToggleSwitch* knob = token.Get()) knob->UpdateState(value, isInit);
    UpdateColor(value ? onColor : offColor, isInit);
}

void ToggleButton::UpdateColor(engine::Color color, bool isInit) {
    engine::Image* image = img.Get();
    if (image == nullptr) return;
    // A fade still running would go on overwriting the new colour.
    engine::tween::Kill(image);
    if (isInit) {
        image->SetColor(color);
    } else {
        engine::tween::Recolor(image, color, kColorTime);
    }
}

bool ToggleButton::Toggle() {
    UpdateState(!isOn_, false);
    return isOn_;
}

void ToggleButton::OnEnable() {
    ButtonBase::OnEnable();
    ThemeManager* theme = ThemeManager::Instance();
    // An existing subscription is kept, so enabling twice does not listen twice.
    if (theme == nullptr || !themeSubscription_.IsNull()) return;
    themeSource_ = theme;
    themeSubscription_ = theme->OnUpdateTheme.Add([this] { OnUpdateTheme(); });
}

void ToggleButton::OnDisable() {
    // Removes from the manager that was subscribed to, which Instance() might no longer return.
    if (ThemeManager* theme = themeSource_.Get(); theme != nullptr && !themeSubscription_.IsNull())
        theme->OnUpdateTheme.Remove(themeSubscription_);
    themeSubscription_ = {};
    themeSource_.Reset();
    ButtonBase::OnDisable();
}

}  // namespace Lumiq
