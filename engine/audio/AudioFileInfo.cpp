// SPDX-License-Identifier: MIT
#include "engine/audio/AudioFileInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {
namespace {

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t U64(const unsigned char* p) {
    return static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
}

// Reads exactly `count` bytes at `offset`; false when the file is shorter.
bool ReadAt(std::ifstream& in, std::uint64_t offset, unsigned char* out, std::size_t count) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount()) == count;
}

constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

std::optional<AudioFileInfo> ReadWav(std::ifstream& in, std::uint64_t fileSize, std::string& error) {
    bool haveFormat = false, haveData = false;
    std::uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t sampleRate = 0, byteRate = 0;
    std::uint64_t dataSize = 0, dataOffset = 0;
    // Chunks follow the 12-byte RIFF header, each padded to an even size; "fmt " and "data" may
    // come in either order, with other chunks (LIST, fact ...) in between.
    std::uint64_t pos = 12;
    while (pos + 8 <= fileSize && !(haveFormat && haveData)) {
        unsigned char head[8];
        if (!ReadAt(in, pos, head, sizeof head)) break;
        const std::uint64_t size = U32(head + 4);
        const std::uint64_t body = pos + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < sizeof fmt || !ReadAt(in, body, fmt, sizeof fmt)) {
                error = "broken WAV format chunk";
                return std::nullopt;
            }
            formatTag = U16(fmt);
            channels = U16(fmt + 2);
            sampleRate = U32(fmt + 4);
            byteRate = U32(fmt + 8);
            blockAlign = U16(fmt + 12);
            bits = U16(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // A writer that streamed may leave the size unset (0xFFFFFFFF); a cut file is shorter
            // than its header says. Either way only the bytes that are there play.
            dataSize = std::min(size, fileSize - body);
            dataOffset = body;
            haveData = true;
        }
        pos = body + size + (size & 1);
    }
    if (!haveFormat) {
        error = "no WAV format chunk";
        return std::nullopt;
    }
    if (!haveData) {
        error = "no WAV data chunk";
        return std::nullopt;
    }
    if (channels == 0 || sampleRate == 0) {
        error = "broken WAV format chunk";
        return std::nullopt;
    }
    AudioFileInfo info;
    info.format = AudioFileInfo::Format::Wav;
    info.sampleRate = static_cast<int>(sampleRate);
    info.channels = channels;
    info.formatTag = formatTag;
    info.bitsPerSample = bits;
    info.dataOffset = dataOffset;
    info.dataBytes = dataSize;
    const bool plain = formatTag == kWavePcm || formatTag == kWaveFloat || formatTag == kWaveExtensible;
    if (plain && blockAlign > 0) {
        info.length = static_cast<double>(dataSize / blockAlign) / sampleRate;  // whole frames
    } else if (byteRate > 0) {
        info.length = static_cast<double>(dataSize) / byteRate;  // compressed: the average rate
    } else {
        error = "unsupported WAV encoding";
        return std::nullopt;
    }
    return info;
}

// An Ogg page header: "OggS", version, flags, granule position (8), serial (4), sequence (4),
// checksum (4), segment count, then the segment table.
constexpr std::size_t kOggHeader = 27;
constexpr std::size_t kMaxOggPage = kOggHeader + 255 + 255 * 255;

std::optional<AudioFileInfo> ReadOgg(std::ifstream& in, std::uint64_t fileSize, std::string& error) {
    unsigned char page[kOggHeader];
    if (!ReadAt(in, 0, page, sizeof page) || page[4] != 0) {
        error = "broken Ogg page";
        return std::nullopt;
    }
    const std::uint32_t serial = U32(page + 14);
    const std::size_t segments = page[26];
    std::vector<unsigned char> table(segments);
    if (!ReadAt(in, kOggHeader, table.data(), segments)) {
        error = "broken Ogg page";
        return std::nullopt;
    }
    // The first packet is the Vorbis identification header: 1, "vorbis", version (4),
    // channels (1), sample rate (4).
    unsigned char id[16];
    if (segments == 0 || !ReadAt(in, kOggHeader + segments, id, sizeof id) || id[0] != 1 ||
        std::memcmp(id + 1, "vorbis", 6) != 0) {
        error = "not an Ogg Vorbis stream";
        return std::nullopt;
    }
    AudioFileInfo info;
    info.format = AudioFileInfo::Format::OggVorbis;
    info.channels = id[11];
    info.sampleRate = static_cast<int>(U32(id + 12));
    if (info.channels == 0 || info.sampleRate <= 0) {
        error = "broken Vorbis header";
        return std::nullopt;
    }
    // The length is the granule position (samples per channel) of the stream's last page, which
    // starts within the last page's maximum size of the end.
    const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize, kMaxOggPage);
    std::vector<unsigned char> tail(static_cast<std::size_t>(tailSize));
    if (!ReadAt(in, fileSize - tailSize, tail.data(), tail.size())) {
        error = "cannot read the end of the Ogg stream";
        return std::nullopt;
    }
    for (std::size_t i = tail.size() >= kOggHeader ? tail.size() - kOggHeader + 1 : 0; i-- > 0;) {
        const unsigned char* p = tail.data() + i;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0 || U32(p + 14) != serial) continue;
        const std::uint64_t granule = U64(p + 6);
        if (granule == ~std::uint64_t{0}) continue;  // no packet ends on this page
        info.length = static_cast<double>(granule) / info.sampleRate;
        return info;
    }
    error = "no end of the Ogg stream found";
    return std::nullopt;
}

}  // namespace

std::optional<AudioFileInfo> AudioFileInfo::Read(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    if (end < 0) {
        error = "cannot read the file";
        return std::nullopt;
    }
    const auto fileSize = static_cast<std::uint64_t>(end);
    unsigned char magic[12];
    if (!ReadAt(in, 0, magic, sizeof magic)) {
        error = "not a WAV or Ogg Vorbis file";
        return std::nullopt;
    }
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
        return ReadWav(in, fileSize, error);
    if (std::memcmp(magic, "OggS", 4) == 0) return ReadOgg(in, fileSize, error);
    error = "not a WAV or Ogg Vorbis file";
    return std::nullopt;
}

}  // namespace engine
