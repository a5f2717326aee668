// SPDX-License-Identifier: MIT
#include "platform/ads/AdTypes.h"

#include <algorithm>

namespace platform::ads {

// Turns a width into a banner size: zero or negative becomes 360, which gives height 54.
AdSize AdSize::AnchoredAdaptive(int width) {
    const int w = width == FullWidth || width <= 0 ? kScreenWidth : width;
    const int h = std::clamp(w * 15 / 100, 50, 90);
    return {w, h, true};
}

}  // namespace platform::ads
