// SPDX-License-Identifier: MIT
#pragma once

// Mersenne Twister MT19937 with the classic 69069 seeding of the whole state.

#include <array>
#include <cstdint>

namespace Nobrin::Algorithms {

class MT19937 {
public:
    static constexpr int N = 624;                         // state words per block
    static constexpr int M = 397;                         // twist offset
    static constexpr std::uint32_t K = 0x9908B0DFu;       // twist matrix constant
    static constexpr std::uint32_t DEFAULT_SEED = 4357u;

    explicit MT19937(std::uint64_t seed = DEFAULT_SEED);

    // Fills the state from the seed's low 32 bits (made odd); the next draw regenerates the block.
    void SeedMT(std::uint64_t seed);
    // The next tempered word, below 2^32.
    std::uint64_t RandomInt();
    // Regenerates the block in place and returns the tempered first word of the new block.
    std::uint64_t ReloadMT();
    // A value in [lo, hi], both ends included; lo when hi is below lo.
    int RandomRange(int lo, int hi);

    static constexpr std::uint32_t hiBit(std::uint32_t u) { return u & 0x80000000u; }
    static constexpr std::uint32_t loBit(std::uint32_t u) { return u & 1u; }
    static constexpr std::uint32_t loBits(std::uint32_t u) { return u & 0x7FFFFFFFu; }
    static constexpr std::uint32_t mixBits(std::uint32_t u, std::uint32_t v) { return hiBit(u) | loBits(v); }
    static constexpr std::uint32_t Temper(std::uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

    // Words 0 to 623 form the block; word 624 is written by the seeding only. Every word < 2^32.
    std::array<std::uint64_t, N + 1> state{};
    int next = N;
    std::uint64_t seedValue = DEFAULT_SEED;
};

}  // namespace Nobrin::Algorithms
