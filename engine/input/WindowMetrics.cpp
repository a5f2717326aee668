// SPDX-License-Identifier: MIT
#include "engine/input/WindowMetrics.h"

namespace engine {

// Scales window positions to drawable pixels and flips y to count from the bottom; PointToPixel
// takes its scale from PixelsPerPoint, FractionToPixel needs only the pixel size.
Vector2 WindowMetrics::PixelsPerPoint() const {
    const auto ratio = [](int pixels, int points) {
        return points > 0 && pixels > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0f;
    };
    return {ratio(pixelWidth, pointWidth), ratio(pixelHeight, pointHeight)};
}

Vector2 WindowMetrics::PointToPixel(Vector2 point) const {
    const Vector2 scale = PixelsPerPoint();
    // With 960 points over 1920 pixels, y = 240 gives 1920 - 240 * 2 = 1440.
    return {point.x * scale.x, static_cast<float>(pixelHeight) - point.y * scale.y};
}

Vector2 WindowMetrics::FractionToPixel(Vector2 fraction) const {
    return {fraction.x * static_cast<float>(pixelWidth), (1.0f - fraction.y) * static_cast<float>(pixelHeight)};
}

}  // namespace engine
