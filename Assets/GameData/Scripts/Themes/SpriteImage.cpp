/*
 * Picks one of two sprites for the sprite renderer on the same object, in Awake and at each theme
 * change heard while enabled, replacing the picture in one step.
 */
#include "GameData/Scripts/Themes/SpriteImage.h"

#include "GameData/Scripts/Managers/OptionManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

void SpriteImage::Awake() { UpdateTheme(); }

void SpriteImage::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    engine::Ref<SpriteImage> self(this);
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (SpriteImage* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
}

void SpriteImage::OnDisable() {
    // Both fields are cleared after the removal, so a second call finds no manager and removes
    // nothing.
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

void SpriteImage::OnUpdateTheme() { UpdateTheme(); }

// Reads the dark-mode option directly, so the first choice in Awake works even without a theme
// manager; only later changes need its event. With isReverse true and the light theme, `true !=
// false` selects darkSpr.
void SpriteImage::UpdateTheme() {
    auto* target = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (target == nullptr) return;
    const OptionManager* options = OptionManager::Instance();
    const bool dark = options != nullptr && options->IsDarkModeOn();
    const auto& chosen = dark != isReverse ? darkSpr : lightSpr;
    if (chosen) target->SetSprite(chosen);
}

}  // namespace Lumiq
