// SPDX-License-Identifier: MIT
#pragma once

// One banner unit of the ad settings.

#include <string>

#include "Nobrin/AdMob/BannerPosition.h"
#include "Nobrin/AdMob/BannerType.h"
#include "Nobrin/AdMob/UnitID.h"
#include "engine/json/JsonRecord.h"

namespace Nobrin::AdMob {

struct BannerData {
    std::string Name = "Default";
    BannerPosition AdPosition = BannerPosition::Top;
    BannerType AdSize = BannerType::Banner;
    bool IsAdaptiveBanner = false;
    UnitID UnitId;
};
ENGINE_JSON_RECORD(BannerData, Name, AdPosition, AdSize, IsAdaptiveBanner, UnitId)

}  // namespace Nobrin::AdMob
