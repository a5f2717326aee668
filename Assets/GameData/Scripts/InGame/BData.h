// SPDX-License-Identifier: MIT
#pragma once

// A level file: the board's centre and size as authored (both measured again when the board
// initializes) and its layers in file order.

#include <vector>

#include "GameData/Scripts/InGame/LData.h"
#include "engine/core/Math.h"
#include "engine/json/JsonRecord.h"

namespace Lumiq {

struct BData {
    engine::Vector3 c;  // centre as authored
    engine::Vector3 b;  // size as authored
    std::vector<LData> l;
};
ENGINE_JSON_RECORD(BData, c, b, l)

}  // namespace Lumiq
