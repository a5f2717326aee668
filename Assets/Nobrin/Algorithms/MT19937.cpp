// SPDX-License-Identifier: MIT
#include "Nobrin/Algorithms/MT19937.h"

namespace Nobrin::Algorithms {

MT19937::MT19937(std::uint64_t seed) : seedValue(seed) { SeedMT(seed); }

void MT19937::SeedMT(std::uint64_t seed) {
    std::uint64_t x = (seed | 1u) & 0xFFFFFFFFu;
    for (int i = N; i >= 0; --i) {
        x = (x * 69069u) & 0xFFFFFFFFu;
        state[static_cast<std::size_t>(i)] = x;
    }
    next = N;
}

std::uint64_t MT19937::RandomInt() {
    if (next >= N) return ReloadMT();
    const auto y = static_cast<std::uint32_t>(state[static_cast<std::size_t>(next)]);
    ++next;
    return Temper(y);
}

std::uint64_t MT19937::ReloadMT() {
    // In place: for the later words the already regenerated ones are read, as the twist intends.
    for (int i = 0; i < N; ++i) {
        const auto s0 = static_cast<std::uint32_t>(state[static_cast<std::size_t>(i)]);
        const auto s1 = static_cast<std::uint32_t>(state[static_cast<std::size_t>((i + 1) % N)]);
        const auto sm = static_cast<std::uint32_t>(state[static_cast<std::size_t>((i + M) % N)]);
        const std::uint32_t y = mixBits(s0, s1);
        state[static_cast<std::size_t>(i)] = sm ^ (y >> 1) ^ ((y & 1u) != 0 ? K : 0u);
    }
    next = 1;
    return Temper(static_cast<std::uint32_t>(state[0]));
}

int MT19937::RandomRange(int lo, int hi) {
    const auto r = static_cast<std::int32_t>(static_cast<std::uint32_t>(RandomInt() & 0xFFFFFFFFu));
    // In 64 bits, so that no range of 32-bit ends overflows.
    const std::int64_t n = static_cast<std::int64_t>(hi) - lo + 1;
    if (n <= 0) return lo;
    const std::int64_t m = static_cast<std::int64_t>(r) % n;  // sign of r
    return static_cast<int>(lo + (m < 0 ? -m : m));
}

}  // namespace Nobrin::Algorithms
