// SPDX-License-Identifier: MIT
#pragma once

// An achievement under the game's own name, and its platform identifiers.

#include <string>

#include "Nobrin/GameService/ID.h"
#include "engine/json/JsonRecord.h"

namespace Nobrin::GameService {

struct Archievement {
    std::string Name;
    ID Id;
};
ENGINE_JSON_RECORD(Archievement, Name, Id)

}  // namespace Nobrin::GameService
