// SPDX-License-Identifier: MIT
// The browser build's floating-point <charconv> (web/compat/charconv): the text the desktop's
// standard library writes, and values that read back exactly.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace {

// Lets to_chars pick the format and the number of digits, and builds the string from the returned
// end pointer because to_chars writes no terminator. The type matters: 0.1f passed as a double
// would need many more digits to read back than "0.1".
template <class T>
std::string Shortest(T value) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(text, r.ptr);
}

TEST(WebCharconv, ShortestTextIsWhatTheDesktopWrites) {
    // Expected texts are libstdc++'s output for the same values.
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {0.1, "0.1"},       {1.5, "1.5"},         {100.0, "100"},         {1e20, "1e+20"},
        {1e-5, "1e-05"},    {0.0001, "1e-04"},    {123456789.0, "123456789"}, {1e16, "1e+16"},
        {-2.5, "-2.5"},     {0.0, "0"},           {-0.0, "-0"},           {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},             {0.000123, "0.000123"},
        {120000.0, "120000"}, {1e15, "1e+15"},
    };
    // Plain to_chars takes the shorter of the fixed and scientific forms, and fixed on a tie.
    // 0.0001 is six characters against five for "1e-04", so scientific wins; 0.000123 is eight
    // either way, so it stays fixed.
    for (const auto& c : doubles) EXPECT_EQ(Shortest(c.value), c.text) << c.text;
    const struct {
        float value;
        const char* text;
    } floats[] = {{0.1f, "0.1"}, {16777216.0f, "16777216"}, {3.4028235e+38f, "3.4028235e+38"},
                  {1e-7f, "1e-07"}, {0.3f, "0.3"}, {2.0f / 3.0f, "0.6666667"},
                  {34089789440.0f, "34089789440"}};
    // 34089789440 reads back from seven digits, but "3.408979e+10" is one character longer than
    // the fixed form, and the fixed form must then show the exact integer, not digits padded with
    // zeros.
    for (const auto& c : floats) EXPECT_EQ(Shortest(c.value), c.text) << c.text;
    EXPECT_EQ(Shortest(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(Shortest(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(Shortest(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(WebCharconv, GeneralAndPrecisionForms) {
    char text[64];
    // The general form chooses by exponent instead of length: fixed from -4 up to 5, scientific
    // outside that. So 0.0001 stays fixed here, though the plain call shortens it.
    const auto general = [&](double v) {
        return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::general).ptr);
    };
    EXPECT_EQ(general(0.0001), "0.0001");
    EXPECT_EQ(general(123456789.0), "1.23456789e+08");
    EXPECT_EQ(general(120000.0), "120000");
    // Precision counts significant digits, so nine of them expose the float's rounding error.
    const auto r = std::to_chars(text, text + sizeof text, 0.1f, std::chars_format::general, 9);
    EXPECT_EQ(std::string(text, r.ptr), "0.100000001");
    // Too small a buffer: nothing claimed written.
    char tiny[3];
    const auto small = std::to_chars(tiny, tiny + sizeof tiny, 1234.5);
    EXPECT_EQ(small.ec, std::errc::value_too_large);
    EXPECT_EQ(small.ptr, tiny + sizeof tiny);
}

TEST(WebCharconv, EveryShortestTextReadsBackExactly) {
    std::mt19937_64 random(20240613);
    // The fixed seed makes a failure repeatable. Random bit patterns spread over the whole
    // exponent range, tiny and huge values alike.
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // NaN never equals itself, so it could not pass the comparison below.
        if (!std::isfinite(d)) continue;
        const std::string text = Shortest(d);
        double back = 0.0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        ASSERT_EQ(back, d) << text;
        const float f = static_cast<float>(d);
        // Doubles too large for a float become infinity and are skipped; very small ones become
        // zero and are still checked.
        if (!std::isfinite(f)) continue;
        const std::string ftext = Shortest(f);
        float fback = 0.0f;
        std::from_chars(ftext.data(), ftext.data() + ftext.size(), fback);
        ASSERT_EQ(fback, f) << ftext;
    }
}

TEST(WebCharconv, ReadingTakesWhatFromCharsTakes) {
    const struct {
        const char* text;
        std::errc ec;
        // Characters consumed: "1e" stops after the 1 because its exponent has no digits, while
        // "1e999" is consumed whole although its value does not fit.
        std::size_t used;
        double value;
    } cases[] = {
        {"1.5", std::errc(), 3, 1.5},          {"-0.25x", std::errc(), 5, -0.25},
        {"1e5", std::errc(), 3, 1e5},          {"1e", std::errc(), 1, 1.0},
        {".5", std::errc(), 2, 0.5},           {"+1", std::errc::invalid_argument, 0, 0.0},
        {" 1", std::errc::invalid_argument, 0, 0.0}, {"abc", std::errc::invalid_argument, 0, 0.0},
        {"1e999", std::errc::result_out_of_range, 5, 0.0},
    };
    for (const auto& c : cases) {
        double value = 0.0;
        const std::size_t n = std::strlen(c.text);
        const auto r = std::from_chars(c.text, c.text + n, value);
        EXPECT_EQ(r.ec, c.ec) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(r.ptr - c.text), c.used) << c.text;
        // On an error from_chars leaves the value alone, so the table's number counts only on
        // success.
        if (c.ec == std::errc()) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double inf = 0.0;
    const char* text = "inf";
    EXPECT_EQ(std::from_chars(text, text + 3, inf).ec, std::errc());
    EXPECT_TRUE(std::isinf(inf));
}

}  // namespace
