// SPDX-License-Identifier: MIT
#include "engine/backends/web/WebGraphics.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/backends/web/WebImports.h"
#include "engine/log/Log.h"
#include "engine/render/SourceProbe.h"

namespace engine {
namespace {

// Draws quads through the page's WebGL, with pictures packed into shared atlas pages and each text
// in a texture of its own. Acquiring finds or makes an entry and counts its uses; Release lowers
// the count, which frees text at zero but leaves pictures until ReclaimPage needs their page.
// Between BeginFrame and EndFrame, Draw picks a texture and its coordinates, Push gathers corners
// while the texture stays the same, and Flush sends them off. Pictures that could not be read or
// drawn are kept in failed_ and not tried again. Without WebGL, ok_ is false and acquiring and
// drawing do nothing.
constexpr int kPageSize = 2048;
// Once this many pages are open, Place has to reclaim one to make more room.
constexpr int kMaxPages = 6;
constexpr int kWhiteBlock = 4;            // pixels at a page's top left; its centre is sampled
constexpr int kFloatsPerQuad = 4 * 8;     // four corners of x, y, u, v, r, g, b, a
// 4096 quads of 32 floats make 131072 floats, reserved once by the constructor so a batch does not
// grow its buffer.
constexpr std::size_t kMaxBatchQuads = 4096;

// The phone's own fonts stand in for the desktop's font files: a bold file draws bold.
bool IsBoldFont(const std::string& path) {
    // Looks at the file name alone: "Text-SemiBold.ttf" is bold, "Bold/Text.ttf" is not.
    const std::size_t slash = path.find_last_of('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    return file.find("Bold") != std::string::npos || file.find("bold") != std::string::npos;
}

}  // namespace

WebGraphics::WebGraphics() {
    ok_ = lumiq_gfx_init() != 0;
    if (!ok_) Log("Graphics: the browser gave the page no WebGL; nothing will be drawn");
    lumiq_gfx_output_size(&width_, &height_);
    vertices_.reserve(kMaxBatchQuads * kFloatsPerQuad);
}

WebGraphics::~WebGraphics() {
    // A text owns its texture, but pictures share their page's. Freeing those through the entries
    // would free one texture many times, so the pages are freed on their own.
    for (const auto& [id, e] : entries_)
        if (e.kind == Kind::Text) lumiq_gfx_texture_free(e.texture);
    for (const Page& p : pages_) lumiq_gfx_texture_free(p.texture);
}

void WebGraphics::Refresh() {
    lumiq_gfx_output_size(&width_, &height_);
    // The flag stays set until EndFrame has drawn a frame.
    if (lumiq_gfx_take_finished() > 0) needsRedraw_ = true;
}

void WebGraphics::LogOnce(const std::string& key, const std::string& line) {
    // insert tells whether the key is new. AcquireImage looks up the same set, so logging under a
    // source's plain fail key also stops further tries, while a prefixed key such as "atlas:"
    // silences just the log.
    if (failed_.insert(key).second) Log(line);
}

// The size a source gets inside the box (its aspect kept), or false with the reason.
bool WebGraphics::FitSource(const ImageSource& source, int boxWidth, int boxHeight, int& w, int& h,
                            std::string& error) {
    int nativeWidth = 0, nativeHeight = 0;
    switch (source.kind) {
        case ImageSource::Kind::File: {
            // The probe can refuse the file with a reason before the browser is asked; the size
            // itself comes from the browser.
            const SourceProbe::Result probe = SourceProbe::PictureFile(source.key);
            if (!probe.ok) {
                error = probe.error;
                return false;
            }
            if (!lumiq_gfx_picture_size(source.key.c_str(), &nativeWidth, &nativeHeight)) {
                error = "the browser could not decode it";
                return false;
            }
            break;
        }
        case ImageSource::Kind::PngBytes: {
            if (!source.bytes) {
                error = "no bytes";
                return false;
            }
            // For bytes in memory the probe gives the size as well.
            const SourceProbe::Result probe = SourceProbe::Png(source.bytes->data(), source.bytes->size());
            if (!probe.ok) {
                error = probe.error;
                return false;
            }
            nativeWidth = probe.width;
            nativeHeight = probe.height;
            break;
        }
        case ImageSource::Kind::Emoji:
            if (source.key.empty()) {
                error = "empty emoji text";
                return false;
            }
            nativeWidth = nativeHeight = 1;  // square
            break;
        case ImageSource::Kind::None:
            error = "no source";
            return false;
    }
    SourceProbe::FitInside(nativeWidth, nativeHeight, boxWidth, boxHeight, w, h);
    return w > 0 && h > 0;
}

// Frees a page whose pictures are all unused, for a new picture; -1 when none is.
int WebGraphics::ReclaimPage() {
    for (int page = 0; page < static_cast<int>(pages_.size()); ++page) {
        // One picture still in use keeps the whole page. Text does not count, as it is not on a
        // page.
        const bool inUse = std::any_of(entries_.begin(), entries_.end(), [page](const auto& item) {
            return item.second.kind == Kind::AtlasImage && item.second.page == page && item.second.uses > 0;
        });
        if (inUse) continue;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.kind == Kind::AtlasImage && it->second.page == page) {
                // The key lives inside the entry, so it must be used before the entry is erased.
                // With both gone, an old id draws nothing and the next request rasterizes the
                // picture again.
                images_.erase(it->second.imageKey);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
        Page& p = pages_[static_cast<std::size_t>(page)];
        p.packer.Reset();
        // The reset forgets the reserved strip too. Without reserving it again, a picture could
        // land on the white block that plain rectangles sample.
        p.packer.ReserveTop(kWhiteBlock + 2);
        return page;
    }
    return -1;
}

bool WebGraphics::Place(int w, int h, int& page, int& x, int& y) {
    // A picture may take at most half a page on either side: 1024 pixels pass, 1025 do not.
    if (w > kPageSize / 2 || h > kPageSize / 2) return false;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].packer.Insert(w, h, x, y)) {
            page = static_cast<int>(i);
            return true;
        }
    }
    // A new page is tried before reclaiming, because reclaiming discards pictures that may be
    // asked for again. If the page cannot be created, reclaiming is still tried.
    if (static_cast<int>(pages_.size()) < kMaxPages) {
        const int texture = lumiq_gfx_page_create(kPageSize);
        if (texture != 0) {
            Page p{texture, ShelfPacker(kPageSize, kPageSize, 2)};
            p.packer.ReserveTop(kWhiteBlock + 2);
            pages_.push_back(std::move(p));
            page = static_cast<int>(pages_.size()) - 1;
            return pages_.back().packer.Insert(w, h, x, y);
        }
    }
    page = ReclaimPage();
    return page >= 0 && pages_[static_cast<std::size_t>(page)].packer.Insert(w, h, x, y);
}

