// SPDX-License-Identifier: MIT
#pragma once

// A themed colour: the Target on the same object (UI image, UI text or sprite renderer) takes the
// theme colour that Choice picks (ThemeManager::GetDefaultColor or GetClearColor), keeping the
// target's own alpha. Applied at once when created; while enabled, a theme change fades it over
// the theme's UpdateDelay, or switches it at once on a screen whose backdrop is shown (a dialog
// or popup on screen changes as one piece, see Overlay). Pass the reverse flag to the constructor (AddComponent<ImageColor>(true))
// so that the first colour already follows it. An object without the target has nothing to colour.

#include "GameData/Scripts/Managers/ThemeManager.h"
#include "GameData/Scripts/Themes/ThemedComponent.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

template <class Target, engine::Color (ThemeManager::*Choice)(bool) const>
class ThemedColor : public ThemedComponent {
public:
    ThemedColor() = default;
    explicit ThemedColor(bool isReverse) : IsReverse(isReverse) {}

    // Swaps the light and dark choice.
    bool IsReverse = false;

    // Fades to the current theme's colour.
    void OnUpdateTheme() override {
        const ThemeManager* theme = ThemeManager::Instance();
        Target* target = gameObject()->template GetComponent<Target>();
        if (theme == nullptr || target == nullptr) return;
        fade_.Kill();  // only this component's own fade: other fades of the same target go on
        const float seconds = Overlay::IsShownOver(*gameObject()) ? 0.0f : theme->UpdateDelay;
        fade_ = engine::tween::Recolor(target, ColourFor(*theme, *target), seconds);
    }

protected:
    void ApplyTheme() override {
        const ThemeManager* theme = ThemeManager::Instance();
        Target* target = gameObject()->template GetComponent<Target>();
        if (theme == nullptr || target == nullptr) return;
        target->SetColor(ColourFor(*theme, *target));
    }

private:
    engine::Color ColourFor(const ThemeManager& theme, const Target& target) const {
        return (theme.*Choice)(IsReverse).WithAlpha(target.color().a);
    }

    engine::Tween fade_;
};

}  // namespace Lumiq
