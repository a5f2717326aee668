// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#include <charconv>
// Checks the text form of floats and doubles: it must be short, match texts written earlier, and
// read back to the same bits under whatever locale the process has set. Values go out through
// Shortest or ToJson and come back through ParseNumber or FromJson, and are compared as bit
// patterns so that a lost sign of zero shows. Where the standard library has floating-point
// to_chars, this macro adds a comparison with its output. The locale test changes process-wide
// state and has to put it back.
#define LUMIQ_HAVE_FLOAT_TO_CHARS 1
#endif

#include "engine/json/JsonRecord.h"
#include "engine/json/NumberText.h"
#include "support/TestWorld.h"

namespace {

using engine::ParseNumber;

// Copies raw bytes, which is the defined way to reinterpret a value. Both types must have the same
// size, because sizeof(T) bytes are read from the argument; that is why callers cast a 64-bit
// random number to uint32_t before making a float.
template <class T, class Bits>
T FromBits(Bits bits) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The reverse of FromBits. The result type comes first in the template list so a call names only
// that one, and the value's type is deduced.
template <class Bits, class T>
Bits ToBits(T value) {
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <class T>
std::string Shortest(T value) {
    // The buffer is not initialised and no terminator is relied on: what WriteShortest returns
    // tells the string where the text ends.
    char text[engine::kNumberTextCapacity];
    return std::string(text, engine::WriteShortest(text, value));
}

// Floats and doubles with the text the JSON writer gave them before it had its own number text
// (snapshots and preferences on players' devices hold such texts): the same text comes out now,
// and it reads back to the same bits.
struct StoredFloat {
    // The value is kept as a bit pattern, so the expected float does not depend on how a decimal
    // literal is converted.
    std::uint32_t bits;
    const char* text;
};
// Covers the edges of the format next to everyday values: 0x7f7fffff is the largest finite float,
// 0x00800000 the smallest normal one and 0x00000001 the smallest subnormal. As a worked entry,
// 0x4b800000 has exponent field 151 and an empty mantissa, so it is 2 to the power 151 - 127 = 24,
// or 16777216.
const StoredFloat kStoredFloats[] = {
    {0x3dcccccdu, "0.1"},           {0xc00ccccdu, "-2.2"},           {0xbf0cccccu, "-0.54999995"},
    {0x3ee66660u, "0.4499998"},     {0x3eaaaaabu, "0.33333334"},     {0x3f2aaaabu, "0.6666667"},
    {0x33d6bf95u, "1e-07"},         {0x4b800000u, "16777216.0"},     {0x4c400000u, "50331648.0"},
    {0x7f7fffffu, "3.4028235e+38"}, {0x00800000u, "1.1754944e-38"},  {0x00000001u, "1e-45"},
    {0x80000000u, "-0.0"},          {0x61259375u, "1.9089614e+20"},  {0x4ceb79a3u, "123456792.0"},
    {0x501502f9u, "1e+10"},         {0x3e99999au, "0.3"},            {0x402b3333u, "2.675"},
    {0x3727c5acu, "1e-05"},         {0x38d1b717u, "1e-04"},          {0x3a83126fu, "0.001"},
    {0x42c80000u, "100.0"},         {0x6258d727u, "1e+21"},          {0x64078678u, "1e+22"},
    {0x40490fdbu, "3.1415927"},     {0xbfb9999au, "-1.45"},          {0x00000005u, "7e-45"},
    {0x50000026u, "8589973504.0"},  {0x4f800000u, "4294967296.0"},   {0x449a522bu, "1234.5677"},
    {0x007fffffu, "1.1754942e-38"},
};
struct StoredDouble {
    std::uint64_t bits;
    const char* text;
};
// Same idea for doubles. 0x4340000000000000 is 2 to the power 53, from where on not every integer
// has a double of its own. Large whole numbers in fixed layout show all their digits, as in
// 123456789012345683968.0.
const StoredDouble kStoredDoubles[] = {
    {0x3fb999999999999aull, "0.1"},
    {0x3fd3333333333334ull, "0.30000000000000004"},
    {0x3fd5555555555555ull, "0.3333333333333333"},
    {0x4480f0cf064dd592ull, "1e+22"},
    {0x44b52d02c7e14af6ull, "1e+23"},
    {0x0000000000000001ull, "5e-324"},
    {0x7fefffffffffffffull, "1.7976931348623157e+308"},
    {0x0010000000000000ull, "2.2250738585072014e-308"},
    {0x000fffffffffffffull, "2.225073858507201e-308"},
    {0x441ac53a7e04bcdaull, "123456789012345683968.0"},
    {0x4340000000000000ull, "9007199254740992.0"},
    {0x43e0000000000000ull, "9223372036854775808.0"},
    {0x4380000000000000ull, "144115188075855872.0"},
    {0x430c6bf526340000ull, "1e+15"},
    {0x4341c37937e08000ull, "1e+16"},
    {0x3f50624dd2f1a9fcull, "0.001"},
    {0x3f1a36e2eb1c432dull, "1e-04"},
    {0x405edd2f1a9fbe77ull, "123.456"},
    {0xbe5ad7f29abcaf48ull, "-2.5e-08"},
    {0x7fb9999999999999ull, "1.7976931348623158e+307"},
    {0x4011666666666666ull, "4.35"},
};

TEST(NumberText, StoredTextsComeOutAgainAndReadBackBitForBit) {
    for (const StoredFloat& c : kStoredFloats) {
        const auto value = FromBits<float>(c.bits);
        SCOPED_TRACE(c.text);
        // ToJson puts ".0" behind a whole number in fixed layout, which Shortest does not: the
        // same 100 is "100.0" here and "100" there.
        EXPECT_EQ(engine::ToJson(value), c.text);
        const std::optional<float> back = engine::FromJson<float>(c.text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(ToBits<std::uint32_t>(*back), c.bits);
    }
    for (const StoredDouble& c : kStoredDoubles) {
        const auto value = FromBits<double>(c.bits);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::ToJson(value), c.text);
        const std::optional<double> back = engine::FromJson<double>(c.text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(ToBits<std::uint64_t>(*back), c.bits);
    }
    // Of all 2^32 floats, only these two come out in another text than before: their shortest text
    // 7.038531e-26 reads back, as a double narrowed to a float, to a neighbour. The old writer
    // fell back to nine digits, the new one to the double's own digits; both read back.
    for (const std::uint32_t bits : {0x15ae43fdu, 0x95ae43fdu}) {
        // The two patterns differ only in the top bit, which is the sign, so the expected texts
        // differ only by a leading minus.
        const bool negative = bits >> 31 != 0;
        const std::string before = negative ? "-7.03853069e-26" : "7.03853069e-26";
        const std::string now = engine::ToJson(FromBits<float>(bits));
        EXPECT_EQ(now, negative ? "-7.038530691851209e-26" : "7.038530691851209e-26");
        // Both the earlier and the present text must lead to the same float, or values already
        // stored would change when loaded.
        for (const std::string& text : {before, now}) {
            const std::optional<float> back = engine::FromJson<float>(text);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_EQ(ToBits<std::uint32_t>(*back), bits) << text;
        }
    }
}

TEST(NumberText, LayoutIsTheShorterOfFixedAndScientific) {
    // Fixed layout wins a tie. 10000 and 1e+04 both take five characters, so 1e4 stays fixed;
    // 100000 takes six against five for 1e+05, so 1e5 turns scientific. On the small side, 0.001
    // ties with 1e-03 and stays, while 0.0001 is one longer than 1e-04.
    const std::pair<double, const char*> cases[] = {
        {1.0, "1"},          {-0.0, "-0"},         {0.0, "0"},           {100.0, "100"},
        {1e4, "10000"},      {1e5, "1e+05"},       {123456.0, "123456"}, {0.001, "0.001"},
        {0.0001, "1e-04"},   {0.00012, "0.00012"}, {1.5e-300, "1.5e-300"}, {-1e100, "-1e+100"},
        {1e21, "1e+21"},     {12.5, "12.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Shortest(value), text) << text;
}

TEST(NumberText, EveryFloatAndDoubleReadsBackBitForBit) {
    // Random bit patterns: every exponent, the subnormals, both signs.
    std::mt19937_64 random(20240617);
    for (int i = 0; i < 100000; ++i) {
        const auto f = FromBits<float>(static_cast<std::uint32_t>(random()));
        const auto d = FromBits<double>(static_cast<std::uint64_t>(random()));
        // Infinities and NaNs occur among random patterns but have no number text, so they are
        // left out here and for doubles below.
        if (std::isfinite(f)) {
            const std::string text = Shortest(f);
            const std::optional<double> back = ParseNumber(text);
            ASSERT_TRUE(back.has_value()) << text;
            // The text is read as a double and then narrowed, so it is rounded twice. The shortest
            // text for a float must survive that as well, not just a direct conversion.
            ASSERT_EQ(ToBits<std::uint32_t>(static_cast<float>(*back)), ToBits<std::uint32_t>(f)) << text;
            ASSERT_LE(text.size(), engine::kNumberTextCapacity);
#ifdef LUMIQ_HAVE_FLOAT_TO_CHARS
            char expected[64];
            // Compares the whole text, so the choice of layout and the form of the exponent must
            // agree too, not only the digits.
            ASSERT_EQ(text, std::string(expected, std::to_chars(expected, expected + sizeof expected, f).ptr));
#endif
        }
        if (std::isfinite(d)) {
            const std::string text = Shortest(d);
            const std::optional<double> back = ParseNumber(text);
            ASSERT_TRUE(back.has_value()) << text;
            ASSERT_EQ(ToBits<std::uint64_t>(*back), ToBits<std::uint64_t>(d)) << text;
            ASSERT_LE(text.size(), engine::kNumberTextCapacity);
#ifdef LUMIQ_HAVE_FLOAT_TO_CHARS
            char expected[64];
            ASSERT_EQ(text, std::string(expected, std::to_chars(expected, expected + sizeof expected, d).ptr));
            double fromChars = 0.0;
            // A second, independent reader of the same digits. The buffer has just been shown to
            // equal text, so text.size() is its valid length.
            std::from_chars(expected, expected + text.size(), fromChars);
            ASSERT_EQ(ToBits<std::uint64_t>(*ParseNumber(text)), ToBits<std::uint64_t>(fromChars)) << text;
#endif
        }
    }
}

TEST(NumberText, ParsesJsonNumbersOnly) {
    // Most rows aim at rounding. 9007199254740993 lies midway between two doubles and goes to the
    // even one. The two long texts near 1 differ only in their last digit: the first is exactly
    // halfway and rounds down to 1, the second is a trace above and rounds up, so no digit may be
    // ignored. Too small a number, like 1e-400, becomes zero and is accepted.
    const std::pair<const char*, double> valid[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"12", 12.0},
        {"12.0", 12.0},
        {"-12.5e1", -125.0},
        {"1E2", 100.0},
        {"1e+2", 100.0},
        {"2.5e-3", 0.0025},
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},  // halfway: to the even neighbour
        {"1.00000000000000011102230246251565404236316680908203125", 1.0},  // exactly halfway above 1
        {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
        {"12345678901234567890123", 1.2345678901234568e22},
        {"4.9406564584124654e-324", 5e-324},
        {"1e-400", 0.0},
        {"0.000000000000000000000000000000000000001", 1e-39},
        {"1797693134862315708145274237317043567981e269", 1.7976931348623157e308},
    };
    for (const auto& [text, value] : valid) {
        const std::optional<double> parsed = ParseNumber(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        // The "-0" row needs the comparison by bits, since -0.0 == 0.0 holds for values.
        EXPECT_EQ(ToBits<std::uint64_t>(*parsed), ToBits<std::uint64_t>(value)) << text;
    }
    // JSON allows no leading plus, no extra leading zero, no bare point and no surrounding space,
    // and the whole text must be used up. 1e400 and -1e400 are well formed but exceed the range of
    // a double; unlike underflow, that is a failure.
    for (const char* text : {"", "-", "+1", ".5", "1.", "01", "1e", "1e+", "0x10", "nan", "inf", " 1", "1 ", "1,5",
                             "1e400", "-1e400", "1.5.2", "--1", "1e5.0"}) {
        EXPECT_FALSE(ParseNumber(text).has_value()) << '"' << text << '"';
    }
}

// A locale whose decimal mark is a comma: an installed one, or one compiled for this test from the
// system's locale sources (glibc finds it through LOCPATH).
bool DecimalComma() { return std::localeconv()->decimal_point[0] == ','; }

// On success the locale found is left in force and its name returned. On nullptr another locale
// may still be set, because a candidate can load and yet have no decimal comma; the caller has to
// restore the earlier one in both cases.
const char* CommaLocale(const std::string& folder) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) && DecimalComma()) return name;
#ifndef __EMSCRIPTEN__
    const std::string made = folder + "/de_DE.UTF-8";
    const std::string command = "localedef -i de_DE -f UTF-8 '" + made + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) {
        // Must come before the setlocale call below, which looks up the new locale by name under
        // this folder.
        setenv("LOCPATH", folder.c_str(), 1);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && DecimalComma()) return "de_DE.UTF-8";
    }
#else
    (void)folder;
#endif
    return nullptr;
}

