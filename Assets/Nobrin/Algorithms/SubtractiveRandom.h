// SPDX-License-Identifier: MIT
#pragma once

// Knuth's subtractive generator (the lagged-Fibonacci scheme of Numerical Recipes' ran3): the
// general-purpose seeded generator behind the Default kind of Random, and the source that fills
// a Well512 state. Draws are non-negative 31-bit integers below 2^31 - 1.

#include <array>
#include <cstdint>

namespace Nobrin::Algorithms {

class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int seed);

    // The next draw, in [0, 2^31 - 1).
    int Next();
    // A draw in [minValue, maxValue); minValue when the range is empty.
    int Next(int minValue, int maxValue);
    // A draw in [0, 1).
    double NextDouble();

private:
    static constexpr int kBig = 0x7FFFFFFF;  // 2^31 - 1
    static constexpr int kSeed = 161803398;

    std::array<int, 56> seedArray_{};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace Nobrin::Algorithms
