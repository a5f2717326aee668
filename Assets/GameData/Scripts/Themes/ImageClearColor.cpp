/*
 * Gives the image on the same object the theme's contrast colour, set directly in Awake and faded
 * at each theme change heard between OnEnable and OnDisable, with the image's own alpha carried
 * over each time.
 */
#include "GameData/Scripts/Themes/ImageClearColor.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Lumiq {

void ImageClearColor::Awake() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::Image>();
    if (theme == nullptr || target == nullptr) return;
    // On the light theme GetClearColor(false) gives ClearDrak and GetClearColor(true) gives
    // ClearLight; the dark theme swaps the two.
    target->SetColor(theme->GetClearColor(IsReverse).WithAlpha(target->color().a));
}

void ImageClearColor::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    engine::Ref<ImageClearColor> self(this);
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (ImageClearColor* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
}

void ImageClearColor::OnDisable() {
    // Removal goes through the manager remembered in OnEnable, not a new Instance() lookup, so the
    // subscription is taken off the same event it was added to.
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

void ImageClearColor::OnUpdateTheme() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::Image>();
    if (theme == nullptr || target == nullptr) return;
    fade_.Kill();  // only this component's own fade: other fades of the same image go on
    const engine::Color colour = theme->GetClearColor(IsReverse).WithAlpha(target->color().a);
    fade_ = engine::tween::Recolor(target, colour, theme->UpdateDelay);
}

}  // namespace Lumiq
