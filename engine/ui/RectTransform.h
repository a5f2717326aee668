// SPDX-License-Identifier: MIT
#pragma once

// The layout of a UI element inside its parent's rect, in canvas units:
//   size           = (anchorMax - anchorMin) * parent size + sizeDelta
//   anchor point   = parent min + lerp(anchorMin, anchorMax, pivot) * parent size
//   pivot position = anchor point + anchoredPosition
//   rect min       = pivot position - pivot * size
// so anchors at one point give a fixed-size element placed relative to that point, and anchors
// apart stretch it with the parent (sizeDelta then grows or shrinks it).
//
// The object's Transform adds its local rotation and scale about the pivot when the element is
// drawn and hit-tested (a scale tween pops a panel); its position is not used by the UI.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    void SetAnchors(Vector2 min, Vector2 max) { anchorMin_ = min; anchorMax_ = max; }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    // Anchors at 0 and 1 with no size delta or offset: the element fills its parent.
    void Stretch();

    // This element's rect for a parent rect (both in the same frame).
    Rect Layout(const Rect& parentRect) const;
    // The rect relative to the pivot (x, y = -pivot * size), as layout code expects.
    Rect rect() const;
    Vector2 size() const { const Rect r = CanvasRect(); return {r.w, r.h}; }

    // The layout rect in canvas units (origin at the canvas's bottom left). Transform rotation
    // and scale are not applied: this is where the layout puts the element.
    Rect CanvasRect() const;
    // The pivot's place in canvas units, and moving the element so that its pivot lands on a
    // canvas point (by changing anchoredPosition).
    Vector2 CanvasPosition() const;
    void SetCanvasPosition(Vector2 canvasPoint);
    // The pivot as a world point through the main camera, and back: lets a world object fly to
    // a UI element or a UI element follow a world object.
    Vector3 WorldPosition() const;
    void SetWorldPosition(Vector3 world);

    // Whether a screen point (window pixels, bottom-left origin) lies on the element as drawn,
    // rotation and scale included.
    bool ContainsScreenPoint(Vector2 screen) const;

    // The canvas this element is drawn on (the nearest enabled Canvas at or above it).
    Canvas* canvas() const;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
