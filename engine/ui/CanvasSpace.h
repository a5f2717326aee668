// SPDX-License-Identifier: MIT
#pragma once

// How canvas units map to the window. Every canvas is 1080 units wide and as tall as the game
// viewport's aspect makes it (1920 or more on tall phones); one canvas unit is `scale` window
// pixels. Canvas points have their origin at the bottom left of the game area.

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Graphics.h"

namespace engine {

struct CanvasSpace {
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    Rect viewport;          // the game area, window pixels, bottom-left origin
    float scale = 0.5f;     // window pixels per canvas unit
    int outputHeight = 960; // the window's height in pixels (to flip into top-left output space)

    static CanvasSpace ForViewport(const Rect& viewport, int outputHeight);
    // The current world's game area.
    static CanvasSpace Current();

    // The canvas: 1080 units wide, as tall as the viewport allows.
    Vector2 CanvasSize() const;
    Rect CanvasRect() const { const Vector2 s = CanvasSize(); return {0.0f, 0.0f, s.x, s.y}; }

    Vector2 CanvasToScreen(Vector2 canvas) const {
        return {viewport.x + canvas.x * scale, viewport.y + canvas.y * scale};
    }
    Vector2 ScreenToCanvas(Vector2 screen) const {
        if (scale <= 0.0f) return {};
        return {(screen.x - viewport.x) / scale, (screen.y - viewport.y) / scale};
    }

    // The quad that shows `local` (a rectangle in an element's layout frame) mapped by `matrix`
    // (the element's frame to canvas units), in output pixels.
    Quad MakeQuad(const Affine2D& matrix, const Rect& local, TextureId texture, Color tint) const;
    // The size in output pixels at which `local` is drawn under `matrix`.
    Vector2 PixelSize(const Affine2D& matrix, const Rect& local) const {
        return {local.w * matrix.ScaleX() * scale, local.h * matrix.ScaleY() * scale};
    }
};

}  // namespace engine
