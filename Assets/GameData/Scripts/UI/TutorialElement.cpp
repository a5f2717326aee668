// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/TutorialElement.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
// Fades a tutorial page's text in or out by its alpha; Init comes first, because Show and Hide do
// nothing while no text is found.
constexpr float kPageFadeTime = 0.3f;
}

void TutorialElement::Init() { text = gameObject()->GetComponent<engine::Text>(); }

void TutorialElement::Show() {
    engine::Text* t = text.Get();
    if (t == nullptr) return;
    engine::tween::Kill(t);
    engine::tween::Fade(t, 1.0f, kPageFadeTime);
}

void TutorialElement::Hide(bool init) {
    engine::Text* t = text.Get();
    if (t == nullptr) return;
    engine::tween::Kill(t);
    // Keeps the text's present colour and changes the alpha alone.
    const engine::Color hidden = t->color().WithAlpha(0.0f);
    if (init) {
        t->SetColor(hidden);
    } else {
        engine::tween::Recolor(t, hidden, kPageFadeTime);
    }
}

}  // namespace Lumiq
