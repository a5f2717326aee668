// SPDX-License-Identifier: MIT
#include "engine/ui/Image.h"

#include "engine/ui/CanvasSpace.h"
#include "engine/ui/CanvasTree.h"

namespace engine {

// Draws at most one quad, and leaves before asking for a texture when the rect has no area or the
// tint is fully transparent.
void Image::Draw(IGraphics& graphics, const CanvasSpace& space, const UIElement& element) {
    const Color tint = DrawColor(element);
    const Rect& r = element.rect;
    if (r.w <= 0.0f || r.h <= 0.0f || tint.a <= 0.0f) return;
    if (!sprite_) {
        graphics.Draw(space.MakeQuad(element.matrix, r, TextureId{}, tint));
        return;
    }
    const Vector2 px = space.PixelSize(element.matrix, r);
    const TextureId id = texture_.Acquire(graphics, sprite_, px.x, px.y);
    if (id.IsNull()) return;  // unreadable picture: nothing is drawn (the backend logged it)
    Rect dst = r;
    if (preserveAspect_) {
        const TextureInfo info = graphics.Info(id);
        // Without known dimensions the picture fills the whole rect; the test also keeps a zero
        // height out of the division.
        if (info.ok && info.width > 0 && info.height > 0) {
            const float aspect = static_cast<float>(info.width) / static_cast<float>(info.height);
            // A square picture in a 200 x 100 rect: 2 > 1, so the width becomes 100 and x moves in
            // by 50.
            if (r.w / r.h > aspect) {
                dst.w = r.h * aspect;
                dst.x = r.x + (r.w - dst.w) * 0.5f;
            } else {
                dst.h = r.w / aspect;
                dst.y = r.y + (r.h - dst.h) * 0.5f;
            }
        }
    }
    graphics.Draw(space.MakeQuad(element.matrix, dst, id, tint));
}

}  // namespace engine
