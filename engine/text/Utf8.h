// SPDX-License-Identifier: MIT
#pragma once

// UTF-8 read a character (a code point) at a time: for cutting text by characters, never inside
// one. Bytes that are no well-formed sequence (overlong forms, surrogates, values past U+10FFFF,
// a sequence cut short) count as one character each, so that any bytes can be walked.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 0;  // bytes; 0 when the byte at that place starts no well-formed sequence
};

// The character at `text[at]` (`at` < text.size()).
Utf8Char DecodeUtf8(std::string_view text, std::size_t at);

// The bytes of the first `maxCharacters` characters of `text` (all of it when it has fewer).
std::size_t Utf8PrefixBytes(std::string_view text, std::size_t maxCharacters);

// `text` as it is when it has at most `maxCharacters` characters; otherwise its first
// `maxCharacters` - 1 characters and an ellipsis ("…"), `maxCharacters` in all.
std::string CutToCharacters(std::string_view text, std::size_t maxCharacters);

}  // namespace engine
