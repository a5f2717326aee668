// SPDX-License-Identifier: MIT
#include "platform/ads/RewardedAd.h"

#include <utility>

#include "platform/ads/AdsRuntime.h"

namespace platform::ads {

// Makes ads whose reward is fixed at construction: Load takes its type and amount from the
// runtime's settings, the constructor stores it, and the base class hands it to the callback given
// to Show when the countdown ends.
RewardedAd::RewardedAd(std::string adUnitId, Reward reward) : FullScreenAd(Format::Rewarded, std::move(adUnitId)) {
    reward_ = std::move(reward);
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    (void)request;  // the stand-in serves every request alike
    PostLoad("rewarded", adUnitId, [adUnitId, callback = std::move(callback)](std::optional<AdError> error) {
        if (!callback) return;
        if (error) {
            callback(nullptr, error);
            return;
        }
        // Read at delivery, so settings changed during the latency still count, while later
        // changes leave this ad's reward alone.
        const AdsRuntime* runtime = AdsRuntime::Find();
        Reward reward = runtime != nullptr ? Reward{runtime->settings().RewardType, runtime->settings().RewardAmount}
                                           : Reward{"Reward", 1.0};
        callback(std::make_shared<RewardedAd>(adUnitId, std::move(reward)), std::nullopt);
    });
}

void RewardedAd::Show(std::function<void(Reward)> onUserEarnedReward) { Present(std::move(onUserEarnedReward)); }

}  // namespace platform::ads
