// SPDX-License-Identifier: MIT
#pragma once

// The child-directed-treatment tag of the ad settings, numbered as the ads SDK numbers it and
// passed to it unchanged.

namespace Nobrin::AdMob {

enum class TagForChildType {
    Unspecified = -1,
    False = 0,
    True = 1,
};

}  // namespace Nobrin::AdMob
