// SPDX-License-Identifier: MIT
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Maps between world units and window pixels with one scale for both axes, anchored where the
// transform's position meets the viewport's centre; the transform's rotation plays no part. The
// render system lists the camera from OnEnable to OnDisable, and main() picks from that list.
Camera* Camera::main() {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().render().MainCamera();
}

void Camera::OnEnable() {
    system_ = &World::Current().render();
    system_->Register(this);
}

void Camera::OnDisable() {
    // The render system's destructor nulls system_, so a camera that outlives it skips the call.
    if (system_) system_->Unregister(this);
    system_ = nullptr;
}

float Camera::PixelsPerUnit(const Rect& viewport) const {
    if (orthographicSize_ <= 0.0f) return 0.0f;
    // A size of 5 in a viewport 1000 pixels high gives 100.
    return viewport.h / (2.0f * orthographicSize_);
}

float Camera::PixelsPerUnit() const { return PixelsPerUnit(World::Current().render().Viewport()); }

Vector2 Camera::WorldToScreen(Vector2 world, const Rect& viewport) const {
    const float ppu = PixelsPerUnit(viewport);
    const Vector2 centre = transform()->position().xy();
    return {viewport.x + viewport.w * 0.5f + (world.x - centre.x) * ppu,
            viewport.y + viewport.h * 0.5f + (world.y - centre.y) * ppu};
}

Vector2 Camera::ScreenToWorld(Vector2 screen, const Rect& viewport) const {
    const float ppu = PixelsPerUnit(viewport);
    const Vector2 centre = transform()->position().xy();
    // A zero scale would divide into infinities or NaN, so every screen point maps to the camera's
    // centre.
    if (ppu <= 0.0f) return centre;
    return {centre.x + (screen.x - (viewport.x + viewport.w * 0.5f)) / ppu,
            centre.y + (screen.y - (viewport.y + viewport.h * 0.5f)) / ppu};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 p = ScreenToWorld(screen.xy(), World::Current().render().Viewport());
    return {p.x, p.y, transform()->position().z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 p = WorldToScreen(world.xy(), World::Current().render().Viewport());
    return {p.x, p.y, world.z - transform()->position().z};
}

}  // namespace engine
