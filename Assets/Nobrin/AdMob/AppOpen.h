// SPDX-License-Identifier: MIT
#pragma once

// An app-open ad unit: an ad shown when the player comes back to the app. A loaded ad is
// available for APPOPEN_TIMEOUT (4 hours) after its load; an older one is never shown.
// The ad component subscribes OnAppStateChanged to the application-state notifications.

#include <chrono>
#include <memory>
#include <string>

#include "Nobrin/AdMob/FullScreenUnit.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/AppOpenAd.h"
#include "platform/ads/DeviceClock.h"

namespace Nobrin::AdMob {

class AppOpen : public FullScreenUnit<platform::ads::AppOpenAd> {
public:
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};

    // Logs "Nobr:: Initialize App Open Ad: <name>".
    AppOpen(std::string name, const std::string& unitId, int orientation);

    int Orientation = 0;  // the screen-orientation code ads are loaded for
    // The device's local time after which the loaded ad is no longer shown.
    platform::ads::DeviceClock::TimePoint ExpireTime{};

    // View is present, can be shown, and the device's time is still before ExpireTime.
    bool IsAvailable() const;

    void Load();
    // Presents View, only while it is available.
    void Show();

    // Brings the change to the main thread; there, coming to the foreground shows the ad.
    void OnAppStateChanged(platform::ads::AppState state);

    void HandleLoaded(std::shared_ptr<platform::ads::AppOpenAd> ad) override;
};

}  // namespace Nobrin::AdMob
