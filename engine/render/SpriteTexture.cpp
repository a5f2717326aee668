// SPDX-License-Identifier: MIT
#include "engine/render/SpriteTexture.h"

#include "engine/render/RasterSize.h"

namespace engine {

SpriteTexture::~SpriteTexture() { Release(); }

TextureId SpriteTexture::Acquire(IGraphics& graphics, const std::shared_ptr<const Sprite>& sprite,
                                 float pixelWidth, float pixelHeight) {
    if (!sprite) {
        Release();
        return {};
    }
    const int w = RasterSize::Quantize(pixelWidth);
    const int h = RasterSize::Quantize(pixelHeight);
    if (w == 0 || h == 0) return {};  // keep what we hold: the picture may grow back
    if (sprite == sprite_ && w == width_ && h == height_ && &graphics == graphics_)
        return id_;  // the same bucket: no work (a failed one stays failed)
    // Acquire the new one before giving the old one back, so that a shared atlas entry is not
    // dropped and made again in between.
    const TextureId next = graphics.AcquireImage(sprite->source(), w, h);
    Release();
    graphics_ = &graphics;
    sprite_ = sprite;
    width_ = w;
    height_ = h;
    id_ = next;
    return id_;
}

void SpriteTexture::Release() {
    if (graphics_ && !id_.IsNull()) graphics_->Release(id_);
    graphics_ = nullptr;
    sprite_.reset();
    width_ = height_ = 0;
    id_ = {};
}

}  // namespace engine
