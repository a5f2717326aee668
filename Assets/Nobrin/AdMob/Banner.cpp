// SPDX-License-Identifier: MIT
#include "Nobrin/AdMob/Banner.h"

#include <utility>

#include "Nobrin/AdMob/FullScreenUnit.h"
#include "engine/log/Log.h"

namespace Nobrin::AdMob {

// Wraps one SDK banner view and passes its events on under the unit's name. The constructor
// creates the view and connects its events to the Handle methods, which raise the unit's own
// notifications. Destroy drops the view, and from then on Load, Show and Hide do nothing.
Banner::Banner(std::string name, const std::string& unitId, platform::ads::AdPosition position,
               platform::ads::AdSize size, bool isAdaptive)
    : Name(std::move(name)), UnitID(TrimUnitId(unitId)) {
    engine::Log("Nobr:: Initialize Banner Ad: " + Name);
    // An adaptive banner ignores the size passed in and takes a full-width anchored one. This has
    // to come before the view is made, because the size is given at its construction.
    if (isAdaptive) size = platform::ads::AdSize::AnchoredAdaptive(platform::ads::AdSize::FullWidth);
    View = std::make_shared<platform::ads::BannerView>(UnitID, size, position);
    // The view is owned by this unit and destroyed with it, so `this` outlives its listeners.
    View->OnBannerAdLoaded.Add([this] { HandleLoaded(); });
    View->OnBannerAdLoadFailed.Add([this](const platform::ads::AdError& e) { HandleLoadFailed(e); });
    View->OnAdFullScreenContentOpened.Add([this] { HandleOpen(); });
    View->OnAdFullScreenContentClosed.Add([this] { HandleClose(); });
    View->OnAdPaid.Add([this](const platform::ads::AdValue& v) { HandlePaidEvent(v); });
    View->OnAdImpressionRecorded.Add([this] { HandleImpressionRecorded(); });
    View->OnAdClicked.Add([this] { HandleClicked(); });
}

Banner::~Banner() { Destroy(); }

void Banner::Load() {
    if (View) View->LoadAd(request);
}

void Banner::Show() {
    if (View) View->Show();
}

void Banner::Hide() {
    if (View) View->Hide();
}

// Can be called more than once: the destructor calls it again, and by then View is null.
void Banner::Destroy() {
    if (View) View->Destroy();
    View.reset();
    isReady_ = false;
}

void Banner::HandleLoaded() {
    isReady_ = true;
    if (View) View->Hide();  // a loaded banner waits, hidden, until someone shows it
    // Raised last, so a listener that calls Show from here finds isReady_ set and is not undone by
    // the Hide above.
    OnLoaded(Name);
}

// Leaves isReady_ as it was, so a failed reload does not clear the flag set by an earlier load.
void Banner::HandleLoadFailed(const platform::ads::AdError& error) { OnLoadFailed(Name, error.GetMessage()); }
void Banner::HandleOpen() { OnShow(Name); }
void Banner::HandleClose() { OnHide(Name); }
void Banner::HandlePaidEvent(const platform::ads::AdValue& value) {
    OnPaidEvent(Name, value.currencyCode, value.value);
}
void Banner::HandleImpressionRecorded() { OnImpressionRecord(Name); }
void Banner::HandleClicked() { OnClicked(Name); }

}  // namespace Nobrin::AdMob
