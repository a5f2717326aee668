// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "engine/text/LogExcerpt.h"

namespace engine {
namespace {

TEST(LogExcerpt, PrintableTextStandsAndTheRestIsEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"level_12", "level_12"},
        {"Zoë ☃ 日本", "Zoë ☃ 日本"},
        {"a\\b", "a\\\\b"},
        {"two\nlines\r\tand\x1b[31m red", "two\\nlines\\r\\tand\\x1B[31m red"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\x7f", "\\x7F"},
        {"bad \xff\xfe bytes", "bad \\xFF\\xFE bytes"},
        {"cut \xe2\x98", "cut \\xE2\\x98"},           // a sequence cut short
        {"over\xc0\xaflong", "over\\xC0\\xAFlong"},   // an overlong '/'
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"rtl \xe2\x80\xaetxt.exe", "rtl \\u{202E}txt.exe"},  // hides the real ending
        {"\xef\xbb\xbf{}", "\\u{FEFF}{}"},
        {"c1 \xc2\x85", "c1 \\u{0085}"},
    };
    for (const auto& [raw, shown] : cases) EXPECT_EQ(LogExcerpt(raw), shown) << shown;
}

TEST(LogExcerpt, CutsAfterCharactersNotBytes) {
    EXPECT_EQ(LogExcerpt(std::string(48, 'a')), std::string(48, 'a'));
    // The default limit is 48 characters, and the dots come on top of it.
    EXPECT_EQ(LogExcerpt(std::string(49, 'a')), std::string(48, 'a') + "...");
    std::string snowmen;
    for (int i = 0; i < 10; ++i) snowmen += "☃";
    EXPECT_EQ(LogExcerpt(snowmen, 3), "☃☃☃...");
    // The limit counts characters of the input, not of the output: two line breaks are kept,
    // though they show as four characters.
    EXPECT_EQ(LogExcerpt("\n\n\n\n", 2), "\\n\\n...");
    EXPECT_EQ(LogExcerpt(std::string(10000000, '\xff'), 4), "\\xFF\\xFF\\xFF\\xFF...");
    EXPECT_EQ(LogExcerpt("", 4), "");
}

}  // namespace
}  // namespace engine
