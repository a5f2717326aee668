// SPDX-License-Identifier: MIT
#pragma once

// The root of a UI tree. A canvas covers the whole game area: it is 1080 units wide and as tall
// as the viewport's aspect makes it (1920 on a 9:16 screen, more on taller phones), whatever the
// window's pixel size. Canvases draw after the world sprites, ordered by sortingOrder (equal
// orders by creation order), so a canvas with a high sortingOrder is an overlay on top of all.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasSpace.h"

namespace engine {

class RenderSystem;

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = CanvasSpace::kReferenceWidth;
    static constexpr float kReferenceHeight = CanvasSpace::kReferenceHeight;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // Canvas units: 1080 wide, 1920 or more high.
    Vector2 size() const;
    // Window pixels per canvas unit.
    float scaleFactor() const;

    // Canvas points (origin at the canvas's bottom left) to window pixels (bottom-left origin)
    // and back.
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvasPoint(Vector2 screen) const;
    // Through the main camera: where a world point appears on the canvas, and the world point
    // under a canvas point (at the camera's z plus `z`).
    Vector2 WorldToCanvasPoint(Vector3 world) const;
    Vector3 CanvasToWorldPoint(Vector2 canvasPoint, float z = 0.0f) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    int sortingOrder_ = 0;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
