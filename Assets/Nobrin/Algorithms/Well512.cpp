// SPDX-License-Identifier: MIT
#include "Nobrin/Algorithms/Well512.h"

#include "Nobrin/Algorithms/SubtractiveRandom.h"

namespace Nobrin::Algorithms {

// Runs a 16-word ring generator: Init fills the words from a SubtractiveRandom, and each Next
// rewrites two of them and moves index. Equal seeds repeat a sequence only from an equal index.
Well512::Well512(int seed) { Init(seed); }

void Well512::Init(int seed) {
    SubtractiveRandom source(seed);
    for (auto& word : state) word = static_cast<std::uint32_t>(source.Next());
}

std::uint32_t Well512::Next() {
    std::uint32_t a = state[index];
    std::uint32_t c = state[(index + 13) & 15u];
    const std::uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = state[(index + 9) & 15u];
    c ^= c >> 11;
    a = b ^ c;
    state[index] = a;
    const std::uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
    // Adding 15 under the mask steps one word back: 5 becomes 4, and 0 wraps to 15.
    index = (index + 15) & 15u;
    a = state[index];
    state[index] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    return state[index];
}

std::uint32_t Well512::Next(std::uint32_t maxValue) {
    // Drawn before the zero test, so the state advances even when maxValue is 0.
    const std::uint32_t value = Next();
    return maxValue == 0 ? 0 : value % maxValue;
}

}  // namespace Nobrin::Algorithms
