// SPDX-License-Identifier: MIT
#pragma once

// Drawing in the browser: WebGL on the page's canvas, at the device's own pixels (sharp at any
// pixel ratio). The browser makes every picture: SVG and PNG files of the package are decoded by
// the page before the game starts and drawn at the size asked for; colour emoji and text are drawn
// with the phone's own fonts; a downloaded PNG is decoded by the browser (after its header was
// checked, as on the desktop) and shows from the frame after it is ready. Pictures are packed into
// atlas pages so a frame's sprites draw as few batches; text gets a texture of its own, freed with
// its last use. Tints multiply premultiplied pixels, so a fade never makes a picture again.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/ShelfPacker.h"

namespace engine {

class WebGraphics final : public IGraphics {
public:
    WebGraphics();
    ~WebGraphics() override;
    WebGraphics(const WebGraphics&) = delete;
    WebGraphics& operator=(const WebGraphics&) = delete;

    // False when the canvas gave no WebGL context (then nothing is drawn).
    bool ok() const { return ok_; }
    // Reads the canvas's size again (the page resized it) and takes note of pictures that finished
    // decoding since the last look: then what is on screen is out of date (NeedsRedraw).
    void Refresh();

    int OutputWidth() const override { return width_; }
    int OutputHeight() const override { return height_; }
    TextureId AcquireImage(const ImageSource& source, int width, int height) override;
    TextureId AcquireText(const TextRequest& request) override;
    void Release(TextureId id) override;
    TextureInfo Info(TextureId id) const override;
    bool NeedsRedraw() const override { return needsRedraw_; }
    void BeginFrame(Color clear) override;
    void FillRect(const Rect& dst, Color color) override;
    void Draw(const Quad& quad) override;
    void EndFrame() override;
    // The page takes screenshots itself (the browser's own capture).
    bool SaveScreenshot(const std::string& path) override;
    GraphicsStats Stats() const override { return stats_; }

private:
    using ImageKey = std::tuple<int, std::string, const void*, int, int>;
    enum class Kind { AtlasImage, Text };
    struct Entry {
        Kind kind = Kind::AtlasImage;
        int texture = 0;   // the script's texture (a page, or the text's own)
        int page = -1;     // AtlasImage
        int x = 0, y = 0;  // AtlasImage: the region in its page
        int width = 0;
        int height = 0;
        int uses = 0;
        ImageKey imageKey;
        std::string textKey;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // keeps a PngBytes key's address valid
    };
    struct Page {
        int texture = 0;
        ShelfPacker packer;
    };

    bool Place(int w, int h, int& page, int& x, int& y);
    int ReclaimPage();
    bool FitSource(const ImageSource& source, int boxWidth, int boxHeight, int& w, int& h, std::string& error);
    void LogOnce(const std::string& key, const std::string& line);
    void Flush();
    void Push(int texture, const Quad& quad, float u0, float v0, float u1, float v1);

    bool ok_ = false;
    bool needsRedraw_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<Page> pages_;
    std::map<std::uint32_t, Entry> entries_;
    std::map<ImageKey, std::uint32_t> images_;
    std::map<std::string, std::uint32_t> texts_;
    std::set<std::string> failed_;
    std::uint32_t nextId_ = 1;
    GraphicsStats stats_;
    std::vector<float> vertices_;  // the batch being collected
    int batchTexture_ = 0;
    int lastPage_ = 0;             // solid fills come from the page in use, so they batch with it
    std::uint64_t quads_ = 0;
    std::uint64_t textureChanges_ = 0;
};

}  // namespace engine
