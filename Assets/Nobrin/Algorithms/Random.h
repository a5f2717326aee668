// SPDX-License-Identifier: MIT
#pragma once

// A small facade over the library's generators: one Random runs the one kind chosen when it is
// made. Only that kind's generator exists.

#include <cstdint>
#include <optional>

#include "Nobrin/Algorithms/MT19937.h"
#include "Nobrin/Algorithms/RandomType.h"
#include "Nobrin/Algorithms/SubtractiveRandom.h"
#include "Nobrin/Algorithms/Well512.h"

namespace Nobrin::Algorithms {

class Random {
public:
    static constexpr int DEFAULT_SEED = 4357;

    explicit Random(RandomType type);
    Random(RandomType type, int seed);

    // Makes the generator of the chosen kind afresh with `seed`.
    void Init(int seed);

    // The next draw: MT19937's tempered word, WELL512's next word, or the default generator's
    // next non-negative 31-bit integer.
    std::uint32_t RandomInt();
    // RandomInt() modulo max, in [0, max). An empty range (max below 1) draws nothing and gives 0.
    std::uint32_t RandomRange(int max);
    // A value in [min, max). An empty range (max not above min) draws nothing and gives min.
    int RandomRange(int min, int max);

    RandomType randType;
    std::optional<SubtractiveRandom> defRand;
    std::optional<Well512> wellRand;
    std::optional<MT19937> mtRand;
};

}  // namespace Nobrin::Algorithms
