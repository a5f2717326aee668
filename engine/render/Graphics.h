// SPDX-License-Identifier: MIT
#pragma once

// The drawing interface between the engine and a backend. The engine core never sees SDL: it
// asks the backend for pictures at the pixel size they will be drawn and submits quads.
//
// Coordinates here are output pixels with the origin at the TOP left (the backend's own space);
// the render system converts from world and canvas space before submitting.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Where a picture comes from.
struct ImageSource {
    enum class Kind {
        None,
        File,        // an SVG or PNG file; `key` is its full path
        Emoji,       // a picture of the colour emoji font; `key` is the UTF-8 text of one emoji
        PngBytes,    // PNG bytes from outside (a download); decoded as PNG only, size-checked
    };
    Kind kind = Kind::None;
    std::string key;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // PngBytes only

    bool operator==(const ImageSource& o) const {
        return kind == o.kind && key == o.key && bytes == o.bytes;
    }
};

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                       LowerLeft, LowerCenter, LowerRight };

// The render system asks for white text and tints it when drawing, so that a colour tween or a
// fade never makes the text again; `color` is still honoured for callers that want it baked in.
struct TextRequest {
    std::string text;       // UTF-8
    std::string fontPath;   // full path of a TTF/OTF file
    int pixelSize = 32;     // glyph size in output pixels
    Color color = Color::White();
    int wrapWidth = 0;      // output pixels; 0 = no wrapping
    TextAlign align = TextAlign::MiddleCenter;  // line alignment within the wrap width
    bool operator==(const TextRequest&) const = default;
};

// An opaque picture the backend holds (a region of an atlas page, or a text texture).
struct TextureId {
    std::uint32_t value = 0;
    constexpr bool IsNull() const { return value == 0; }
    constexpr bool operator==(const TextureId&) const = default;
};

struct TextureInfo {
    int width = 0;   // pixels of the rasterized picture
    int height = 0;
    bool ok = false; // false: the source could not be read (the caller draws nothing)
};

// A quad with a null texture fills its rectangle with the tint (a solid colour, rotated like any
// other quad), so plain coloured panels batch with the pictures around them.
struct Quad {
    TextureId texture;
    Rect dst;                 // output pixels, top-left origin; x, y is the top-left corner
    float rotation = 0.0f;    // degrees, clockwise on screen, about the centre of dst
    Color tint = Color::White();
    bool operator==(const Quad&) const = default;
};

struct GraphicsStats {
    std::uint64_t imageRasterizations = 0;  // pictures decoded/rasterized since start
    std::uint64_t textRasterizations = 0;   // text textures made since start
    std::uint64_t quadsLastFrame = 0;
    std::uint64_t textureChangesLastFrame = 0;  // times a quad used another texture than the last
    std::uint64_t framesPresented = 0;
};

class IGraphics {
public:
    virtual ~IGraphics() = default;

    // Size of the drawable area in pixels (the whole window).
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;

    // A picture rasterized to fit inside (width, height) pixels, keeping its aspect (Info tells
    // the size it got); the same request returns the same id without work. Every successful
    // Acquire counts one use that a Release gives back. A source that cannot be read gives a null
    // id (Info: ok = false) and one log line; asking again for it does not log again.
    virtual TextureId AcquireImage(const ImageSource& source, int width, int height) = 0;
    // A text texture; rasterized once per distinct request while it is in use. Empty text, or a
    // font that cannot be read, gives a null id (the font with one log line).
    virtual TextureId AcquireText(const TextRequest& request) = 0;
    // One use of the picture ends (text textures are freed with their last use; images may stay
    // cached in their atlas for the next request).
    virtual void Release(TextureId id) = 0;
    virtual TextureInfo Info(TextureId id) const = 0;

    // One frame: clear the whole output, draw quads in submission order, present.
    virtual void BeginFrame(Color clear) = 0;
    virtual void FillRect(const Rect& dst, Color color) = 0;
    virtual void Draw(const Quad& quad) = 0;
    virtual void EndFrame() = 0;

    // True when the output lost the last presented frame (the window was exposed or restored):
    // the next frame is drawn even if it shows the same. Drawing a frame clears it.
    virtual bool NeedsRedraw() const { return false; }
    // Whether the output keeps the last presented frame, so that a frame may redraw parts of it:
    // instead of BeginFrame, each part starts with BeginPartialFrame (output pixels, whole
    // numbers), which clears `area`; the quads that follow are drawn clipped to it, and EndFrame
    // presents only the areas of the frame. Quads outside an area may be left out.
    virtual bool KeepsLastFrame() const { return false; }
    virtual void BeginPartialFrame(Color clear, const Rect& area) {
        (void)area;
        BeginFrame(clear);
    }

    // Writes the last presented frame as PNG. False when this backend cannot (headless).
    virtual bool SaveScreenshot(const std::string& path) = 0;

    virtual GraphicsStats Stats() const = 0;
};

// What every backend keeps its pictures by and names them with:
// one text texture per distinct request (font, size, wrap, alignment, colour, text);
std::string TextRequestKey(const TextRequest& request);
// "picture '<path>'", "emoji '<name>'", "downloaded picture": a source as a log line names it;
std::string ImageSourceName(const ImageSource& source);
// one entry per source that could not be read, so that it is reported once.
std::string ImageSourceFailKey(const ImageSource& source);

}  // namespace engine
