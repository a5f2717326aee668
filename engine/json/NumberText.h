// SPDX-License-Identifier: MIT
#pragma once

// Floating-point numbers to text and back, the way JSON writes them, without the process locale
// and without std::to_chars / std::from_chars for floating point (not every standard library we
// build with has them).
//
// Writing gives the shortest text that reads back to the same value, and among texts of that
// length the one nearest to it: 0.1 for 0.1, 1e+30 for 1e30, 0.33333334 for 1.0f / 3. The layout
// is that of printf's %f or %e (two exponent digits at least), whichever is shorter, %f on a
// tie: 100, 0.001, 1e-05, 1.5e+22. Integral values carry no ".0" here (JsonWriter adds it).
//
//   char text[engine::kNumberTextCapacity];
//   std::string_view written(text, engine::WriteShortest(text, 0.1f) - text);   // "0.1"
//   std::optional<double> back = engine::ParseNumber("0.1");                    // 0.1

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Room for the longest text WriteShortest gives ("-2.2250738585072014e-308" and the like).
inline constexpr std::size_t kNumberTextCapacity = 32;

// Writes `value` (finite) at `out`, which has room for kNumberTextCapacity characters, and returns
// the end of the text. A float's text is the shortest that reads back to the float (through
// ParseNumber and a narrowing to float); a double's, the shortest that reads back to the double.
char* WriteShortest(char* out, float value);
char* WriteShortest(char* out, double value);

void AppendShortest(std::string& out, float value);
void AppendShortest(std::string& out, double value);

// The value of a whole JSON number ("-12", "0.5", "1e-7"), correctly rounded to the nearest
// double; none for anything else (leading or trailing blanks, "+1", ".5", "1.", "0x10", "nan")
// and for a number too large for a double.
std::optional<double> ParseNumber(std::string_view text);

// The float that a number read as a double stands for: the nearest one. None when the double is
// not finite or lies so far beyond the largest float that it would round to infinity (the
// largest float's own text, 3.4028235e+38, reads as a double a little above it, and is in range).
std::optional<float> NarrowToFloat(double value);

}  // namespace engine
