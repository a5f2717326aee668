// SPDX-License-Identifier: MIT
#pragma once

// The kinds of generator a Nobrin::Algorithms::Random can run.

#include <string_view>

namespace Nobrin::Algorithms {

enum class RandomType {
    Default = 0,  // the library's general-purpose seeded generator (SubtractiveRandom)
    Well512 = 1,
    MT19937 = 2,
};

constexpr std::string_view ToString(RandomType type) {
    switch (type) {
        case RandomType::Default: return "Default";
        case RandomType::Well512: return "Well512";
        case RandomType::MT19937: return "MT19937";
    }
    return "Unknown";
}

}  // namespace Nobrin::Algorithms
