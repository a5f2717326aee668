// SPDX-License-Identifier: MIT
#pragma once

// The platform identifiers of one leaderboard or achievement: Play Games (Android) and Game
// Center (iOS). This build takes the Play Games one.

#include <string>

#include "engine/json/JsonRecord.h"

namespace Nobrin::GameService {

struct ID {
    std::string Android;
    std::string IOS;
};
ENGINE_JSON_RECORD(ID, Android, IOS)

}  // namespace Nobrin::GameService
