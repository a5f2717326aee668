// SPDX-License-Identifier: MIT
#include "Nobrin/AdMob/AppOpen.h"

#include <utility>

#include "engine/log/Log.h"
#include "platform/ads/MobileAds.h"

namespace Nobrin::AdMob {

// Gives each loaded app-open ad a deadline and shows it only before then. HandleLoaded sets
// ExpireTime, IsAvailable compares it with the device clock, and Show makes that check on every
// call, including those from a return to the foreground.
AppOpen::AppOpen(std::string name, const std::string& unitId, int orientation)
    : FullScreenUnit(std::move(name), unitId), Orientation(orientation) {
    engine::Log("Nobr:: Initialize App Open Ad: " + Name);
}

bool AppOpen::IsAvailable() const { return IsReady() && platform::ads::DeviceClock::Now() < ExpireTime; }

void AppOpen::Load() { platform::ads::AppOpenAd::Load(UnitID, Orientation, request, LoadCompletion()); }

void AppOpen::Show() {
    if (IsAvailable()) View->Show();
}

void AppOpen::OnAppStateChanged(platform::ads::AppState state) {
    platform::ads::MobileAdsEventExecutor::ExecuteInUpdate([this, life = Life(), state] {
        // The unit may be destroyed before this queued call runs, so the life token is tested
        // before anything touches this.
        if (life.expired()) return;
        if (state == platform::ads::AppState::Foreground) Show();
    });
}

void AppOpen::HandleLoaded(std::shared_ptr<platform::ads::AppOpenAd> ad) {
    // An ad loaded at 10:00 can be shown until just before 14:00.
    if (ad) ExpireTime = platform::ads::DeviceClock::Now() + APPOPEN_TIMEOUT;
    FullScreenUnit::HandleLoaded(std::move(ad));
}

}  // namespace Nobrin::AdMob
