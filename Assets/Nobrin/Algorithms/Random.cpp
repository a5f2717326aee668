// SPDX-License-Identifier: MIT
#include "Nobrin/Algorithms/Random.h"

namespace Nobrin::Algorithms {

// Sends each draw to the one generator that randType selects. Construction runs Init, which must
// also follow any change of randType, because the draws dereference that kind's optional
// unchecked. Draws advance the generator held here, so the order of calls decides the values.
Random::Random(RandomType type) : Random(type, DEFAULT_SEED) {}

Random::Random(RandomType type, int seed) : randType(type) { Init(seed); }

void Random::Init(int seed) {
    defRand.reset();
    wellRand.reset();
    mtRand.reset();
    switch (randType) {
        case RandomType::MT19937: mtRand.emplace(static_cast<std::uint32_t>(seed)); break;
        case RandomType::Well512: wellRand.emplace(seed); break;
        case RandomType::Default: defRand.emplace(seed); break;
    }
}

std::uint32_t Random::RandomInt() {
    switch (randType) {
        case RandomType::MT19937: return static_cast<std::uint32_t>(mtRand->RandomInt() & 0xFFFFFFFFu);
        case RandomType::Well512: return wellRand->Next();
        case RandomType::Default: return static_cast<std::uint32_t>(defRand->Next());
    }
    return 0;
}

std::uint32_t Random::RandomRange(int max) {
    if (max < 1) return 0;
    return RandomInt() % static_cast<std::uint32_t>(max);
}

int Random::RandomRange(int min, int max) {
    if (max <= min) return min;
    switch (randType) {
        // MT19937's range includes its upper end, hence max - 1, which cannot underflow because
        // max is above min here.
        case RandomType::MT19937: return mtRand->RandomRange(min, max - 1);
        case RandomType::Well512: {
            const auto a = static_cast<std::int64_t>(wellRand->Next());
            // Taken in 64 bits because the widest span, 4294967295, does not fit an int.
            const std::int64_t span = static_cast<std::int64_t>(max) - min;
            return static_cast<int>(min + a % span);
        }
        case RandomType::Default: return defRand->Next(min, max);
    }
    return min;
}

}  // namespace Nobrin::Algorithms
