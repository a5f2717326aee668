// SPDX-License-Identifier: MIT
#include "Nobrin/GameService/GameCenterHandler.h"

namespace Nobrin::GameService {

// Game Center has no part in a build that signs in through Play Games.
void GameCenterHandler::Init() {}

void GameCenterHandler::ShowLeaderboardUI(const std::string& /*id*/) {}

}  // namespace Nobrin::GameService
