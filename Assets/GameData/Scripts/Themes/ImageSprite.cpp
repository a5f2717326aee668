/*
 * Picks one of two sprites for the image on the same object, in Awake and again at each theme
 * change heard while enabled; the swap has no fade, so no tween is kept.
 */
#include "GameData/Scripts/Themes/ImageSprite.h"

#include "GameData/Scripts/Managers/OptionManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Lumiq {

void ImageSprite::Awake() { UpdateTheme(); }

void ImageSprite::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    engine::Ref<ImageSprite> self(this);
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (ImageSprite* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
}

void ImageSprite::OnDisable() {
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

void ImageSprite::OnUpdateTheme() { UpdateTheme(); }

void ImageSprite::UpdateTheme() {
    auto* target = gameObject()->GetComponent<engine::Image>();
    if (target == nullptr) return;
    const OptionManager* options = OptionManager::Instance();
    const bool dark = options != nullptr && options->IsDarkModeOn();
    // Dark theme with isReverse false gives darkSpr, and with isReverse true lightSpr; on the
    // light theme it is the other way round. Without an option manager the theme counts as light.
    const auto& chosen = dark != isReverse ? darkSpr : lightSpr;
    // An unset sprite leaves the image showing what it had.
    if (chosen) target->SetSprite(chosen);
}

}  // namespace Lumiq
