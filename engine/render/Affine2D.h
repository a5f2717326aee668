// SPDX-License-Identifier: MIT
#pragma once

// A 2D affine map (x, y) -> (a x + c y + tx, b x + d y + ty). The UI composes one per element from
// its pivot, rotation and scale, so that a scaled or rotated panel draws and takes touches alike.

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine2D Rotation(float degreesCounterClockwise) {
        const float r = degreesCounterClockwise * kPi / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Rotation and scale about `pivot`: what a Transform's local rotation and scale do to a UI
    // element around its pivot point.
    static Affine2D AboutPivot(Vector2 pivot, float degreesCounterClockwise, float sx, float sy) {
        if (degreesCounterClockwise == 0.0f && sx == 1.0f && sy == 1.0f) return Identity();
        return Translation(pivot) * Rotation(degreesCounterClockwise) * Scale(sx, sy) * Translation(-pivot);
    }

    constexpr bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // (this * o)(p) = this(o(p)).
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b,           b * o.a + d * o.b,
                a * o.c + c * o.d,           b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx,    b * o.tx + d * o.ty + ty};
    }

    // False when the map collapses the plane (a scale of zero); `out` is then left alone.
    bool Inverse(Affine2D& out) const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return false;
        const float inv = 1.0f / det;
        out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }

    // How much the map stretches the x and y axes, and the angle of the x axis (degrees,
    // counter-clockwise). Enough to draw a quad; a skew (rotation under an uneven scale) is lost.
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    float RotationDegrees() const { return (b == 0.0f && a >= 0.0f) ? 0.0f : std::atan2(b, a) * 180.0f / kPi; }
};

}  // namespace engine
