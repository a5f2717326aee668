// SPDX-License-Identifier: MIT
#include "engine/text/Utf8.h"

namespace engine {

// Decodes UTF-8 one code point at a time, and measures and cuts text in those steps. DecodeUtf8
// reports length 0 for a malformed place; Utf8PrefixBytes turns that into a step of one byte, so
// its walk keeps moving, and CutToCharacters takes its cutting places from that walk.
Utf8Char DecodeUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return {};
    }
    // Must come before the loop, which would otherwise read past the end.
    if (at + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        // Six bits per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte(at + i) & 0x3Fu);
    }
    // `smallest` catches overlong forms: C0 AF decodes to 0x2F, below 0x80.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

std::size_t Utf8PrefixBytes(std::string_view text, std::size_t maxCharacters) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < maxCharacters && at < text.size(); ++n) {
        const std::size_t length = DecodeUtf8(text, at).length;
        at += length == 0 ? 1 : length;
    }
    return at;
}

std::string CutToCharacters(std::string_view text, std::size_t maxCharacters) {
    if (Utf8PrefixBytes(text, maxCharacters) == text.size()) return std::string(text);
    // Returns before the subtraction below, which would wrap around at 0.
    if (maxCharacters == 0) return {};
    std::string cut(text.substr(0, Utf8PrefixBytes(text, maxCharacters - 1)));
    cut += "\xE2\x80\xA6";
    return cut;
}

}  // namespace engine
