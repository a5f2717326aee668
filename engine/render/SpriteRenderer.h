// SPDX-License-Identifier: MIT
#pragma once

// Draws a sprite in the world. Its drawn size is `size` (world units, 1 x 1 unless set) times
// the transform's lossy scale, turned by the transform's rotation and tinted by `color`. Higher
// sorting orders draw above lower ones; equal orders draw in the creation order of their objects.
//
// The picture is rasterized at the pixel size it is drawn (rounded up to a coarse step, see
// RasterSize), and the texture is kept until that size step or the sprite changes.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteTexture.h"

namespace engine {

class RenderSystem;

class SpriteRenderer : public Component {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    Vector2 size() const { return size_; }
    void SetSize(Vector2 worldSize) { size_ = worldSize; }

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    // The texture currently held (null before the first draw, or when nothing could be drawn).
    TextureId texture() const { return texture_.id(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    std::shared_ptr<const Sprite> sprite_;
    Color color_ = Color::White();
    Vector2 size_{1.0f, 1.0f};
    int sortingOrder_ = 0;
    SpriteTexture texture_;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
