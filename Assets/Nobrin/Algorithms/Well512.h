// SPDX-License-Identifier: MIT
#pragma once

// WELL512 (Panneton, L'Ecuyer and Matsumoto): a 16-word generator, the kind the game's list
// shuffles draw from. Its state is filled from a SubtractiveRandom seeded with the given seed.

#include <array>
#include <cstdint>

namespace Nobrin::Algorithms {

class Well512 {
public:
    explicit Well512(int seed);

    // Refills the 16 state words from a subtractive generator seeded with `seed`. The current
    // word position (`index`) is left as it is.
    void Init(int seed);

    // One WELL512 step.
    std::uint32_t Next();
    // Next() modulo maxValue; 0 when maxValue is 0.
    std::uint32_t Next(std::uint32_t maxValue);

    std::array<std::uint32_t, 16> state{};
    std::uint32_t index = 0;  // always 0 to 15
};

}  // namespace Nobrin::Algorithms
