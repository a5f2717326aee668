// SPDX-License-Identifier: MIT
#pragma once

// The game service settings: the game's names for its leaderboards and achievements, each with
// its platform identifiers. Kept as the JSON text resource "Settings/GameServiceSettings".

#include <memory>
#include <string_view>
#include <vector>

#include "Nobrin/GameService/Archievement.h"
#include "Nobrin/GameService/Leaderboard.h"
#include "engine/json/JsonRecord.h"

namespace Nobrin::GameService {

struct GameServiceSettings {
    std::vector<Leaderboard> LeaderboardList;
    std::vector<Archievement> ArchievementList;

    static constexpr std::string_view kResourcePath = "Settings/GameServiceSettings";

    // The settings of a text resource; none (with a log line) when it is missing or does not read.
    static std::shared_ptr<const GameServiceSettings> Load(std::string_view resourcePath = kResourcePath);
    static std::shared_ptr<const GameServiceSettings> FromText(std::string_view text, std::string_view what);
};
ENGINE_JSON_RECORD(GameServiceSettings, LeaderboardList, ArchievementList)

}  // namespace Nobrin::GameService
