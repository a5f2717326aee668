/*
 * Gives the text on the same object the theme's contrast colour, set directly in Awake and faded
 * at each theme change heard while enabled, so that it stands out from the theme's background
 * colour.
 */
#include "GameData/Scripts/Themes/TextClearColor.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace Lumiq {

void TextClearColor::Awake() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::Text>();
    if (theme == nullptr || target == nullptr) return;
    target->SetColor(theme->GetClearColor(IsReverse).WithAlpha(target->color().a));
}

// The manager is stored along with the subscription because OnDisable needs both to undo it. The
// current colour is not touched here.
void TextClearColor::OnEnable() {
    ThemeManager* theme = ThemeManager::Instance();
    if (theme == nullptr) return;
    engine::Ref<TextClearColor> self(this);
    subscription_ = theme->OnUpdateTheme.Add([self] {
        if (TextClearColor* c = self.Get()) c->OnUpdateTheme();
    });
    subscribedTo_ = theme;
}

void TextClearColor::OnDisable() {
    if (ThemeManager* theme = subscribedTo_.Get()) theme->OnUpdateTheme.Remove(subscription_);
    subscribedTo_.Reset();
    subscription_ = {};
}

void TextClearColor::OnUpdateTheme() {
    const ThemeManager* theme = ThemeManager::Instance();
    auto* target = gameObject()->GetComponent<engine::Text>();
    if (theme == nullptr || target == nullptr) return;
    fade_.Kill();  // only this component's own fade: other fades of the same text go on
    // Only the colour channels come from the theme. A text at alpha 0.5 gets a target with alpha
    // 0.5, so a theme change does not make faint text opaque.
    const engine::Color colour = theme->GetClearColor(IsReverse).WithAlpha(target->color().a);
    fade_ = engine::tween::Recolor(target, colour, theme->UpdateDelay);
}

}  // namespace Lumiq
