// SPDX-License-Identifier: MIT
#pragma once

// A layer record of a level file: its index (stacking order, higher lies above), its offset
// inside the board (x and y; z becomes minus the index) and its tiles.

#include <vector>

#include "GameData/Scripts/InGame/TData.h"
#include "engine/core/Math.h"
#include "engine/json/JsonRecord.h"

namespace Lumiq {

struct LData {
    int i = 0;           // layer index
    engine::Vector3 p;   // offset inside the board; z is replaced by -i
    std::vector<TData> t;
};
ENGINE_JSON_RECORD(LData, i, p, t)

}  // namespace Lumiq
