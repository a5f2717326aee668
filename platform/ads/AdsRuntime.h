// SPDX-License-Identifier: MIT
#pragma once

// The engine room of the mobile ads stand-in, one per running world: a hidden object, kept
// across scene loads, whose component runs from the frame loop.
//
// The real SDK answers from threads of its own. Here every answer (a start completing, a load
// completing, an ad opening, paying, being dismissed) is posted to this runtime and delivered
// later, from Update, on the main thread; never inside the call that caused it. A second queue
// is the SDK's main-thread executor (MobileAdsEventExecutor): work posted to it runs at the next
// frame.
//
// The runtime also holds what the SDK keeps for the process: the stand-in's settings (read from
// "Settings/AdsStandIn" when the runtime is made), the request configuration, the start state,
// the application-state listeners, the device clock's shift, and the full-screen ad on screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/AdsStandInSettings.h"

namespace platform::ads {

class AdOverlay;
class FullScreenAd;

class AdsRuntime : public engine::Component {
public:
    // The runtime of the current world, made on first use; null when no world runs.
    static AdsRuntime* Get();
    // The runtime if one is running, without making one (for paths that tear things down).
    static AdsRuntime* Find();

    // The stand-in's behaviour; tests change it freely between frames.
    AdsStandInSettings& settings() { return settings_; }
    const AdsStandInSettings& settings() const { return settings_; }

    // Runs `action` from the frame loop once `seconds` of game time have passed, and never in
    // the frame it was posted in. Actions due together run in the order they were posted.
    void Post(std::function<void()> action, float seconds = 0.0f);
    // The main-thread executor: `action` runs at the next frame, after the SDK's own answers.
    void PostToMainThread(std::function<void()> action);
    // Actions waiting in either queue.
    std::size_t PendingCount() const { return sdkQueue_.size() + mainQueue_.size(); }

    // Whether a load is filled, drawn at the configured fill rate.
    bool DrawFill();

    // ---- what the SDK keeps ----
    RequestConfiguration requestConfiguration;
    bool startRequested = false;
    bool started = false;
    InitializationStatus status;
    engine::Event<AppState> appStateChanged;
    // Added to the system clock by DeviceClock.
    std::int64_t clockShiftSeconds = 0;
    // Set by DeviceIdentity; empty until first asked.
    std::optional<std::string> deviceId;

    // Whether this device is one of the configured test devices (ads then say "Test ad").
    bool IsTestDevice();

    // ---- the full-screen ad on screen ----
    bool IsShowingFullScreenAd() const;
    AdOverlay* Overlay() const;
    // Opens the overlay for `ad`: a countdown of the configured video length; with `rewarded`
    // the countdown's end grants the reward.
    void OpenOverlay(const std::shared_ptr<FullScreenAd>& ad, const std::string& title, bool rewarded);
    // Removes the overlay, if any (the ad reports its dismissal itself).
    void CloseOverlay();

    // Sorting order of the full-screen overlay's canvas and of banners: above every game canvas.
    static constexpr int kOverlaySortingOrder = 5000;
    static constexpr int kBannerSortingOrder = 4000;

    void Awake() override;
    void Update() override;

private:
    struct Pending {
        double dueAt = 0.0;
        std::uint64_t fromFrame = 0;
        std::uint64_t order = 0;
        std::function<void()> action;
    };
    // Takes out and runs every action of `queue` that is due now.
    void RunDue(std::vector<Pending>& queue);

    static inline engine::Ref<AdsRuntime> current_;

    AdsStandInSettings settings_;
    std::vector<Pending> sdkQueue_;
    std::vector<Pending> mainQueue_;
    std::uint64_t nextOrder_ = 1;
    std::mt19937 fillRandom_{std::random_device{}()};
    engine::Ref<AdOverlay> overlay_;
};

}  // namespace platform::ads