TEST(NumberText, IgnoresTheProcessLocale) {
    // A null second argument only asks for the current name. It is copied into a string because
    // later setlocale calls may overwrite the storage behind the returned pointer.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    // Declared at test scope so the folder outlasts the use of a locale compiled into it.
    engine::testing::TempDir folder;
    const char* comma = CommaLocale(folder.str());
    if (!comma) {
        // Restored before the skip, which returns from the test at once.
        std::setlocale(LC_NUMERIC, before.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed, and none could be made";
    }
    char printed[16];
    // A control: printf follows the locale, so "2,5" proves that the comma is really in force.
    // Without it the checks below could pass under a locale with a point.
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    ASSERT_STREQ(printed, "2,5") << "the locale in force has no decimal comma";
    EXPECT_EQ(Shortest(2.5), "2.5");
    EXPECT_EQ(Shortest(0.1f), "0.1");
    EXPECT_EQ(ParseNumber("2.5"), 2.5);
    EXPECT_EQ(ParseNumber("1.00000000000000011102230246251565404236316680908203126"), 1.0000000000000002);
    // The locale must not widen the accepted grammar either: a comma stays invalid even where it
    // is the decimal mark.
    EXPECT_FALSE(ParseNumber("2,5").has_value());
    // The locale belongs to the whole process, so tests that run later would otherwise inherit the
    // comma.
    std::setlocale(LC_NUMERIC, before.c_str());
    unsetenv("LOCPATH");
}

}  // namespace
