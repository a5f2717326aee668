// SPDX-License-Identifier: MIT
#pragma once

// The texture a renderer or an image holds for its sprite: acquired at the quantized pixel size
// it is drawn at, kept until the size bucket or the sprite changes, given back on Release. A
// sprite that cannot be read is remembered as failed for that size, so it is not asked for again
// every frame (the backend logs it once).

#include <memory>

#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteTexture {
public:
    SpriteTexture() = default;
    ~SpriteTexture();
    SpriteTexture(const SpriteTexture&) = delete;
    SpriteTexture& operator=(const SpriteTexture&) = delete;

    // The texture for `sprite` drawn at (pixelWidth, pixelHeight); null when there is nothing
    // to draw (no sprite, zero size, unreadable picture).
    TextureId Acquire(IGraphics& graphics, const std::shared_ptr<const Sprite>& sprite, float pixelWidth,
                      float pixelHeight);
    // Gives the texture back (when the owner is disabled or its sprite changes).
    void Release();

    TextureId id() const { return id_; }
    int rasterWidth() const { return width_; }
    int rasterHeight() const { return height_; }

private:
    IGraphics* graphics_ = nullptr;
    std::shared_ptr<const Sprite> sprite_;
    int width_ = 0;
    int height_ = 0;
    TextureId id_;
};

}  // namespace engine
