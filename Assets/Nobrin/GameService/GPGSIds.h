// SPDX-License-Identifier: MIT
#pragma once

// The Play Games identifiers of the game's resources. The manager takes its identifiers from the
// settings; this is the value the settings hold for the classic leaderboard.

namespace Nobrin::GameService {

struct GPGSIds {
    static constexpr const char* leaderboard_classic = "CgkIlumiqEAIQAQ";
};

}  // namespace Nobrin::GameService
