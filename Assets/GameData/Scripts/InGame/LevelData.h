// SPDX-License-Identifier: MIT
#pragma once

// One entry of the level list ("levelinfo"): a level number and the name of its file inside
// the "Levels/" resource folder, without extension.

#include <string>

#include "engine/json/JsonRecord.h"

namespace Lumiq {

struct LevelData {
    int mode = 0;          // read from the list, not used by the game
    int level = 0;         // the level number, 1 to the number of entries
    std::string filepath;  // "Levels/" + filepath is the level's text resource
};
ENGINE_JSON_RECORD(LevelData, mode, level, filepath)

}  // namespace Lumiq
