// SPDX-License-Identifier: MIT
#include "engine/ui/Canvas.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Connects a canvas to the render system while it is enabled and converts points between canvas,
// window and world. The conversions use none of this canvas's own state: each asks for the current
// CanvasSpace, so canvases share one mapping.
void Canvas::SetSortingOrder(int order) {
    if (order == sortingOrder_) return;
    sortingOrder_ = order;
    if (system_) system_->SortingChanged();
}

Vector2 Canvas::size() const { return CanvasSpace::Current().CanvasSize(); }

float Canvas::scaleFactor() const { return CanvasSpace::Current().scale; }

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const {
    return CanvasSpace::Current().CanvasToScreen(canvasPoint);
}

Vector2 Canvas::ScreenToCanvasPoint(Vector2 screen) const { return CanvasSpace::Current().ScreenToCanvas(screen); }

Vector2 Canvas::WorldToCanvasPoint(Vector3 world) const {
    // Without a main camera the result is a default Vector2, which looks like an ordinary point to
    // the caller.
    const Camera* camera = Camera::main();
    if (!camera) return {};
    return ScreenToCanvasPoint(camera->WorldToScreenPoint(world).xy());
}

Vector3 Canvas::CanvasToWorldPoint(Vector2 canvasPoint, float z) const {
    const Camera* camera = Camera::main();
    const Vector2 screen = CanvasToScreenPoint(canvasPoint);
    // Without a camera the window pixels themselves are returned as x and y.
    if (!camera) return {screen.x, screen.y, z};
    return camera->ScreenToWorldPoint({screen.x, screen.y, z});
}

void Canvas::OnEnable() {
    system_ = &World::Current().render();
    system_->Register(this);
}

void Canvas::OnDisable() {
    // Uses the pointer kept by OnEnable, so the canvas leaves the same system it joined; null
    // afterwards marks it as unregistered.
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

}  // namespace engine
