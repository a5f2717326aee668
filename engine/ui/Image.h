// SPDX-License-Identifier: MIT
#pragma once

// A UI picture filling its rect (or, with preserveAspect, the largest rect of the picture's
// aspect centred in it). Without a sprite it is a plain rectangle of its colour, which is how
// backdrops and touch blockers are made.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteTexture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    TextureId texture() const { return texture_.id(); }

    void Draw(IGraphics& graphics, const CanvasSpace& space, const UIElement& element) override;
    void ReleaseTextures() override { texture_.Release(); }

private:
    std::shared_ptr<const Sprite> sprite_;
    bool preserveAspect_ = false;
    SpriteTexture texture_;
};

}  // namespace engine
