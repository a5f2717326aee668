// SPDX-License-Identifier: MIT
#pragma once

// The standard button. A press and a release over it (see EventSystem) calls onClick. While
// held it tints its target graphic with pressedColor. A button that is not interactable (its own
// flag, or a CanvasGroup above it) ignores pointers and shows its target dimmed with
// disabledColor; it still blocks touches to whatever lies below it.
//
// The target graphic is the Image on the button's object unless another one is set.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    Event<> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Its own flag and every enabled CanvasGroup from its object up to its canvas.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    Graphic* targetGraphic() const { return target_.Get(); }
    void SetTargetGraphic(Graphic* g);

    Color normalColor = Color::White();
    Color pressedColor = {0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor = {0.78f, 0.78f, 0.78f, 0.5f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

private:
    void ApplyTint();

    Ref<Graphic> target_;
    bool targetSet_ = false;
    bool interactable_ = true;
    bool pressed_ = false;
    bool armed_ = false;  // took a press while interactable; a click may follow
};

}  // namespace engine
