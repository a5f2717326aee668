// SPDX-License-Identifier: MIT
#pragma once

// One tray slot of the snapshot: its index, the number of the tile standing in it (-1 when
// empty) and whether it is still locked.

#include "engine/json/JsonRecord.h"

namespace Lumiq {

struct QueueInfo {
    int Index = -1;
    int OverlapTileID = -1;
    bool IsLocked = false;
};
ENGINE_JSON_RECORD(QueueInfo, Index, OverlapTileID, IsLocked)

}  // namespace Lumiq