TextureId WebGraphics::AcquireImage(const ImageSource& source, int width, int height) {
    if (!ok_ || width <= 0 || height <= 0) return {};
    // Limited before the key is built, so requests beyond the limit share one entry.
    width = std::min(width, SourceProbe::kMaxPictureSide);
    height = std::min(height, SourceProbe::kMaxPictureSide);
    // The key holds the requested box, not the fitted size, so one picture asked for in two boxes
    // is stored twice. Bytes are compared by address, not by content.
    const ImageKey key{static_cast<int>(source.kind), source.key, source.bytes.get(), width, height};
    if (auto it = images_.find(key); it != images_.end()) {
        ++entries_.at(it->second).uses;
        return TextureId{it->second};
    }
    const std::string failKey = ImageSourceFailKey(source);
    if (failed_.count(failKey)) return {};
    std::string error;
    int w = 0, h = 0;
    if (!FitSource(source, width, height, w, h, error)) {
        LogOnce(failKey, "Graphics: cannot read " + ImageSourceName(source) + ": " + error);
        return {};
    }
    Entry e;
    e.kind = Kind::AtlasImage;
    if (!Place(w, h, e.page, e.x, e.y)) {
        // Logged under its own key, so the picture is tried again later, when a page may have
        // become free.
        LogOnce("atlas:" + failKey, "Graphics: no room for " + ImageSourceName(source) + " at " + std::to_string(w) + "x" +
                                        std::to_string(h));
        return {};
    }
    e.texture = pages_[static_cast<std::size_t>(e.page)].texture;
    // The page's codes: 1 a file, 2 an emoji, 3 PNG bytes. A source of kind None was already
    // refused by FitSource.
    const int kind = source.kind == ImageSource::Kind::File ? 1 : source.kind == ImageSource::Kind::Emoji ? 2 : 3;
    const std::uint8_t* bytes = source.bytes ? source.bytes->data() : nullptr;
    const int count = source.bytes ? static_cast<int>(source.bytes->size()) : 0;
    if (!lumiq_gfx_page_draw(e.texture, e.x, e.y, w, h, kind, source.key.c_str(), bytes, count)) {
        LogOnce(failKey, "Graphics: cannot draw " + ImageSourceName(source));
        return {};
    }
    e.width = w;
    e.height = h;
    e.uses = 1;
    e.imageKey = key;
    // Holding the bytes keeps their address from being reused by other data while the key refers
    // to it.
    e.bytes = source.bytes;
    ++stats_.imageRasterizations;
    // Ids count upwards and are not handed out again on release, so a stale id finds no entry
    // rather than someone else's picture.
    const std::uint32_t id = nextId_++;
    entries_.emplace(id, std::move(e));
    images_.emplace(key, id);
    return TextureId{id};
}

