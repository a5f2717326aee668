// SPDX-License-Identifier: MIT
#pragma once

// An orthographic camera. Its transform's position is the centre of the view; orthographicSize
// is half the visible height in world units (the visible width follows the game area's aspect).
// Screen points are window pixels with the origin at the bottom left, as Input reports them,
// and take the pillar-box bars into account.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RenderSystem;

class Camera : public Component {
public:
    // The first enabled camera (in the creation order of their objects); null when there is none.
    static Camera* main();

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }

    // z: the result's z is the camera's z plus screen.z, and back.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

    // Window pixels per world unit for the current viewport.
    float PixelsPerUnit() const;
    // The same conversions for a given viewport (window pixels, bottom-left origin).
    Vector2 WorldToScreen(Vector2 world, const Rect& viewport) const;
    Vector2 ScreenToWorld(Vector2 screen, const Rect& viewport) const;
    float PixelsPerUnit(const Rect& viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5.0f;
    Color backgroundColor_ = Color::Hex(0x314D79);
    RenderSystem* system_ = nullptr;
    friend class RenderSystem;
};

}  // namespace engine
