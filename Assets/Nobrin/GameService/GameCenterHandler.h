// SPDX-License-Identifier: MIT
#pragma once

// The Game Center side of the game services. This build signs in through Play Games, as the
// Android build does, so there is nothing for Game Center to do: both operations leave
// everything as it is, and the manager does not call them.

#include <string>

namespace Nobrin::GameService {

class GameCenterHandler {
public:
    void Init();
    void ShowLeaderboardUI(const std::string& id);
};

}  // namespace Nobrin::GameService
