// SPDX-License-Identifier: MIT
#include "Nobrin/AdMob/RewardedInterstitial.h"

#include <utility>

#include "engine/log/Log.h"

namespace Nobrin::AdMob {

// Loads rewarded interstitial ads through the inherited completion, which fills View, and turns
// the reward callback given to the SDK at Show into OnEarned with the unit's name and the amount.
RewardedInterstitial::RewardedInterstitial(std::string name, const std::string& unitId)
    : FullScreenUnit(std::move(name), unitId) {
    engine::Log("Nobr:: Rewarded Interstitial Ad: " + Name);
}

void RewardedInterstitial::Load() {
    engine::Log("Nobr:: Rewarded Interstitial Ad Load.");
    platform::ads::RewardedInterstitialAd::Load(UnitID, request, LoadCompletion());
}

void RewardedInterstitial::Show() {
    if (!View) return;
    // The callback holds a bare this, so it tests the life token first; a reward reported after
    // the unit is gone is dropped.
    View->Show([this, life = Life()](const platform::ads::Reward& reward) {
        if (!life.expired()) HandleEarned(reward);
    });
}

void RewardedInterstitial::HandleEarned(const platform::ads::Reward& reward) { OnEarned(Name, reward.amount); }

}  // namespace Nobrin::AdMob
