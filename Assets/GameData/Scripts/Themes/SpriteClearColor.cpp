/*
 * Gives the sprite renderer on the same object the theme's contrast colour, set directly in Awake
 * and faded over UpdateDelay at each theme change that arrives while the component is subscribed.
 */
#include "GameData/Scripts/Themes/SpriteClearColor.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

void SpriteClearColor::Awake() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (theme == nullptr || target == nullptr) return;
    target->SetColor(theme->GetClearColor(IsReverse).WithAlpha(target->color().a));
}

void SpriteClearColor::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    engine::Ref<SpriteClearColor> self(this);
    // The handler holds a Ref instead of `this` and checks it at each event, so it does nothing
    // once the reference no longer yields the component.
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (SpriteClearColor* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
}

void SpriteClearColor::OnDisable() {
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

void SpriteClearColor::OnUpdateTheme() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (theme == nullptr || target == nullptr) return;
    // The earlier fade has to end before the new one starts. If the theme is switched twice within
    // UpdateDelay, both would otherwise write the colour, each heading for a different theme.
    fade_.Kill();  // only this component's own fade: other fades of the same sprite go on
    const engine::Color colour = theme->GetClearColor(IsReverse).WithAlpha(target->color().a);
    fade_ = engine::tween::Recolor(target, colour, theme->UpdateDelay);
}

}  // namespace Lumiq
