// SPDX-License-Identifier: MIT
#pragma once

// Drawing with SDL's 2D renderer: OpenGL (presents paced by vsync where the driver offers it)
// or SDL's software renderer (see SdlRendererChoice for which). Pictures come from SDL2_image (SVG rasterized at the requested size, PNG
// decoded with the PNG loader only, after its header's size was checked), colour emoji and text
// from SDL2_ttf. Rasterized pictures are packed into atlas pages so that a frame's sprites draw
// as runs from one texture, which SDL batches; text gets textures of its own, freed with their
// last use.
//
// With keepFramePixels on, each frame's pixels are read back before it is presented, and
// SaveScreenshot writes the last of them as PNG.
//
// This header names no SDL type, so engine code and tests can hold an SdlGraphics.

#include <memory>
#include <string>

#include "engine/render/Graphics.h"

struct SDL_Window;

namespace engine {

class SdlGraphics final : public IGraphics {
public:
    // Creates a renderer for the window; `software` skips the hardware renderer (which is also
    // the fallback when no hardware renderer can be made).
    SdlGraphics(SDL_Window* window, bool software);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    // False when no renderer could be made at all (then nothing is drawn).
    bool ok() const;
    bool isSoftware() const;
    std::string rendererName() const;
    // Presents wait for the display's vertical blank.
    bool vsync() const;
    // Without vsync, presents are spaced at least this far apart (seconds; 0: not at all): the
    // present waits out what is left of the interval since the last one, so frames that take
    // more or less time to draw still reach the screen at an even pace.
    void SetPresentInterval(double seconds);
    // The window lost what was presented (exposed, shown again, resized): the next frame is
    // drawn whole even if it is the same picture.
    void MarkContentLost();
    bool NeedsRedraw() const override;

    void SetKeepFramePixels(bool keep);
    // The window changed size: the output size is read again.
    void RefreshOutputSize();
    // A pixel of the last kept frame (top-left origin); transparent when none is kept.
    Color FramePixel(int x, int y) const;

    int OutputWidth() const override;
    int OutputHeight() const override;
    TextureId AcquireImage(const ImageSource& source, int width, int height) override;
    TextureId AcquireText(const TextRequest& request) override;
    void Release(TextureId id) override;
    TextureInfo Info(TextureId id) const override;
    void BeginFrame(Color clear) override;
    // The software renderer draws into the window's own surface, which keeps the last frame.
    bool KeepsLastFrame() const override;
    void BeginPartialFrame(Color clear, const Rect& area) override;
    void FillRect(const Rect& dst, Color color) override;
    void Draw(const Quad& quad) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;
    GraphicsStats Stats() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
