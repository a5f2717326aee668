// SPDX-License-Identifier: MIT
#pragma once

// Drawing without a window. Nothing is rasterized; the backend checks sources the way the real
// one would (an unreadable picture or font gives a null texture and one log line), counts what it
// would rasterize, and records the last frame's quads with, for each texture, the request that
// made it. Tests read those records to see what a player would see.
//
// Text textures get an estimated size (Noto Sans proportions with greedy word wrapping) so that
// layout and alignment can be checked; pictures get their requested size, or the PNG header's
// aspect fitted inside it.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/Graphics.h"

namespace engine {

class HeadlessGraphics final : public IGraphics {
public:
    struct TextureRecord {
        enum class Kind { Image, Text };
        Kind kind = Kind::Image;
        ImageSource source;     // Image
        int requestWidth = 0;   // Image: the size asked for
        int requestHeight = 0;
        TextRequest text;       // Text
        int width = 0;          // the texture's size
        int height = 0;
        int uses = 0;           // Acquire minus Release
    };

    HeadlessGraphics(int width, int height);

    // A window resize.
    void SetOutputSize(int width, int height);

    int OutputWidth() const override { return width_; }
    int OutputHeight() const override { return height_; }
    TextureId AcquireImage(const ImageSource& source, int width, int height) override;
    TextureId AcquireText(const TextRequest& request) override;
    void Release(TextureId id) override;
    TextureInfo Info(TextureId id) const override;
    void BeginFrame(Color clear) override;
    void FillRect(const Rect& dst, Color color) override;
    void Draw(const Quad& quad) override;
    void EndFrame() override;
    bool SaveScreenshot(const std::string& path) override;
    GraphicsStats Stats() const override { return stats_; }

    // ---- for tests ----
    // The quads of the last presented frame, in drawing order (FillRect appears as a quad with a
    // null texture).
    const std::vector<Quad>& LastFrame() const { return lastFrame_; }
    Color LastClearColor() const { return lastClear_; }
    // The record of a live texture; null for a null, unknown or freed id.
    const TextureRecord* Texture(TextureId id) const;
    // Quads of the last frame whose texture shows `what`: a picture's key (file path or emoji)
    // or a text's string.
    std::vector<Quad> QuadsShowing(std::string_view what) const;
    // Live textures (images cached plus text in use).
    std::size_t TextureCount() const { return textures_.size(); }

private:
    using ImageKey = std::tuple<int, std::string, const void*, int, int>;

    TextureId Add(TextureRecord record);
    bool CheckSource(const ImageSource& source, int& nativeWidth, int& nativeHeight);
    bool CheckFont(const std::string& path);
    static void EstimateText(const TextRequest& request, int& width, int& height);

    int width_;
    int height_;
    std::map<std::uint32_t, TextureRecord> textures_;
    std::map<ImageKey, std::uint32_t> images_;
    std::map<std::string, std::uint32_t> texts_;  // keyed by the whole request
    std::set<std::string> failed_;                // sources and fonts already logged
    std::uint32_t nextId_ = 1;
    std::vector<Quad> frame_;
    std::vector<Quad> lastFrame_;
    Color clear_;
    Color lastClear_;
    GraphicsStats stats_;
};

}  // namespace engine
