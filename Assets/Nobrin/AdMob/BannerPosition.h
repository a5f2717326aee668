// SPDX-License-Identifier: MIT
#pragma once

// Where a banner unit stands, numbered as the ads SDK numbers its positions and passed to it
// unchanged.

namespace Nobrin::AdMob {

enum class BannerPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,
};

}  // namespace Nobrin::AdMob