TextureId WebGraphics::AcquireText(const TextRequest& request) {
    if (!ok_ || request.text.empty() || request.pixelSize <= 0) return {};
    const std::string key = TextRequestKey(request);
    if (auto it = texts_.find(key); it != texts_.end()) {
        ++entries_.at(it->second).uses;
        return TextureId{it->second};
    }
    Entry e;
    e.kind = Kind::Text;
    // The page writes the finished size into the entry. A negative wrap width is passed as 0.
    e.texture = lumiq_gfx_text(request.text.c_str(), IsBoldFont(request.fontPath) ? 1 : 0, request.pixelSize,
                               std::max(0, request.wrapWidth), static_cast<int>(request.align), request.color.r,
                               request.color.g, request.color.b, request.color.a, &e.width, &e.height);
    if (e.texture == 0) {
        // Logged once for this text, but unlike a picture it is tried again at the next request.
        LogOnce("text:" + key, "Graphics: cannot draw text");
        return {};
    }
    e.uses = 1;
    e.textKey = key;
    ++stats_.textRasterizations;
    const std::uint32_t id = nextId_++;
    entries_.emplace(id, std::move(e));
    texts_.emplace(key, id);
    return TextureId{id};
}

void WebGraphics::Release(TextureId id) {
    auto it = entries_.find(id.value);
    // A picture at zero uses still has an entry, so an extra release must stop here or the count
    // would go negative.
    if (it == entries_.end() || it->second.uses <= 0) return;
    Entry& e = it->second;
    if (--e.uses > 0) return;
    if (e.kind == Kind::Text) {  // text goes with its last use; pictures stay for the next request
        lumiq_gfx_texture_free(e.texture);
        // The key is part of the entry, so the lookup goes first and the entry last.
        texts_.erase(e.textKey);
        entries_.erase(it);
    }
}

TextureInfo WebGraphics::Info(TextureId id) const {
    auto it = entries_.find(id.value);
    if (it == entries_.end()) return {};
    // For a picture this is its fitted size, not the size of the page it sits on.
    return {it->second.width, it->second.height, true};
}

void WebGraphics::BeginFrame(Color clear) {
    quads_ = 0;
    textureChanges_ = 0;
    // 0 is what a failed texture gets, so the first quad of a frame starts a new batch and counts
    // as a texture change.
    batchTexture_ = 0;
    vertices_.clear();
    if (ok_) lumiq_gfx_begin(clear.r, clear.g, clear.b);
}

void WebGraphics::FillRect(const Rect& dst, Color color) {
    // Left without a texture, the quad takes Draw's white block path, where the tint alone gives
    // the colour.
    Quad q;
    q.dst = dst;
    q.tint = color;
    Draw(q);
}

void WebGraphics::Flush() {
    if (!vertices_.empty())
        lumiq_gfx_draw(batchTexture_, vertices_.data(), static_cast<int>(vertices_.size() / kFloatsPerQuad));
    vertices_.clear();
}

