// SPDX-License-Identifier: MIT
#pragma once

// The engine room of the game services stand-in, one per running world: a hidden object, kept
// across scene loads, whose component runs from the frame loop.
//
// The real service answers from threads of its own. Here every answer (a sign-in, a score
// report, a load of achievements, the online services core starting) is posted to this runtime
// and delivered later, from Update, on the main thread; never inside the call that made it.
//
// The runtime holds what the service keeps for the process: the stand-in's settings (read from
// "Settings/GameServicesStandIn" when it is made), the local player's state, whether Play Games
// is the active social platform, the online services core's state, the records in the data
// folder, and the service screen on display.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "platform/gameservices/LocalRecords.h"
#include "platform/gameservices/StandInSettings.h"

namespace platform::gameservices {

class ServicesScreen;

enum class ServicesInitializationState { Uninitialized, Initializing, Initialized };

class ServicesRuntime : public engine::Component {
public:
    // The runtime of the current world, made on first use; null when no world runs.
    static ServicesRuntime* Get();
    // The runtime if one is running, without making one.
    static ServicesRuntime* Find();

    // The stand-in's behaviour; tests change it freely between frames.
    StandInSettings& settings() { return settings_; }
    LocalRecords& records() { return *records_; }

    // Runs `action` from the frame loop once `seconds` of game time have passed, and never in the
    // frame it was posted in. Actions due together run in the order they were posted.
    void Post(std::function<void()> action, float seconds = 0.0f);
    std::size_t PendingCount() const { return queue_.size(); }

    // ---- the social platform ----
    bool playGamesActive = false;   // PlayGamesPlatform::Activate was called
    bool debugLogEnabled = false;   // the platform writes its own diagnostic lines

    // ---- the local player ----
    bool authenticated = false;
    bool authenticating = false;
    std::string playerId;
    std::string playerName;
    // Answers waiting for the sign-in in flight.
    std::vector<std::function<void(bool)>> signInWaiters;

    // ---- the online services core ----
    ServicesInitializationState servicesState = ServicesInitializationState::Uninitialized;
    std::string servicesEnvironment;
    std::vector<std::function<void(bool, const std::string&)>> servicesWaiters;

    // ---- the service screen ----
    static constexpr int kScreenSortingOrder = 5200;  // above the game's canvases and the ads
    ServicesScreen* Screen() const;
    void SetScreen(ServicesScreen* screen);

    void Awake() override;
    void Update() override;

private:
    struct Pending {
        double dueAt = 0.0;
        std::uint64_t fromFrame = 0;
        std::uint64_t order = 0;
        std::function<void()> action;
    };

    static inline engine::Ref<ServicesRuntime> current_;

    StandInSettings settings_;
    std::unique_ptr<LocalRecords> records_;
    std::vector<Pending> queue_;
    std::uint64_t nextOrder_ = 1;
    engine::Ref<ServicesScreen> screen_;
};

}  // namespace platform::gameservices
