// SPDX-License-Identifier: MIT
#pragma once

// Small sound files made in the tests: WAV chunks by hand, and the two Ogg pages whose headers
// tell a Vorbis stream's rate and length.

#include <cstdint>
#include <string>

namespace engine::testing {

inline void PutLe(std::string& s, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A RIFF chunk: id, size, body, padded to an even size.
inline std::string Chunk(const std::string& id, const std::string& body, std::uint32_t sizeField = 0xffffffffu) {
    std::string s = id;
    PutLe(s, sizeField == 0xffffffffu ? body.size() : sizeField, 4);
    s += body;
    if (body.size() % 2) s.push_back('\0');
    return s;
}

inline std::string FmtChunk(int channels, int rate, int bits, std::uint16_t formatTag = 1) {
    std::string b;
    const int blockAlign = channels * bits / 8;
    PutLe(b, formatTag, 2);
    PutLe(b, static_cast<std::uint64_t>(channels), 2);
    PutLe(b, static_cast<std::uint64_t>(rate), 4);
    PutLe(b, static_cast<std::uint64_t>(rate * blockAlign), 4);
    PutLe(b, static_cast<std::uint64_t>(blockAlign), 2);
    PutLe(b, static_cast<std::uint64_t>(bits), 2);
    if (formatTag == 0xFFFE) b.append(24, '\0');  // the extensible part, unused here
    return Chunk("fmt ", b);
}

inline std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    PutLe(s, chunks.size() + 4, 4);
    return s + "WAVE" + chunks;
}

// A plain PCM file of `seconds` of silence.
inline std::string Wav(double seconds, int rate = 8000, int channels = 1, int bits = 16) {
    const auto frames = static_cast<std::size_t>(seconds * rate + 0.5);
    return Riff(FmtChunk(channels, rate, bits) +
                Chunk("data", std::string(frames * static_cast<std::size_t>(channels * bits / 8), '\0')));
}

inline std::string OggPage(std::uint64_t granule, std::uint32_t serial, const std::string& packet) {
    std::string s = "OggS";
    s.push_back('\0');                        // version
    s.push_back(granule == 0 ? '\x02' : '\x04');  // first / last page
    PutLe(s, granule, 8);
    PutLe(s, serial, 4);
    PutLe(s, 0, 4);  // sequence
    PutLe(s, 0, 4);  // checksum (not checked by header readers)
    s.push_back('\x01');
    s.push_back(static_cast<char>(packet.size()));
    return s + packet;
}

// An Ogg Vorbis stream's first and last pages around some filler.
inline std::string Ogg(int rate, int channels, std::uint64_t samples) {
    std::string id = "\x01vorbis";
    PutLe(id, 0, 4);
    id.push_back(static_cast<char>(channels));
    PutLe(id, static_cast<std::uint64_t>(rate), 4);
    id.append(12, '\0');  // bitrates
    id.push_back('\xb8');
    id.push_back('\x01');
    return OggPage(0, 0x1234, id) + std::string(3000, 'x') + OggPage(samples, 0x1234, std::string(40, 'y'));
}

}  // namespace engine::testing
