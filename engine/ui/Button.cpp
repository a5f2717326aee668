// SPDX-License-Identifier: MIT
#include "engine/ui/Button.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Image.h"

namespace engine {

// Turns pointer events into a tint and a click. A press sets armed_ and pressed_; the release
// clears only pressed_, because the click event comes after it and still needs armed_. ApplyTint
// derives the colour afresh from the current state, so each state change simply ends by calling
// it.
void Button::Awake() {
    if (!targetSet_) target_ = gameObject()->GetComponent<Image>();
    ApplyTint();
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
    // Drops a press in progress, so a click that arrives after the button is enabled again is
    // ignored.
    pressed_ = armed_ = false;
    if (Graphic* g = target_.Get()) g->SetStateTint(Color::White());
}

void Button::Update() { ApplyTint(); }  // follows CanvasGroup changes above it

void Button::SetInteractable(bool v) {
    interactable_ = v;
    if (!v) pressed_ = armed_ = false;
    ApplyTint();
}

void Button::SetTargetGraphic(Graphic* g) {
    // The old graphic goes back to white here because ApplyTint will only write to the new one
    // from now on.
    if (Graphic* old = target_.Get(); old && old != g) old->SetStateTint(Color::White());
    target_ = g;
    // Set even when g is null, so Awake keeps that choice and doesn't look for an Image.
    targetSet_ = true;
    ApplyTint();
}

bool Button::IsInteractable() const {
    if (!interactable_) return false;
    for (Transform* t = gameObject()->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (group && group->IsAlive() && group->enabled() && !group->interactable()) return false;
        }
        // The canvas root's own groups have been checked by now; groups above it don't count.
        if (CanvasTree::IsCanvasRoot(t->gameObject())) break;
    }
    return true;
}

void Button::ApplyTint() {
    Graphic* g = target_.Get();
    if (!g) return;
    if (!IsInteractable()) {
        g->SetStateTint(disabledColor);
    } else {
        g->SetStateTint(pressed_ ? pressedColor : normalColor);
    }
}

void Button::OnPointerDown(const PointerEventData& /*event*/) {
    armed_ = IsInteractable();
    if (!armed_) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& /*event*/) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& /*event*/) {
    // Only a press that the button took while interactable can end in a click.
    const bool armed = std::exchange(armed_, false);
    if (!armed || !IsInteractable()) return;
    onClick();  // a listener may destroy the button: nothing of it is touched afterwards
}

}  // namespace engine
