// SPDX-License-Identifier: MIT
#pragma once

// One rewarded-interstitial unit of the ad settings.

#include <string>

#include "Nobrin/AdMob/UnitID.h"
#include "engine/json/JsonRecord.h"

namespace Nobrin::AdMob {

struct RewardInterstitialData {
    std::string Name = "Default";
    UnitID UnitId;
};
ENGINE_JSON_RECORD(RewardInterstitialData, Name, UnitId)

}  // namespace Nobrin::AdMob
