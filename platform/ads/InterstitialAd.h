// SPDX-License-Identifier: MIT
#pragma once

// The stand-in's interstitial: a countdown and a close button, no reward.
// Made by Load; shared with whoever keeps it (the overlay keeps the ad on screen alive).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenAd.h"

namespace platform::ads {

class InterstitialAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

    // Asks for an ad for the unit; `callback` hears later, from the frame loop, either a fresh
    // ad (no error) or no ad and the error.
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    // Presents the ad.
    void Show();

    // Use Load; public only so that shared ownership can be made.
    explicit InterstitialAd(std::string adUnitId);
};

}  // namespace platform::ads
