#pragma once

// The random source of the physics effects (the break pieces' spin, the game-over tumble). It
// starts from the clock, so no two runs look alike; `--seed N` seeds it, with the deals, so that
// a seeded run repeats frame for frame.

#include <cstdint>
#include <random>

namespace Lumiq {

class EffectRandom {
public:
    EffectRandom() = delete;

    static void Seed(std::uint32_t seed) { Generator().seed(seed); }
    // Uniform in [lo, hi].
    static float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(Generator()); }

private:
    static std::mt19937& Generator() {
        static std::mt19937 generator{std::random_device{}()};
        return generator;
    }
};

}  // namespace Lumiq
