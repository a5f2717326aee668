// SPDX-License-Identifier: MIT
#pragma once

// The game's link to the platform's game service. It signs the player in at start-up, reports
// the highest level reached to the "Classic" leaderboard, opens the service's leaderboard screen
// on request, and unlocks and increments achievements by name. The game's names map to platform
// identifiers through the settings (last matching entry wins); a name the settings do not know
// makes every operation do nothing, silently. Outcomes are only logged ("Nobr:: ..."); the
// player sees nothing but the service's own screens. Scores are reported signed in or not: the
// service decides.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Nobrin/GameService/GameCenterHandler.h"
#include "Nobrin/GameService/GameServiceSettings.h"
#include "Nobrin/GameService/PlayGameHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/gameservices/Achievement.h"

namespace Nobrin::GameService {

class GameServiceManager : public engine::Component {
public:
    // The single component, found among the loaded objects on first use and kept.
    static GameServiceManager* Instance();
    static inline engine::Ref<GameServiceManager> instance;

    // Set by the scene builder (GameServiceSettings::Load()). Without settings every name is
    // unknown.
    std::shared_ptr<const GameServiceSettings> settings;

    // Created by Initialize.
    std::unique_ptr<PlayGameHandler> gpgs;
    std::unique_ptr<GameCenterHandler> gc;

    // Once, by the start-up initializer, before the ad facade: the handlers, then SignIn.
    void Initialize();
    void SignIn();
    bool IsSignedIn() const;

    void SubmitScore(const std::string& name, std::int64_t score);
    void ReportScore(const std::string& id, std::int64_t score);

    // Each opens its screen when signed in; signed out it asks for sign-in instead.
    void ShowLeaderboardUI();
    void ShowLeaderBoard(const std::string& name);
    void ShowLeaderboardUI(const std::string& id);
    void ShowArchievementUI();

    void UnlockArchievement(const std::string& name, bool status);
    void UnlockArchievement(const std::string& id, double process);
    void IncreaseArchievement(const std::string& name, int steps);
    void IncreaseArchievement(const std::string& id, double steps);

    std::string GetLeaderboardIDbyName(const std::string& name) const;
    std::string GetLeaderboardNamebyId(const std::string& id) const;
    std::string GetArchievementIDbyName(const std::string& name) const;
    std::string GetArchievementNamebyId(const std::string& id) const;

    // Called by the service's answers only; they write log lines and touch no game state.
    void OnSignInSuccess();
    void OnSignInFailed();
    void OnLoadArchievements(const std::vector<platform::gameservices::Achievement>& achievements);
    void OnUnlockArchievementSuccess(const std::string& id);
    void OnUnlockArchievementFailed(const std::string& id);
    void OnIncreaseArchievementSuccess(const std::string& id, double steps);
    void OnIncreaseArchievementFailed(const std::string& id, double steps);
    void OnSubmitScoreSuccess(const std::string& id, std::int64_t score);
    void OnSubmitScoreFailed(const std::string& id, std::int64_t score);
};

}  // namespace Nobrin::GameService
