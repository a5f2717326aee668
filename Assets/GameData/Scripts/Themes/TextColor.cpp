/*
 * Tints the text on the same object with the theme's default colour while keeping the text's own
 * alpha. Awake sets the colour at once, and OnEnable subscribes to the theme's update event, whose
 * handler fades to the new colour. OnDisable ends that subscription through the manager remembered
 * in subscribedTo_.
 */
#include "GameData/Scripts/Themes/TextColor.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Lumiq {

void TextColor::Awake() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::Text>();
    if (theme == nullptr || target == nullptr) return;
    target->SetColor(theme->GetDefaultColor(IsReverse).WithAlpha(target->color().a));
}

void TextColor::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    // The listener holds a Ref rather than a bare this, so a call that finds the component gone
    // does nothing.
    engine::Ref<TextColor> self(this);
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (TextColor* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
}

void TextColor::OnDisable() {
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

void TextColor::OnUpdateTheme() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::Text>();
    if (theme == nullptr || target == nullptr) return;
    fade_.Kill();  // only this component's own fade: other fades of the same text go on
    // The alpha is read from the text as it is now, so one at 0.4 stays at 0.4 while its colour
    // changes.
    const engine::Color colour = theme->GetDefaultColor(IsReverse).WithAlpha(target->color().a);
    fade_ = engine::tween::Recolor(target, colour, theme->UpdateDelay);
}

void TextColor::UpdateTheme() { OnUpdateTheme(); }

}  // namespace Lumiq
