// SPDX-License-Identifier: MIT
#include "Nobrin/AdMob/RewardedVideo.h"

#include <utility>

#include "engine/log/Log.h"

namespace Nobrin::AdMob {

// Requests rewarded ads with the inherited completion, which fills View, and passes the reward
// reported for a shown ad on to OnEarned.
RewardedVideo::RewardedVideo(std::string name, const std::string& unitId) : FullScreenUnit(std::move(name), unitId) {
    engine::Log("Nobr:: Initialize Rewarded Video Ad: " + Name);
}

void RewardedVideo::Load() { platform::ads::RewardedAd::Load(UnitID, request, LoadCompletion()); }

void RewardedVideo::Show() {
    if (!View) return;
    // Life() yields a weak token, so the callback neither keeps the unit alive nor touches it once
    // destroyed.
    View->Show([this, life = Life()](const platform::ads::Reward& reward) {
        if (!life.expired()) HandleEarned(reward);
    });
}

void RewardedVideo::HandleEarned(const platform::ads::Reward& reward) { OnEarned(Name, reward.amount); }

}  // namespace Nobrin::AdMob
