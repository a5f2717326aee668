// SPDX-License-Identifier: MIT
#pragma once

// A rewarded-interstitial ad unit: as RewardedVideo, for rewarded interstitial ads.

#include <memory>
#include <string>

#include "Nobrin/AdMob/FullScreenUnit.h"
#include "engine/core/Event.h"
#include "platform/ads/RewardedInterstitialAd.h"

namespace Nobrin::AdMob {

class RewardedInterstitial : public FullScreenUnit<platform::ads::RewardedInterstitialAd> {
public:
    // Logs "Nobr:: Rewarded Interstitial Ad: <name>".
    RewardedInterstitial(std::string name, const std::string& unitId);

    engine::Event<std::string, double> OnEarned;

    // Logs "Nobr:: Rewarded Interstitial Ad Load." and asks the SDK for an ad.
    void Load();
    // Presents View with the reward callback; nothing without one.
    void Show();

    void HandleEarned(const platform::ads::Reward& reward);
};

}  // namespace Nobrin::AdMob
