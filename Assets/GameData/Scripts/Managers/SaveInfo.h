// SPDX-License-Identifier: MIT
#pragma once

// The snapshot of an unfinished level: the level number, every tile still belonging to the board
// (on the board or in the tray, in the board's list order) and every tray slot in slot order.

#include <vector>

#include "GameData/Scripts/Managers/QueueInfo.h"
#include "GameData/Scripts/Managers/TileInfo.h"
#include "engine/json/JsonRecord.h"

namespace Lumiq {

struct SaveInfo {
    int Level = 0;
    std::vector<TileInfo> TileInfoList;
    std::vector<QueueInfo> QueueInfoList;

    // The first entry for that tile, or null.
    const TileInfo* GetTileInfo(int uniqueId) const {
        for (const TileInfo& info : TileInfoList)
            if (info.UniqueID == uniqueId) return &info;
        return nullptr;
    }
};
ENGINE_JSON_RECORD(SaveInfo, Level, TileInfoList, QueueInfoList)

}  // namespace Lumiq
