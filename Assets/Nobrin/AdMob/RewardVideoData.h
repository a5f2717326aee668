// SPDX-License-Identifier: MIT
#pragma once

// One rewarded-video unit of the ad settings.

#include <string>

#include "Nobrin/AdMob/UnitID.h"
#include "engine/json/JsonRecord.h"

namespace Nobrin::AdMob {

struct RewardVideoData {
    std::string Name = "Default";
    UnitID UnitId;
};
ENGINE_JSON_RECORD(RewardVideoData, Name, UnitId)

}  // namespace Nobrin::AdMob
