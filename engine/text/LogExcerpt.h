// SPDX-License-Identifier: MIT
#pragma once

// What a log line shows of text that came from outside (a file, a download, a player's name): the
// first characters, escaped so that the line stays one readable line of valid UTF-8 whatever the
// bytes were, and cut.
//
//   LogExcerpt("level\n\xff one")        // level\n\xFF one        (backslash escapes, as written)
//   LogExcerpt(std::string(5000, 'a'))   // 48 a's, then "..."
//
// Printable characters (UTF-8 included) stand as they are. A backslash is doubled; line breaks,
// tabs and other control characters, bytes that are not UTF-8, and the invisible characters that
// reorder or hide text (bidirectional overrides, line and paragraph separators, the byte order
// mark) are written as \n, \r, \t, \xNN or \u{NNNN}. Each counts as one character.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kLogExcerptCharacters = 48;

// At most `maxCharacters` characters of `text`, then "..." when there was more. Reads no further
// into `text` than it shows.
std::string LogExcerpt(std::string_view text, std::size_t maxCharacters = kLogExcerptCharacters);

}  // namespace engine
