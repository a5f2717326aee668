// SPDX-License-Identifier: MIT
#pragma once

// The stand-in's app-open ad: shown when the player comes back to the app; a countdown and a
// close button, no reward. Made by Load for a screen orientation.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/FullScreenAd.h"

namespace platform::ads {

class AppOpenAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

    // `orientation` is the screen-orientation code the ad is made for (1 portrait ... 5 auto).
    static void Load(const std::string& adUnitId, int orientation, const AdRequest& request, LoadCallback callback);

    void Show();
    int orientation() const { return orientation_; }

    // Use Load; public only so that shared ownership can be made.
    AppOpenAd(std::string adUnitId, int orientation);

private:
    int orientation_ = 0;
};

}  // namespace platform::ads
