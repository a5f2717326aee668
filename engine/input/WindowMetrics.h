// SPDX-License-Identifier: MIT
#pragma once

// The two sizes of a window: in points, the unit the window system reports mouse positions in,
// and in pixels, what the renderer draws to. They differ on high-DPI screens (a 540 x 960 point
// window is 1080 x 1920 pixels at 200 %), so a pointer position must be scaled from the one to
// the other before it meets what was drawn.

#include "engine/core/Math.h"

namespace engine {

struct WindowMetrics {
    int pointWidth = 0;
    int pointHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;

    // Drawable pixels per window point, across and down (1 when a size is unknown).
    Vector2 PixelsPerPoint() const;
    // A window point (origin at the top left, y down) to drawable pixels with the origin at the
    // bottom left, as InputState wants it.
    Vector2 PointToPixel(Vector2 point) const;
    // A position given as fractions of the window (0..1, origin at the top left, as touch screens
    // report fingers) to drawable pixels with the origin at the bottom left.
    Vector2 FractionToPixel(Vector2 fraction) const;
};

}  // namespace engine
