// SPDX-License-Identifier: MIT
#pragma once

// An achievement as it is set up on the game service's side: its identifier, its title, and for
// an incremental one the number of steps that unlocks it (0: a standard achievement, unlocked by
// a progress report of 100 per cent).

#include <string>

#include "engine/json/JsonRecord.h"

namespace platform::gameservices {

struct AchievementInfo {
    std::string Id;
    std::string Title;
    int TotalSteps = 0;
};
ENGINE_JSON_RECORD(AchievementInfo, Id, Title, TotalSteps)

}  // namespace platform::gameservices
