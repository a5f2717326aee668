// SPDX-License-Identifier: MIT
#include "engine/text/LogExcerpt.h"

#include <cstdint>
#include <cstdio>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Characters that print nothing or change how the rest of the line reads.
bool IsHidden(char32_t c) {
    // ASCII controls are absent here because LogExcerpt escapes them before it asks.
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

// The limit counts characters read, not characters written: two line breaks with a limit of 1 give
// \n and then "...", five characters. With a limit of 0, any text that is not empty gives just
// "...".
std::string LogExcerpt(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t at = 0;
    std::size_t shown = 0;
    while (at < text.size() && shown < maxCharacters) {
        const Utf8Char d = DecodeUtf8(text, at);
        ++shown;
        // Only the one bad byte is skipped, so decoding resumes at the very next byte: 0xE2
        // followed by 'a' gives \xE2 and then a plain a.
        if (d.length == 0) {
            AppendHex(out, "\\x%02X", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        const char32_t c = d.codePoint;
        // Doubled so that a backslash and an n in the text stay distinct from an escaped line
        // break.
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
