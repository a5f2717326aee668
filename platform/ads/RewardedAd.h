// SPDX-License-Identifier: MIT
#pragma once

// The stand-in's rewarded video: it grants its reward when its countdown ends.
// Made by Load; shared with whoever keeps it (the overlay keeps the ad on screen alive).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenAd.h"

namespace platform::ads {

class RewardedAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

    // Asks for an ad for the unit; `callback` hears later, from the frame loop, either a fresh
    // ad (no error) or no ad and the error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    // Presents the ad; `onUserEarnedReward` is called once the video has played to its end.
    void Show(std::function<void(Reward)> onUserEarnedReward);
    // What the ad grants.
    Reward GetRewardItem() const { return reward_; }

    // Use Load; public only so that shared ownership can be made.
    RewardedAd(std::string adUnitId, Reward reward);
};

}  // namespace platform::ads
