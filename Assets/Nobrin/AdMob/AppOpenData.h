// SPDX-License-Identifier: MIT
#pragma once

// One app-open unit of the ad settings. Orientation is the screen-orientation code the ad is
// made for: 1 portrait, 2 portrait upside-down, 3 landscape left, 4 landscape right,
// 5 auto-rotation; 0 when not set.

#include <string>

#include "Nobrin/AdMob/UnitID.h"
#include "engine/json/JsonRecord.h"

namespace Nobrin::AdMob {

struct AppOpenData {
    std::string Name = "Default";
    int Orientation = 0;
    UnitID UnitId;
};
ENGINE_JSON_RECORD(AppOpenData, Name, Orientation, UnitId)

}  // namespace Nobrin::AdMob
