// SPDX-License-Identifier: MIT
#include "engine/backends/headless/HeadlessGraphics.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/render/SourceProbe.h"

namespace engine {
namespace {

// Noto Sans: a line is about 1.36 em high and an average glyph about 0.55 em wide.
constexpr double kLineHeightEm = 1.362;
constexpr double kAdvanceEm = 0.55;

// Counts the bytes that do not have the UTF-8 continuation form 10xxxxxx, which gives one per code
// point: the two bytes C3 A9 count as one. A combining mark counts as a character of its own.
std::size_t CodePoints(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

}  // namespace

HeadlessGraphics::HeadlessGraphics(int width, int height) : width_(width), height_(height) {}

void HeadlessGraphics::SetOutputSize(int width, int height) {
    width_ = width;
    height_ = height;
}

// Numbers are handed out in rising order and a released one is not put back, so an old id of a
// dropped text finds no record instead of a newer texture.
TextureId HeadlessGraphics::Add(TextureRecord record) {
    const std::uint32_t id = nextId_++;
    textures_.emplace(id, std::move(record));
    return TextureId{id};
}

// A failure is kept in failed_, so a bad font is logged once and not probed again, even if the
// file appears later. A good font is probed at each call.
bool HeadlessGraphics::CheckFont(const std::string& path) {
    const std::string key = "font:" + path;
    if (failed_.count(key)) return false;
    const SourceProbe::Result r = SourceProbe::FontFile(path);
    if (r.ok) return true;
    failed_.insert(key);
    Log("Graphics: cannot read font '" + path + "': " + r.error);
    return false;
}

bool HeadlessGraphics::CheckSource(const ImageSource& source, int& nativeWidth, int& nativeHeight) {
    nativeWidth = nativeHeight = 0;
    // The prefix keeps fonts, files, byte blocks and emoji apart in the one failed_ set, where two
    // kinds could otherwise share a key.
    std::string failKey;
    SourceProbe::Result r;
    switch (source.kind) {
        case ImageSource::Kind::File:
            failKey = "file:" + source.key;
            if (failed_.count(failKey)) return false;
            r = SourceProbe::PictureFile(source.key);
            break;
        case ImageSource::Kind::PngBytes: {
            std::ostringstream k;
            k << "bytes:" << static_cast<const void*>(source.bytes.get());
            failKey = k.str();
            if (failed_.count(failKey)) return false;
            r = source.bytes ? SourceProbe::Png(source.bytes->data(), source.bytes->size())
                             : SourceProbe::Result{false, false, 0, 0, "no bytes"};
            break;
        }
        case ImageSource::Kind::Emoji: {
            failKey = "emoji:" + source.key;
            if (failed_.count(failKey)) return false;
            const std::string font = std::string(LUMIQ_FONT_DIR) + "/NotoColorEmoji.ttf";
            // Returns before the emoji's own key is marked as failed: the fault is the font's,
            // which CheckFont has already noted and logged once for all emoji.
            if (!CheckFont(font)) return false;
            r.ok = !source.key.empty();
            // Set in advance, but read only when the text is empty and ok is therefore false.
            r.error = "empty emoji text";
            break;
        }
        case ImageSource::Kind::None:
            return false;
    }
    if (!r.ok) {
        failed_.insert(failKey);
        Log("Graphics: cannot read " + ImageSourceName(source) + ": " + r.error);
        return false;
    }
    nativeWidth = r.width;
    nativeHeight = r.height;
    return true;
}

TextureId HeadlessGraphics::AcquireImage(const ImageSource& source, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    // The requested size is part of the key, so one picture asked for at two sizes makes two
    // textures, while the same request again shares one and only raises its use count.
    const ImageKey key{static_cast<int>(source.kind), source.key, source.bytes.get(), width, height};
    if (auto it = images_.find(key); it != images_.end()) {
        ++textures_.at(it->second).uses;
        return TextureId{it->second};
    }
    int nativeWidth = 0, nativeHeight = 0;
    if (!CheckSource(source, nativeWidth, nativeHeight)) return {};
    TextureRecord rec;
    rec.kind = TextureRecord::Kind::Image;
    rec.source = source;
    rec.requestWidth = width;
    rec.requestHeight = height;
    // The record's size is the fitted one, which can differ from the size asked for; the request
    // is kept beside it.
    SourceProbe::FitInside(nativeWidth, nativeHeight, width, height, rec.width, rec.height);
    rec.uses = 1;
    ++stats_.imageRasterizations;
    const TextureId id = Add(std::move(rec));
    images_.emplace(key, id.value);
    return id;
}

// Lays the text out greedily with one fixed advance per code point and per gap between words. At
// 20 pixels the advance is 11, so "aa bbb" with a wrap width of 60 would need 22 + 11 + 33 = 66
// and breaks in two: 33 wide and 2 * 28 = 56 high. An empty paragraph still takes a line, and runs
// of spaces count as one gap.
void HeadlessGraphics::EstimateText(const TextRequest& request, int& width, int& height) {
    const double advance = kAdvanceEm * request.pixelSize;
    const double space = advance;
    double widest = 0.0;
    int lines = 0;
    std::istringstream paragraphs(request.text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        ++lines;
        double line = 0.0;
        std::istringstream words(paragraph);
        std::string word;
        while (words >> word) {
            const double w = static_cast<double>(CodePoints(word)) * advance;
            const double next = line == 0.0 ? w : line + space + w;
            // The test for a line already begun lets a single word wider than the limit stand
            // whole on its own line. A wrap width of zero or less turns wrapping off.
            if (request.wrapWidth > 0 && line > 0.0 && next > request.wrapWidth) {
                widest = std::max(widest, line);
                ++lines;
                line = w;
            } else {
                line = next;
            }
        }
        widest = std::max(widest, line);
    }
    width = std::max(1, static_cast<int>(std::ceil(widest)));
    height = std::max(1, lines) * static_cast<int>(std::ceil(kLineHeightEm * request.pixelSize));
}

TextureId HeadlessGraphics::AcquireText(const TextRequest& request) {
    if (request.text.empty() || request.pixelSize <= 0) return {};
    const std::string key = TextRequestKey(request);
    if (auto it = texts_.find(key); it != texts_.end()) {
        ++textures_.at(it->second).uses;
        return TextureId{it->second};
    }
    // The font is checked only for a text not yet held; a refused request leaves no record and
    // does not count as a rasterization.
    if (!CheckFont(request.fontPath)) return {};
    TextureRecord rec;
    rec.kind = TextureRecord::Kind::Text;
    rec.text = request;
    EstimateText(request, rec.width, rec.height);
    rec.uses = 1;
    ++stats_.textRasterizations;
    const TextureId id = Add(std::move(rec));
    texts_.emplace(key, id.value);
    return id;
}

void HeadlessGraphics::Release(TextureId id) {
    auto it = textures_.find(id.value);
    // Unknown ids and surplus releases are ignored, so the count never drops below zero.
    if (it == textures_.end() || it->second.uses <= 0) return;
    if (--it->second.uses > 0) return;
    // An image stays in both maps with a count of zero, and a later AcquireImage takes it up again
    // without a new rasterization. For a text, texts_ must be cleared first, since its key is
    // built from the record that the next line destroys.
    if (it->second.kind == TextureRecord::Kind::Text) {  // text goes with its last use
        texts_.erase(TextRequestKey(it->second.text));
        textures_.erase(it);
    }
}

TextureInfo HeadlessGraphics::Info(TextureId id) const {
    auto it = textures_.find(id.value);
    if (it == textures_.end()) return {};
    return {it->second.width, it->second.height, true};
}

// Needed before each frame's first quad: after EndFrame's swap, frame_ holds the quads of an older
// frame until they are cleared here.
void HeadlessGraphics::BeginFrame(Color clear) {
    frame_.clear();
    clear_ = clear;
}

void HeadlessGraphics::FillRect(const Rect& dst, Color color) {
    Quad q;
    q.dst = dst;
    q.tint = color;
    frame_.push_back(q);
}

void HeadlessGraphics::Draw(const Quad& quad) { frame_.push_back(quad); }

void HeadlessGraphics::EndFrame() {
    stats_.quadsLastFrame = frame_.size();
    stats_.textureChangesLastFrame = 0;
    // Starts at an id meant to match no quad, so the first quad counts as a change too. Quads with
    // textures A, A, B, A give 3 changes.
    TextureId last{~0u};
    for (const Quad& q : frame_) {
        if (!(q.texture == last)) ++stats_.textureChangesLastFrame;
        last = q.texture;
    }
    ++stats_.framesPresented;
    // The finished quads become lastFrame_, and the old buffer goes back to be refilled. The clear
    // colour follows in the same step, so both describe one frame.
    std::swap(lastFrame_, frame_);
    lastClear_ = clear_;
}

bool HeadlessGraphics::SaveScreenshot(const std::string& path) {
    Log("Graphics: no screenshot without a window (" + path + ")");
    return false;
}

// The pointer leads into textures_ itself, so do not keep it across a Release, which can erase a
// text's record.
const HeadlessGraphics::TextureRecord* HeadlessGraphics::Texture(TextureId id) const {
    auto it = textures_.find(id.value);
    return it == textures_.end() ? nullptr : &it->second;
}

// Searches the last finished frame, not the one being drawn, and returns matches in drawing order.
// The match is exact: the whole text, or the source key for an image. Records are looked up at the
// time of the call, so a text released since that frame is no longer found.
std::vector<Quad> HeadlessGraphics::QuadsShowing(std::string_view what) const {
    std::vector<Quad> out;
    for (const Quad& q : lastFrame_) {
        const TextureRecord* rec = Texture(q.texture);
        if (!rec) continue;
        const bool match = rec->kind == TextureRecord::Kind::Text ? rec->text.text == what : rec->source.key == what;
        if (match) out.push_back(q);
    }
    return out;
}

}  // namespace engine
