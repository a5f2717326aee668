// SPDX-License-Identifier: MIT
#pragma once

// The fixed banner sizes a banner unit can ask for (see AdMobManager::GetAdSize).

namespace Nobrin::AdMob {

enum class BannerType {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
};

}  // namespace Nobrin::AdMob
