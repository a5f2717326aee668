/*
 * Gives the sprite renderer on the same object the theme's background colour, set directly in
 * Awake and faded when the theme manager raises OnUpdateTheme between OnEnable and OnDisable.
 */
#include "GameData/Scripts/Themes/SpriteColor.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

void SpriteColor::Awake() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (theme == nullptr || target == nullptr) return;
    // On the light theme GetDefaultColor(false) gives DefaultLight and GetDefaultColor(true) gives
    // DefaultDark. The alpha set on the renderer stays, so a half-transparent sprite remains so.
    target->SetColor(theme->GetDefaultColor(IsReverse).WithAlpha(target->color().a));
}

void SpriteColor::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    engine::Ref<SpriteColor> self(this);
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (SpriteColor* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
}

void SpriteColor::OnDisable() {
    // This ends the listening but leaves `fade_` alone: a fade already started is not killed here.
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

// The colour follows the dark-mode option as it stands during this call, so the option must be
// changed before the event is raised.
void SpriteColor::OnUpdateTheme() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (theme == nullptr || target == nullptr) return;
    fade_.Kill();  // only this component's own fade: other fades of the same sprite go on
    const engine::Color colour = theme->GetDefaultColor(IsReverse).WithAlpha(target->color().a);
    fade_ = engine::tween::Recolor(target, colour, theme->UpdateDelay);
}

}  // namespace Lumiq
