// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Banner/BannerText.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

void BannerText::Initialize() { content = gameObject()->GetComponent<engine::Text>(); }

void BannerText::Show() {
    engine::Text* text = content.Get();
    if (text == nullptr) return;
    // Stops a running fade, such as a Hide not yet finished, so that it cannot work against this
    // one.
    engine::tween::Kill(text);
    engine::tween::Fade(text, 1.0f, kFadeSeconds);
}

void BannerText::Hide(bool init, std::function<void()> doneCallback) {
    engine::Text* text = content.Get();
    // Without a text doneCallback is not run either.
    if (text == nullptr) return;
    engine::tween::Kill(text);
    // With init the text is transparent and doneCallback has run before Hide returns; otherwise
    // doneCallback is attached to the fade and runs when that ends.
    if (init) {
        engine::Color c = text->color();
        c.a = 0.0f;
        text->SetColor(c);
        if (doneCallback) doneCallback();
        return;
    }
    engine::Tween fade = engine::tween::Fade(text, 0.0f, kFadeSeconds);
    if (doneCallback) fade.OnComplete(std::move(doneCallback));
}

void BannerText::UpdateContent(std::string value) {
    if (content.Get() == nullptr) return;
    // The new text goes in once the old one has faded out, then fades in itself.
    Hide(false, [self = engine::Ref<BannerText>(this), value = std::move(value)]() mutable {
        // The fade takes time, so both the component and its text are checked again before use.
        BannerText* me = self.Get();
        if (me == nullptr) return;
        engine::Text* text = me->content.Get();
        if (text == nullptr) return;
        // The lambda is mutable so that the stored string can be moved out; it is therefore good
        // for one call only.
        text->SetText(std::move(value));
        me->Show();
    });
}

}  // namespace Lumiq
