// SPDX-License-Identifier: MIT
#pragma once

// How the sound tests measure a sound, as tools/sfxgen/README.md describes: the peak, and the
// level, the RMS over the 50 ms blocks in which the sound is there at all (a block counts when
// its RMS is above -50 dBFS), so that silence between sounds does not count.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine::testing {

inline double Db(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -200.0; }

// Samples on a -1..1 scale at `rate`.
template <class T>
double LevelDb(const std::vector<T>& s, int rate, double scale = 1.0) {
    const auto block = static_cast<std::size_t>(rate / 20);
    const double gate = std::pow(10.0, -50.0 / 10.0);  // as a mean square
    double sum = 0.0;
    std::size_t counted = 0;
    for (std::size_t at = 0; at + block <= s.size(); at += block) {
        double square = 0.0;
        for (std::size_t i = at; i < at + block; ++i) {
            const double v = static_cast<double>(s[i]) * scale;
            square += v * v;
        }
        if (square / static_cast<double>(block) < gate) continue;
        sum += square;
        counted += block;
    }
    return counted ? Db(std::sqrt(sum / static_cast<double>(counted))) : -200.0;
}

template <class T>
double PeakDb(const std::vector<T>& s, double scale = 1.0) {
    double peak = 0.0;
    for (T v : s) peak = std::max(peak, std::fabs(static_cast<double>(v) * scale));
    return Db(peak);
}

}  // namespace engine::testing
