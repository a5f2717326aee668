// SPDX-License-Identifier: MIT
#pragma once

// The pixel size at which a picture is rasterized for a drawn size. Sizes are rounded up to a
// coarse step, 8 px up to 128 px and above that an eighth of the power of two just below the
// size (16 px from 129 to 256, 32 px from 257 to 512 ...), so that a scale tween passes through
// a handful of rasters instead of making one per frame, while a raster is never more than about
// 12% larger than the picture drawn from it (above 64 px).

namespace engine {

class RasterSize {
public:
    static constexpr int kMaxPixels = 4096;

    // Rounded-up raster size for a drawn size in pixels; 0 for nothing worth drawing.
    static int Quantize(float pixels);
};

}  // namespace engine
