// SPDX-License-Identifier: MIT
#include "engine/render/RasterSize.h"

#include <bit>
#include <cmath>

namespace engine {

// Rounds a drawn size up to a multiple of a step that grows with the size, capped at kMaxPixels.
int RasterSize::Quantize(float pixels) {
    if (!(pixels > 0.25f)) return 0;  // also refuses NaN
    if (pixels >= static_cast<float>(kMaxPixels)) return kMaxPixels;
    const int n = static_cast<int>(std::ceil(pixels));
    const unsigned octave = std::bit_ceil(static_cast<unsigned>(n));
    // 300 has octave 512 and step 32, so it becomes 320.
    const int step = octave <= 128 ? 8 : static_cast<int>(octave / 16);
    const int rounded = (n + step - 1) / step * step;
    return rounded > kMaxPixels ? kMaxPixels : rounded;
}

}  // namespace engine
