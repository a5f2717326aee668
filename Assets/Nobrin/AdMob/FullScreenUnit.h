// SPDX-License-Identifier: MIT
#pragma once

// What the four full-screen unit classes (RewardedVideo, RewardedInterstitial, Interstitial,
// AppOpen) share: the unit's name and trimmed identifier, its one reused request, the SDK ad
// currently loaded for it (View), the notifications every kind raises, and the handlers that turn
// the ad's callbacks into them. Each notification carries the unit's name first.
//
// A successful load replaces View. The ad it replaces is released, unless it is still on screen:
// that one plays on, and its reward, dismissal or failure still reach this unit. Callbacks that
// arrive after the unit is gone are dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Event.h"
#include "platform/ads/AdTypes.h"

namespace Nobrin::AdMob {

// The text without the white space around it.
std::string TrimUnitId(const std::string& text);

template <class Ad>
class FullScreenUnit {
public:
    FullScreenUnit(const FullScreenUnit&) = delete;
    FullScreenUnit& operator=(const FullScreenUnit&) = delete;
    virtual ~FullScreenUnit() { Destroy(); }

    std::string Name;
    std::string UnitID;  // trimmed
    platform::ads::AdRequest request;
    std::shared_ptr<Ad> View;

    engine::Event<std::string> OnLoaded;
    engine::Event<std::string, std::string> OnLoadFailed;
    engine::Event<std::string> OnOpenSuccess;
    engine::Event<std::string, std::string> OnOpenFailed;
    engine::Event<std::string> OnOpenClosed;
    engine::Event<std::string, std::string, std::int64_t> OnPaidEvent;
    engine::Event<std::string> OnImpressionRecord;
    engine::Event<std::string> OnClicked;

    // An ad is loaded and the SDK says it can still be shown.
    bool IsReady() const { return View && View->CanShowAd(); }

    // Releases the SDK ad (taking it off the screen if it is showing) and forgets it.
    void Destroy() {
        if (View) View->Destroy();
        View.reset();
    }

    // ---- the SDK's callbacks; nobody else calls these ----
    virtual void HandleLoaded(std::shared_ptr<Ad> ad) {
        if (!ad) return;
        if (View && View != ad && !View->IsOnScreen()) View->Destroy();
        View = ad;
        const std::weak_ptr<void> life = life_;
        auto guard = [this, life](auto handler) {
            return [this, life, handler](auto&&... args) {
                if (!life.expired()) (this->*handler)(std::forward<decltype(args)>(args)...);
            };
        };
        ad->OnAdFullScreenContentFailed.Add(guard(&FullScreenUnit::HandleOpenFailed));
        ad->OnAdFullScreenContentOpened.Add(guard(&FullScreenUnit::HandleOpenSuccess));
        ad->OnAdFullScreenContentClosed.Add(guard(&FullScreenUnit::HandleOpenClosed));
        ad->OnAdPaid.Add(guard(&FullScreenUnit::HandlePaidEvent));
        ad->OnAdImpressionRecorded.Add(guard(&FullScreenUnit::HandleImpressionRecord));
        ad->OnAdClicked.Add(guard(&FullScreenUnit::HandleClicked));
        OnLoaded(Name);
    }
    void HandleLoadFailed(const platform::ads::AdError& error) { OnLoadFailed(Name, error.GetMessage()); }
    void HandleOpenFailed(const platform::ads::AdError& error) { OnOpenFailed(Name, error.GetMessage()); }
    void HandleOpenSuccess() { OnOpenSuccess(Name); }
    void HandleOpenClosed() { OnOpenClosed(Name); }
    void HandlePaidEvent(const platform::ads::AdValue& value) { OnPaidEvent(Name, value.currencyCode, value.value); }
    void HandleImpressionRecord() { OnImpressionRecord(Name); }
    void HandleClicked() { OnClicked(Name); }

protected:
    FullScreenUnit(std::string name, const std::string& unitId) : Name(std::move(name)), UnitID(TrimUnitId(unitId)) {}

    // The completion callback of a load: the loaded ad or the error, to this unit's handlers
    // while the unit lives.
    std::function<void(std::shared_ptr<Ad>, std::optional<platform::ads::AdError>)> LoadCompletion() {
        const std::weak_ptr<void> life = life_;
        return [this, life](std::shared_ptr<Ad> ad, std::optional<platform::ads::AdError> error) {
            if (life.expired()) return;
            if (error || !ad) {
                HandleLoadFailed(error.value_or(platform::ads::AdError{platform::ads::kErrorInternal, "No ad."}));
                return;
            }
            HandleLoaded(std::move(ad));
        };
    }
    // Expires with the unit: callbacks holding it are dropped once the unit is gone.
    std::weak_ptr<void> Life() const { return life_; }

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Nobrin::AdMob
