// SPDX-License-Identifier: MIT
#include "engine/ui/CanvasSpace.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Derives the canvas mapping from the game area and places canvas rectangles in output pixels. A
// viewport 540 pixels wide gives a scale of 540 / 1080 = 0.5; an empty width gives 0, which
// ScreenToCanvas checks before dividing.
CanvasSpace CanvasSpace::ForViewport(const Rect& viewport, int outputHeight) {
    CanvasSpace s;
    s.viewport = viewport;
    s.outputHeight = outputHeight;
    s.scale = viewport.w > 0.0f ? viewport.w / kReferenceWidth : 0.0f;
    return s;
}

CanvasSpace CanvasSpace::Current() {
    const RenderSystem& render = World::Current().render();
    return ForViewport(render.Viewport(), render.OutputHeight());
}

Vector2 CanvasSpace::CanvasSize() const {
    // Avoids a division by zero; otherwise a 540 by 1200 viewport gives a height of 1080 * 1200 /
    // 540 = 2400.
    if (viewport.w <= 0.0f || viewport.h <= 0.0f) return {kReferenceWidth, kReferenceHeight};
    return {kReferenceWidth, kReferenceWidth * viewport.h / viewport.w};
}

Quad CanvasSpace::MakeQuad(const Affine2D& matrix, const Rect& local, TextureId texture, Color tint) const {
    const Vector2 centre = CanvasToScreen(matrix.Apply(local.Center()));
    const Vector2 size = PixelSize(matrix, local);
    Quad q;
    q.texture = texture;
    // Flips y to a top-left origin: with outputHeight 960, a centre at y 900 and a height of 100,
    // the top edge is 960 - 900 - 50 = 10.
    q.dst = {centre.x - size.x * 0.5f, static_cast<float>(outputHeight) - centre.y - size.y * 0.5f, size.x, size.y};
    q.rotation = -matrix.RotationDegrees();  // counter-clockwise in canvas space is clockwise on screen
    q.tint = tint;
    return q;
}

}  // namespace engine
