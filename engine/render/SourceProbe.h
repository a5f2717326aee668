// SPDX-License-Identifier: MIT
#pragma once

// Cheap checks of picture and font sources before anything decodes them: the PNG signature and
// header (with the width and height held to a limit, so that a hostile download cannot ask for a
// huge allocation), an SVG's opening, a font file's signature. Both backends use them, so an
// unreadable file fails the same way with or without a window.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class SourceProbe {
public:
    static constexpr int kMaxPictureSide = 4096;

    struct Result {
        bool ok = false;
        bool png = false;   // a PNG (else an SVG, for files)
        int width = 0;      // from the PNG header; 0 when not known
        int height = 0;
        std::string error;  // why not, for the log line
    };

    // PNG signature and IHDR chunk; width and height must be 1..maxSide.
    static Result Png(const std::uint8_t* data, std::size_t size, int maxSide = kMaxPictureSide);
    // A picture file by path: a PNG (header checked as above) or an SVG document.
    static Result PictureFile(const std::string& path, int maxSide = kMaxPictureSide);
    // A font file: readable, with a TrueType, OpenType or collection signature.
    static Result FontFile(const std::string& path);

    // The largest size of the aspect width : height that fits inside the box.
    static void FitInside(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight);
};

}  // namespace engine
