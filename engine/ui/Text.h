// SPDX-License-Identifier: MIT
#pragma once

// UI text in Noto Sans (Regular or Bold from the font folder), wrapped within its rect's width
// and placed in the rect by its alignment. fontSize is in canvas units; the glyphs are rasterized
// at that size times the canvas scale, so text stays sharp in any window.
//
// The text texture is made again only when the text, the font, the pixel size or the wrap width
// changes. The colour, the CanvasGroup fades and a button's tint are applied as a tint when the
// texture is drawn, so a colour tween never re-rasterizes. Text that overflows its rect's height
// is not clipped.
//
// What is laid out is bounded by the box: a text longer than the rect could show even in the
// narrowest glyphs (CharactersThatFit) is cut to that many characters, the last an ellipsis, so
// that no text from outside (a phrase table, a player's name, a download) costs more than a box
// of it.

#include <cstddef>
#include <string>

#include "engine/render/Graphics.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class FontStyle { Regular, Bold };

class Text : public Graphic {
public:
    // The Noto Sans file for a style in the font folder (LUMIQ_FONT_DIR).
    static std::string FontPath(FontStyle style);

    const std::string& text() const { return text_; }
    void SetText(std::string utf8) { text_ = std::move(utf8); }
    FontStyle font() const { return font_; }
    void SetFont(FontStyle style) { font_ = style; }
    // A font file to use instead of the style's Noto Sans (empty: the style's).
    const std::string& fontFile() const { return fontFile_; }
    void SetFontFile(std::string path) { fontFile_ = std::move(path); }
    float fontSize() const { return fontSize_; }
    void SetFontSize(float canvasUnits) { fontSize_ = canvasUnits; }
    TextAlign alignment() const { return alignment_; }
    void SetAlignment(TextAlign a) { alignment_ = a; }

    // The most characters a rect of `width` x `height` canvas units could show at `fontSize`: as
    // many of the narrowest glyphs as fill a line, on as many lines as its height holds at a
    // line's height of one font size, and two more for what a text may show beyond its rect.
    static std::size_t CharactersThatFit(float width, float height, float fontSize);
    // Whether the text last drawn was cut to fit its box.
    bool cut() const { return cut_; }

    // The size of the last drawn text block in canvas units (0 x 0 before it is first drawn).
    Vector2 renderedSize() const { return renderedSize_; }
    TextureId texture() const { return id_; }

    void Draw(IGraphics& graphics, const CanvasSpace& space, const UIElement& element) override;
    void ReleaseTextures() override;

private:
    std::string text_;
    FontStyle font_ = FontStyle::Regular;
    std::string fontFile_;
    float fontSize_ = 48.0f;
    TextAlign alignment_ = TextAlign::MiddleCenter;

    IGraphics* graphics_ = nullptr;
    TextRequest request_;   // what id_ shows
    TextureId id_;
    bool held_ = false;     // request_ was asked for (id_ may be null: empty or unreadable)
    Vector2 renderedSize_{};
    bool cut_ = false;
};

}  // namespace engine
