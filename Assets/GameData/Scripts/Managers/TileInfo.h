// SPDX-License-Identifier: MIT
#pragma once

// One tile of the snapshot: which tile (by its number on the board), where it stands on the
// board and which pattern it shows now.

#include "engine/core/Math.h"
#include "engine/json/JsonRecord.h"

namespace Lumiq {

struct TileInfo {
    int UniqueID = -1;
    engine::Vector3 OriginPos;
    int PatternIndex = 0;
};
ENGINE_JSON_RECORD(TileInfo, UniqueID, OriginPos, PatternIndex)

}  // namespace Lumiq
