// SPDX-License-Identifier: MIT
#pragma once

// Base of the things a canvas draws (Image, Text). A graphic takes the layout of its object's
// RectTransform; its colour is multiplied by the CanvasGroup alphas above it (UI colours do not
// inherit anything else down the tree) and by a state tint that a button sets while pressed or
// disabled. A graphic with raycastTarget on is what the event system finds under the pointer.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Graphics.h"

namespace engine {

struct CanvasSpace;
struct UIElement;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // Set by a Button on its target graphic; multiplies the colour when drawn.
    Color stateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    // The colour drawn for an element: colour x state tint, alpha x the groups' alpha.
    Color DrawColor(const UIElement& element) const;

    // Submits this graphic's quads for the element it sits on.
    virtual void Draw(IGraphics& graphics, const CanvasSpace& space, const UIElement& element) = 0;
    // Gives back any texture held (the graphic is disabled, or the backend goes away).
    virtual void ReleaseTextures() {}

    void OnDisable() override { ReleaseTextures(); }

private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
