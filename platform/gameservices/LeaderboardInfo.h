// SPDX-License-Identifier: MIT
#pragma once

// A leaderboard as it is set up on the game service's side: its identifier and the title its
// screen shows.

#include <string>

#include "engine/json/JsonRecord.h"

namespace platform::gameservices {

struct LeaderboardInfo {
    std::string Id;
    std::string Title;
};
ENGINE_JSON_RECORD(LeaderboardInfo, Id, Title)

}  // namespace platform::gameservices
