// SPDX-License-Identifier: MIT
#pragma once

// An interstitial ad unit: loads interstitial ads for its identifier and presents them.

#include <memory>
#include <string>

#include "Nobrin/AdMob/FullScreenUnit.h"
#include "platform/ads/InterstitialAd.h"

namespace Nobrin::AdMob {

class Interstitial : public FullScreenUnit<platform::ads::InterstitialAd> {
public:
    // Logs "Nobr:: Initialize Interstitial Ad: <name>".
    Interstitial(std::string name, const std::string& unitId);

    void Load();
    // Presents View; nothing without one.
    void Show();
};

}  // namespace Nobrin::AdMob
