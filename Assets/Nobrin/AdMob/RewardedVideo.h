// SPDX-License-Identifier: MIT
#pragma once

// A rewarded-video ad unit: loads rewarded ads for its identifier and presents them with a reward
// callback; the viewer's reward arrives as OnEarned(name, amount).

#include <memory>
#include <string>

#include "Nobrin/AdMob/FullScreenUnit.h"
#include "engine/core/Event.h"
#include "platform/ads/RewardedAd.h"

namespace Nobrin::AdMob {

class RewardedVideo : public FullScreenUnit<platform::ads::RewardedAd> {
public:
    // Logs "Nobr:: Initialize Rewarded Video Ad: <name>".
    RewardedVideo(std::string name, const std::string& unitId);

    engine::Event<std::string, double> OnEarned;

    // Asks the SDK for an ad, whatever the unit holds now: a second call while one is on its way
    // starts a second request, and the ad that arrives last becomes View.
    void Load();
    // Presents View with the reward callback; nothing without one.
    void Show();

    void HandleEarned(const platform::ads::Reward& reward);
};

}  // namespace Nobrin::AdMob
