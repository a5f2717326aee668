#include "engine/text/LogExcerpt.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// The code point of the UTF-8 sequence at `text[at]` and its length; length 0 when the bytes
// there are no well-formed sequence (overlong forms, surrogates and values past U+10FFFF
// included).
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

Decoded DecodeUtf8(std::string_view text, std::size_t at) {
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
    if (at + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        value = (value << 6) | (byte(at + i) & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
    return {value, length};
}

// Characters that print nothing or change how the rest of the line reads.
bool IsHidden(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) ||                     // C1 controls
           c == 0x061C || c == 0x200E || c == 0x200F ||    // bidirectional marks
           (c >= 0x2028 && c <= 0x202E) ||                 // line and paragraph separators, overrides
           (c >= 0x2066 && c <= 0x2069) ||                 // bidirectional isolates
           c == 0xFEFF;                                    // byte order mark
}

void AppendHex(std::string& out, const char* format, unsigned value) {
    char text[16];
    const int n = std::snprintf(text, sizeof text, format, value);
    if (n > 0) out.append(text, static_cast<std::size_t>(n));
}

}  // namespace

std::string LogExcerpt(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t at = 0;
    std::size_t shown = 0;
    while (at < text.size() && shown < maxCharacters) {
        const Decoded d = DecodeUtf8(text, at);
        ++shown;
        if (d.length == 0) {
            AppendHex(out, "\\x%02X", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        const char32_t c = d.codePoint;
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            AppendHex(out, "\\x%02X", static_cast<unsigned>(c));
        } else if (IsHidden(c)) {
            AppendHex(out, "\\u{%04X}", static_cast<unsigned>(c));
        } else {
            out.append(text.data() + at, d.length);
        }
        at += d.length;
    }
    if (at < text.size()) out += "...";
    return out;
}

}  // namespace engine
