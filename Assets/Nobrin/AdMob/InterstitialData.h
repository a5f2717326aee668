// SPDX-License-Identifier: MIT
#pragma once

// One interstitial unit of the ad settings.

#include <string>

#include "Nobrin/AdMob/UnitID.h"
#include "engine/json/JsonRecord.h"

namespace Nobrin::AdMob {

struct InterstitialData {
    std::string Name = "Default";
    UnitID UnitId;
};
ENGINE_JSON_RECORD(InterstitialData, Name, UnitId)

}  // namespace Nobrin::AdMob
