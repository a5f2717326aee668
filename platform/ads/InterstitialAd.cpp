// SPDX-License-Identifier: MIT
#include "platform/ads/InterstitialAd.h"

#include <utility>

namespace platform::ads {

// Turns the outcome of a load into either a new shared ad or an error for the callback, and
// presents the ad with no reward callback, so the countdown's end grants nothing.
InterstitialAd::InterstitialAd(std::string adUnitId) : FullScreenAd(Format::Interstitial, std::move(adUnitId)) {}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    (void)request;  // the stand-in serves every request alike
    PostLoad("interstitial", adUnitId, [adUnitId, callback = std::move(callback)](std::optional<AdError> error) {
        // Without a callback no ad is made, since nobody could receive it.
        if (!callback) return;
        if (error) {
            callback(nullptr, error);
            return;
        }
        callback(std::make_shared<InterstitialAd>(adUnitId), std::nullopt);
    });
}

void InterstitialAd::Show() { Present(nullptr); }

}  // namespace platform::ads
