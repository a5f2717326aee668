// SPDX-License-Identifier: MIT
#include "Nobrin/AdMob/Interstitial.h"

#include <utility>

#include "engine/log/Log.h"

namespace Nobrin::AdMob {

// Hands each load to the SDK with the inherited completion, so the outcome arrives through
// HandleLoaded or HandleLoadFailed, and Show presents whatever View holds by then.
Interstitial::Interstitial(std::string name, const std::string& unitId) : FullScreenUnit(std::move(name), unitId) {
    engine::Log("Nobr:: Initialize Interstitial Ad: " + Name);
}

void Interstitial::Load() { platform::ads::InterstitialAd::Load(UnitID, request, LoadCompletion()); }

void Interstitial::Show() {
    if (View) View->Show();
}

}  // namespace Nobrin::AdMob