void WebGraphics::Push(int texture, const Quad& quad, float u0, float v0, float u1, float v1) {
    // A full batch is sent as well, but does not count as a texture change.
    if (texture != batchTexture_ || vertices_.size() >= kMaxBatchQuads * kFloatsPerQuad) {
        if (texture != batchTexture_) ++textureChanges_;
        // Has to come before batchTexture_ changes, since the waiting corners belong to the old
        // texture.
        Flush();
        batchTexture_ = texture;
    }
    // Premultiplied tint: the pixels are premultiplied, and so is what multiplies them.
    const Color t = quad.tint;
    const float a = Clamp01(t.a);
    // A tint of (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0).
    const float r = Clamp01(t.r) * a, g = Clamp01(t.g) * a, b = Clamp01(t.b) * a;
    const Rect& d = quad.dst;
    float xs[4] = {d.x, d.x + d.w, d.x + d.w, d.x};
    float ys[4] = {d.y, d.y, d.y + d.h, d.y + d.h};
    // Turns the corners about the quad's centre. At 90 degrees the top right corner of a square,
    // at (1, -1) from the centre, moves to (1, 1), the bottom right.
    if (quad.rotation != 0.0f) {
        const float cx = d.x + d.w * 0.5f, cy = d.y + d.h * 0.5f;
        const float radians = quad.rotation * 3.14159265358979f / 180.0f;  // clockwise on screen (y down)
        const float c = std::cos(radians), s = std::sin(radians);
        for (int i = 0; i < 4; ++i) {
            const float dx = xs[i] - cx, dy = ys[i] - cy;
            xs[i] = cx + dx * c - dy * s;
            ys[i] = cy + dx * s + dy * c;
        }
    }
    // Same order as the corners above: top left, top right, bottom right, bottom left. A rotated
    // quad keeps its picture because only the positions turn.
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        const float corner[8] = {xs[i], ys[i], us[i], vs[i], r, g, b, a};
        vertices_.insert(vertices_.end(), corner, corner + 8);
    }
    ++quads_;
}

void WebGraphics::Draw(const Quad& quad) {
    if (!ok_ || quad.tint.a <= 0.0f) return;
    const float inv = 1.0f / static_cast<float>(kPageSize);
    if (quad.texture.IsNull()) {
        if (pages_.empty()) {
            int page = 0, x = 0, y = 0;
            if (!Place(1, 1, page, x, y)) return;  // opens the first page (with its white block)
        }
        // Uses the page of the last picture drawn, so rectangles between pictures of one page stay
        // in the same batch.
        const int page = std::min(lastPage_, static_cast<int>(pages_.size()) - 1);
        // 0.5 * 4 / 2048 is the point 2 pixels in. With the four corners on it, the whole
        // rectangle samples white, away from the block's edges.
        const float centre = 0.5f * kWhiteBlock * inv;
        Push(pages_[static_cast<std::size_t>(page)].texture, quad, centre, centre, centre, centre);
        return;
    }
    auto it = entries_.find(quad.texture.value);
    if (it == entries_.end()) return;
    const Entry& e = it->second;
    if (e.kind == Kind::AtlasImage) {
        lastPage_ = e.page;
        // Pixels become fractions of the page: a picture at x 512, 256 wide, spans 0.25 to 0.375.
        Push(e.texture, quad, static_cast<float>(e.x) * inv, static_cast<float>(e.y) * inv,
             static_cast<float>(e.x + e.width) * inv, static_cast<float>(e.y + e.height) * inv);
    } else {
        Push(e.texture, quad, 0.0f, 0.0f, 1.0f, 1.0f);
    }
}

void WebGraphics::EndFrame() {
    if (!ok_) return;
    // The last batch has no later quad to push it out, so it is sent here before the frame ends.
    Flush();
    lumiq_gfx_end();
    needsRedraw_ = false;
    stats_.quadsLastFrame = quads_;
    stats_.textureChangesLastFrame = textureChanges_;
    ++stats_.framesPresented;
}

bool WebGraphics::SaveScreenshot(const std::string& path) {
    Log("Graphics: the page cannot write screenshots (" + path + "); the browser takes them");
    return false;
}

}  // namespace engine
