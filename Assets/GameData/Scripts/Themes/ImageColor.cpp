/*
 * Gives the image on the same object the theme's background colour, set directly in Awake and
 * faded by the handler that OnEnable subscribes and OnDisable removes.
 */
#include "GameData/Scripts/Themes/ImageColor.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Lumiq {

void ImageColor::Awake() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::Image>();
    if (theme == nullptr || target == nullptr) return;
    target->SetColor(theme->GetDefaultColor(IsReverse).WithAlpha(target->color().a));
}

// Only subscribes and does not recolour, so a theme change raised while the component was disabled
// shows at the next change. Without a theme manager it stays unsubscribed until it is enabled
// again.
void ImageColor::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    engine::Ref<ImageColor> self(this);
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (ImageColor* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
}

void ImageColor::OnDisable() {
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

void ImageColor::OnUpdateTheme() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::Image>();
    if (theme == nullptr || target == nullptr) return;
    fade_.Kill();  // only this component's own fade: other fades of the same image go on
    // The alpha is read at this moment, so the fade aims at the image's present transparency, even
    // if another fade is changing it.
    const engine::Color colour = theme->GetDefaultColor(IsReverse).WithAlpha(target->color().a);
    fade_ = engine::tween::Recolor(target, colour, theme->UpdateDelay);
}

}  // namespace Lumiq
