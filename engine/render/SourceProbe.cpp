// SPDX-License-Identifier: MIT
#include "engine/render/SourceProbe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// Judges picture and font sources by their leading bytes and answers with a Result that is either
// ok or carries an error text. The file checks first read a bounded head into memory; a picture
// head that opens with the PNG byte goes through the same header check as PNG data already in
// memory, and other heads are searched for an SVG tag. The size helper at the end is plain
// arithmetic and reads no data.
constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

SourceProbe::Result Fail(std::string why) {
    SourceProbe::Result r;
    r.error = std::move(why);
    return r;
}

// Up to `limit` bytes from the start of a file; false when it cannot be opened.
bool ReadHead(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Sized to the limit, then cut to the count really read, so a file shorter than the limit
    // still succeeds and an empty one gives an empty vector.
    out.resize(limit);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(limit));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

}  // namespace

SourceProbe::Result SourceProbe::Png(const std::uint8_t* data, std::size_t size, int maxSide) {
    // Signature, then the first chunk must be IHDR: length 13, "IHDR", width, height.
    if (!data || size < 8 + 8 + 13) return Fail("not a PNG (too short)");
    if (!std::equal(kPngSignature.begin(), kPngSignature.end(), data)) return Fail("not a PNG");
    if (ReadBigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return Fail("PNG without a header chunk");
    const std::uint32_t w = ReadBigEndian32(data + 16);
    const std::uint32_t h = ReadBigEndian32(data + 20);
    if (w == 0 || h == 0) return Fail("PNG of zero size");
    // Compared as unsigned before the casts to int below: a width of 0x80000000 would turn
    // negative as an int and pass under the limit.
    if (w > static_cast<std::uint32_t>(maxSide) || h > static_cast<std::uint32_t>(maxSide))
        return Fail("PNG of " + std::to_string(w) + " x " + std::to_string(h) + " is over the limit of " +
                    std::to_string(maxSide));
    Result r;
    r.ok = true;
    r.png = true;
    r.width = static_cast<int>(w);
    r.height = static_cast<int>(h);
    return r;
}

SourceProbe::Result SourceProbe::PictureFile(const std::string& path, int maxSide) {
    std::vector<std::uint8_t> head;
    if (!ReadHead(path, 4096, head)) return Fail("cannot open the file");
    if (head.empty()) return Fail("empty file");
    if (head[0] == kPngSignature[0]) return Png(head.data(), head.size(), maxSide);
    const std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
    // The tag must lie within the 4096 bytes read. The SVG's own size is not read, so width and
    // height stay 0.
    if (text.find("<svg") == std::string_view::npos) return Fail("neither a PNG nor an SVG");
    Result r;
    r.ok = true;
    return r;
}

SourceProbe::Result SourceProbe::FontFile(const std::string& path) {
    std::vector<std::uint8_t> head;
    if (!ReadHead(path, 4, head)) return Fail("cannot open the font file");
    if (head.size() < 4) return Fail("not a font file");
    const std::uint32_t tag = ReadBigEndian32(head.data());
    const bool font = tag == 0x00010000u || tag == 0x4F54544Fu /* OTTO */ || tag == 0x74727565u /* true */ ||
                      tag == 0x74746366u /* ttcf */;
    if (!font) return Fail("not a font file");
    Result r;
    r.ok = true;
    return r;
}

void SourceProbe::FitInside(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight) {
    // An unknown size takes the whole box, which also keeps zero out of the divisions below.
    if (width <= 0 || height <= 0) {
        outWidth = boxWidth;
        outHeight = boxHeight;
        return;
    }
    const double scale = std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    // For 400 x 200 in a 100 x 100 box the scale is min(0.25, 0.5) = 0.25, giving 100 x 50. The
    // lower bound matters for thin pictures: 1000 x 1 in that box rounds to a height of 0 and is
    // raised to 1.
    outWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, std::max(1, boxWidth));
    outHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, std::max(1, boxHeight));
}

}  // namespace engine
