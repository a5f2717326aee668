// SPDX-License-Identifier: MIT
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/text/Utf8.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/CanvasTree.h"

namespace engine {
namespace {

// Where a block of (w, h) goes in `r` for an alignment (canvas units, y up).
Rect Place(const Rect& r, float w, float h, TextAlign align) {
    // Relies on TextAlign running row by row from the upper left: value 5 gives column 2 and row
    // 1, middle right.
    const int a = static_cast<int>(align);
    const int column = a % 3;  // left, centre, right
    const int row = a / 3;     // upper, middle, lower
    // A block wider than the rect is not clamped: centred, 140 units in a 100 wide rect start 20
    // to the left of it.
    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.w - w) * 0.5f : r.x + r.w - w;
    const float y = row == 0 ? r.y + r.h - h : row == 1 ? r.y + (r.h - h) * 0.5f : r.y;
    return {x, y, w, h};
}

}  // namespace

std::size_t Text::CharactersThatFit(float width, float height, float fontSize) {
    constexpr float kNarrowestGlyph = 0.2f;  // of the font size: narrower than "i", "l", "." or a space
    constexpr float kExtraLines = 2.0f;
    // Written as negated comparisons so that NaN also gives 0, not only zero and negative sizes.
    if (!(fontSize > 0.0f) || !(width > 0.0f)) return 0;
    // A 100 x 50 box at size 20: 100 / 4 = 25 per line, floor(2.5) + 2 = 4 lines, so 100
    // characters.
    const float perLine = std::ceil(width / (fontSize * kNarrowestGlyph));
    const float lines = std::floor(std::max(height, 0.0f) / fontSize) + kExtraLines;
    const float fit = perLine * lines;
    // A box as large as a page of text is still a bounded one.
    constexpr float kMost = 1u << 16;
    // The minimum is taken before the cast, because converting a float too large for size_t is
    // undefined.
    return static_cast<std::size_t>(std::min(fit, kMost));
}

std::string Text::FontPath(FontStyle style) {
    return std::string(LUMIQ_FONT_DIR) + (style == FontStyle::Bold ? "/NotoSans-Bold.ttf" : "/NotoSans-Regular.ttf");
}

void Text::Draw(IGraphics& graphics, const CanvasSpace& space, const UIElement& element) {
    const Color tint = DrawColor(element);
    if (text_.empty() || fontSize_ <= 0.0f || element.rect.w <= 0.0f) {
        ReleaseTextures();
        return;
    }
    TextRequest want;
    const std::size_t fit = CharactersThatFit(element.rect.w, element.rect.h, fontSize_);
    want.text = CutToCharacters(text_, fit);
    cut_ = want.text != text_;
    want.fontPath = fontFile_.empty() ? FontPath(font_) : fontFile_;
    // A tiny font or scale would round to 0, so at least one pixel is asked for.
    want.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * space.scale)));
    want.color = Color::White();  // tinted when drawn
    want.wrapWidth = std::max(1, static_cast<int>(std::lround(element.rect.w * space.scale)));
    want.align = alignment_;
    // held_ is tested rather than id_, so a request that came back null is not repeated on every
    // draw.
    if (!held_ || graphics_ != &graphics || !(want == request_)) {
        const TextureId next = graphics.AcquireText(want);
        // This also clears graphics_, held_ and renderedSize_, so the new values must be stored
        // after it.
        ReleaseTextures();
        graphics_ = &graphics;
        request_ = std::move(want);
        id_ = next;
        held_ = true;
        renderedSize_ = {};
        if (!id_.IsNull() && space.scale > 0.0f) {
            const TextureInfo info = graphics.Info(id_);
            // Pixels go back to canvas units: 300 pixels at a scale of 1.5 are 200 units.
            renderedSize_ = {static_cast<float>(info.width) / space.scale, static_cast<float>(info.height) / space.scale};
        }
    }
    // A fully faded text keeps its texture, so fading in again needs no new one.
    if (id_.IsNull() || tint.a <= 0.0f) return;
    const Rect block = Place(element.rect, renderedSize_.x, renderedSize_.y, alignment_);
    graphics.Draw(space.MakeQuad(element.matrix, block, id_, tint));
}

void Text::ReleaseTextures() {
    // The id goes back to the backend that issued it; a second call finds graphics_ null and
    // releases nothing.
    if (graphics_ && !id_.IsNull()) graphics_->Release(id_);
    graphics_ = nullptr;
    id_ = {};
    held_ = false;
    renderedSize_ = {};
}

}  // namespace engine
