// SPDX-License-Identifier: MIT
#pragma once

// The random source of what is only decoration: the physics effects (the break pieces' spin, the
// game-over tumble) and the title's pictures. It starts from the system's entropy, so no two runs
// look alike; `--seed N` seeds it, with the deals, so that a seeded run repeats frame for frame.
// It is apart from the game's own generator, so decoration never changes a deal.

#include <cstddef>
#include <cstdint>
#include <random>

namespace Lumiq {

class EffectRandom {
public:
    EffectRandom() = delete;

    static void Seed(std::uint32_t seed) { Generator().seed(seed); }
    // Uniform in [lo, hi].
    static float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Generator()); }
    // Uniform in [0, count); count must be above 0.
    static std::size_t Index(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(Generator());
    }

private:
    static std::mt19937& Generator() {
        static std::mt19937 generator{std::random_device{}()};
        return generator;
    }
};

}  // namespace Lumiq
