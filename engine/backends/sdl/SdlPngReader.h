// SPDX-License-Identifier: MIT
#pragma once

// Reads a PNG file into pixels: for checking screenshots (tests, tools). The header's width and
// height are checked against a limit before the PNG loader decodes anything.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class SdlPngReader {
public:
    // False, with one log line, when the file is missing, not a PNG or too large.
    bool Read(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    // A pixel (top-left origin); transparent outside the picture.
    Color Pixel(int x, int y) const;

private:
    std::vector<std::uint32_t> argb_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
