// SPDX-License-Identifier: MIT
// Text cut by characters: never inside a character, whatever the bytes are.

#include <gtest/gtest.h>

#include <string>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

TEST(Utf8, CutsByCharactersAndEndsACutWithAnEllipsis) {
    struct Case {
        std::string text;
        std::size_t most;
        std::string cut;
    };
    const Case cases[] = {
        {"Level 12", 8, "Level 12"},                   // fits exactly
        {"Level 12", 20, "Level 12"},
        {"Level 123", 8, "Level 1\xE2\x80\xA6"},        // one too many: 7 characters and the ellipsis
        {"Zoë Zoë", 4, "Zoë\xE2\x80\xA6"},              // an accent is one character of two bytes
        {"\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8E", 2, "\xF0\x9F\x8D\x8E\xE2\x80\xA6"},  // emoji
        {"\xff\xfe\xfd", 2, "\xff\xE2\x80\xA6"},         // bytes that are no UTF-8 count one each
        {"ab\xe2\x98" "c", 4, "ab\xe2\xE2\x80\xA6"},       // a sequence cut short: its bytes count alone
        {"abc", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CutToCharacters(c.text, c.most), c.cut) << c.text << " / " << c.most;
}

TEST(Utf8, APrefixReadsNoFurtherThanItCounts) {
    const std::string huge = "é" + std::string(4u << 20, 'x');
    EXPECT_EQ(Utf8PrefixBytes(huge, 3), 4u);
    EXPECT_EQ(Utf8PrefixBytes("é", 5), 2u);
    EXPECT_EQ(CutToCharacters(huge, 3), "éx\xE2\x80\xA6");
}

}  // namespace
}  // namespace engine
