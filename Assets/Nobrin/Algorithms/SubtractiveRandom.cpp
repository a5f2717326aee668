// SPDX-License-Identifier: MIT
#include "Nobrin/Algorithms/SubtractiveRandom.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Nobrin::Algorithms {

SubtractiveRandom::SubtractiveRandom(int seed) {
    // |seed|, with the one value whose magnitude does not fit taken as the largest. The start
    // value is brought into [0, 2^31 - 1) as ran3 does, so that every table entry stays there and
    // no subtraction below can overflow.
    const int magnitude = seed == std::numeric_limits<int>::min() ? kBig : (seed < 0 ? -seed : seed);
    int mj = kSeed - magnitude;
    if (mj < 0) mj = -mj;
    mj %= kBig;
    seedArray_[55] = mj;
    int mk = 1;
    int ii = 0;
    // Spread the seed over the table in the order 21, 42, 8, 29, ... (21 * i mod 55).
    for (int i = 1; i < 55; ++i) {
        ii += 21;
        if (ii >= 55) ii -= 55;
        seedArray_[static_cast<std::size_t>(ii)] = mk;
        mk = mj - mk;
        if (mk < 0) mk += kBig;
        mj = seedArray_[static_cast<std::size_t>(ii)];
    }
    // Warm the table up.
    for (int round = 1; round < 5; ++round) {
        for (int i = 1; i < 56; ++i) {
            int n = i + 30;
            if (n >= 55) n -= 55;
            int& v = seedArray_[static_cast<std::size_t>(i)];
            v -= seedArray_[static_cast<std::size_t>(1 + n)];
            if (v < 0) v += kBig;
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int SubtractiveRandom::Next() {
    int a = inext_ + 1;
    if (a >= 56) a = 1;
    int b = inextp_ + 1;
    if (b >= 56) b = 1;
    int value = seedArray_[static_cast<std::size_t>(a)] - seedArray_[static_cast<std::size_t>(b)];
    if (value == kBig) --value;
    if (value < 0) value += kBig;
    seedArray_[static_cast<std::size_t>(a)] = value;
    inext_ = a;
    inextp_ = b;
    return value;
}

double SubtractiveRandom::NextDouble() { return Next() * (1.0 / kBig); }

int SubtractiveRandom::Next(int minValue, int maxValue) {
    if (maxValue <= minValue) return minValue;
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    std::int64_t offset = 0;
    if (range <= kBig) {
        offset = static_cast<std::int64_t>(NextDouble() * static_cast<double>(range));
    } else {
        // Wider than one draw covers: combine two draws into a 62-bit value.
        const std::uint64_t wide = (static_cast<std::uint64_t>(Next()) << 31) | static_cast<std::uint64_t>(Next());
        offset = static_cast<std::int64_t>(wide % static_cast<std::uint64_t>(range));
    }
    if (offset >= range) offset = range - 1;  // guards the rounding of the product
    return static_cast<int>(minValue + offset);
}

}  // namespace Nobrin::Algorithms
