// SPDX-License-Identifier: MIT
#pragma once

// A leaderboard under the game's own name, and its platform identifiers.

#include <string>

#include "Nobrin/GameService/ID.h"
#include "engine/json/JsonRecord.h"

namespace Nobrin::GameService {

struct Leaderboard {
    std::string Name;
    ID Id;
};
ENGINE_JSON_RECORD(Leaderboard, Name, Id)

}  // namespace Nobrin::GameService
