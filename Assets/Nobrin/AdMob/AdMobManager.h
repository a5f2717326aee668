// SPDX-License-Identifier: MIT
#pragma once

// The maker's ad component over the mobile ads SDK. The settings list named ad units of five
// kinds; Initialize configures the SDK (child-directed tag, test devices), makes one unit object
// per listed unit, and starts the SDK. Once the start has completed the component loads ads for
// its units, either in one pass or, with IsAutoLoad, in an endless cycle: a pass, then a pause of
// AutoLoadDelay seconds, for the component's whole life. A pass asks every unit that is not
// ready to load again, so a shown full-screen ad is replaced at the next pass. App-open units are
// made but never asked to load.
//
// Callers address units by kind and name: they ask whether one is ready and ask it to show.
// Every event of every unit writes one "Nobr:: " log line and is raised again as the component's
// notification of the same suffix (OnRewardedVideoEarned, ...), on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Nobrin/AdMob/AdMobSettings.h"
#include "Nobrin/AdMob/AppOpen.h"
#include "Nobrin/AdMob/Banner.h"
#include "Nobrin/AdMob/BannerPosition.h"
#include "Nobrin/AdMob/BannerType.h"
#include "Nobrin/AdMob/Interstitial.h"
#include "Nobrin/AdMob/RewardedInterstitial.h"
#include "Nobrin/AdMob/RewardedVideo.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "platform/ads/AdTypes.h"

namespace Nobrin::AdMob {

class AdMobManager : public engine::Component {
public:
    using NameEvent = engine::Event<std::string>;
    using ReasonEvent = engine::Event<std::string, std::string>;
    using PaidEvent = engine::Event<std::string, std::string, std::int64_t>;
    using EarnedEvent = engine::Event<std::string, double>;

    // The single component, found among the loaded objects on first use and kept.
    static AdMobManager* Instance();
    static inline engine::Ref<AdMobManager> instance;

    // Set by the scene builder (AdMobSettings::Load()). Without settings the component runs with
    // the defaults: no units, every query answered "not found".
    std::shared_ptr<const AdMobSettings> settings;

    // True once the SDK's start has completed; written only by the component.
    bool IsInitialized() const { return isInitialized_; }

    // Registered as test devices at Initialize: "SIMULATOR" (the SDK's emulators), this device
    // when IsTestMode is on, then the settings' identifiers not yet listed.
    std::vector<std::string> testDeviceIds{"SIMULATOR"};

    // The units, in creation order; owned by the component for its whole life.
    const std::vector<std::unique_ptr<AppOpen>>& AppOpenList() const { return appOpenList_; }
    const std::vector<std::unique_ptr<Banner>>& BannerList() const { return bannerList_; }
    const std::vector<std::unique_ptr<Interstitial>>& InterstitialList() const { return interstitialList_; }
    const std::vector<std::unique_ptr<RewardedInterstitial>>& RewardedInterstitialList() const {
        return rewardedInterstitialList_;
    }
    const std::vector<std::unique_ptr<RewardedVideo>>& RewardedVideoList() const { return rewardedVideoList_; }

    // Configures and starts the SDK and makes the units. Called once, by the game's ad facade.
    void Initialize();

    // Used by Initialize: make one unit, subscribe the component to it, log "Nobr:: Create...: ".
    void CreateBanner(const std::string& name, const std::string& unitid, BannerPosition pos, BannerType type,
                      bool isAdaptive);
    void CreateAppOpen(const std::string& name, const std::string& unitid, int orientation);
    void CreateInterstitial(const std::string& name, const std::string& unitid);
    void CreateRewardedInterstitial(const std::string& name, const std::string& unitid);
    void CreateRewardedVideo(const std::string& name, const std::string& unitid);

    // Load passes: each asks the units of its kind that are not ready to load.
    void LoadBannerAds();
    void LoadInterstitialAds();
    void LoadRewardedInterstitialAds();
    void LoadRewardedVideoAds();

    // True when a unit of that kind and name is ready. Each unit of the name that is not ready
    // logs the kind's not-ready line; a walk without a ready one logs the not-found line.
    bool IsReadyBanner(const std::string& name);
    bool IsReadyInterstitial(const std::string& name);
    bool IsReadyRewardedInterstitial(const std::string& name);
    bool IsReadyRewardedVideo(const std::string& name);

    // True when a unit of that kind and name exists (the first one is shown), whether or not an ad
    // appears: callers check readiness first.
    bool ShowBanner(const std::string& name);
    bool ShowInterstitial(const std::string& name);
    bool ShowRewardedInterstitial(const std::string& name);
    bool ShowRewardedVideo(const std::string& name);
    // Hides every banner unit of that name.
    void HideBanner(const std::string& name);

    // The SDK's fixed banner size for the type; any other value gives the standard banner.
    static platform::ads::AdSize GetAdSize(BannerType type);
    // This device's unique identifier, upper-cased.
    static std::string GetTestDeviceId();

    // ---- notifications ----
    engine::Event<> OnInitialized;
    // Banner
    NameEvent OnBannerLoaded;
    ReasonEvent OnBannerLoadFailed;
    NameEvent OnBannerShow;
    NameEvent OnBannerHide;
    PaidEvent OnBannerPaid;
    NameEvent OnBannerImpressionRecord;
    NameEvent OnBannerClicked;
    // AppOpen
    NameEvent OnAppOpenLoaded;
    ReasonEvent OnAppOpenLoadFailed;
    NameEvent OnAppOpenShow;
    ReasonEvent OnAppOpenShowFailed;
    NameEvent OnAppOpenClose;
    PaidEvent OnAppOpenPaid;
    NameEvent OnAppOpenImpressionRecord;
    NameEvent OnAppOpenClicked;
    // Interstitial
    NameEvent OnInterstitialLoaded;
    ReasonEvent OnInterstitialLoadFailed;
    NameEvent OnInterstitialShow;
    ReasonEvent OnInterstitialShowFailed;
    NameEvent OnInterstitialClose;
    PaidEvent OnInterstitialPaid;
    NameEvent OnInterstitialImpressionRecord;
    NameEvent OnInterstitialClicked;
    // RewardedInterstitial
    NameEvent OnRewardedInterstitialLoaded;
    ReasonEvent OnRewardedInterstitialLoadFailed;
    ReasonEvent OnRewardedInterstitialFailed;
    NameEvent OnRewardedInterstitialShow;
    NameEvent OnRewardedInterstitialClose;
    EarnedEvent OnRewardedInterstitialEarned;
    PaidEvent OnRewardedInterstitialPaid;
    NameEvent OnRewardedInterstitialImpressionRecord;
    NameEvent OnRewardedInterstitialClicked;
    // RewardedVideo
    NameEvent OnRewardedVideoLoaded;
    ReasonEvent OnRewardedVideoLoadFailed;
    NameEvent OnRewardedVideoShow;
    ReasonEvent OnRewardedVideoShowFailed;
    NameEvent OnRewardedVideoClose;
    EarnedEvent OnRewardedVideoEarned;
    PaidEvent OnRewardedVideoPaid;
    NameEvent OnRewardedVideoImpressionRecord;
    NameEvent OnRewardedVideoClicked;
    // ---- the units' notifications: one log line, then the component's notification ----
    void HandleBannerLoaded(const std::string& name);
    void HandleBannerLoadFailed(const std::string& name, const std::string& reason);
    void HandleBannerShow(const std::string& name);
    void HandleBannerHide(const std::string& name);
    void HandleBannerPaid(const std::string& name, const std::string& currency, std::int64_t amount);
    void HandleBannerImpressionRecord(const std::string& name);
    void HandleBannerClicked(const std::string& name);

    void HandleAppOpenLoaded(const std::string& name);
    void HandleAppOpenLoadFailed(const std::string& name, const std::string& reason);
    void HandleAppOpenShow(const std::string& name);
    void HandleAppOpenShowFailed(const std::string& name, const std::string& reason);
    void HandleAppOpenClose(const std::string& name);
    void HandleAppOpenPaid(const std::string& name, const std::string& currency, std::int64_t amount);
    void HandleAppOpenImpressionRecord(const std::string& name);
    void HandleAppOpenClicked(const std::string& name);

    void HandleInterstitialLoaded(const std::string& name);
    void HandleInterstitialLoadFailed(const std::string& name, const std::string& reason);
    void HandleInterstitialShow(const std::string& name);
    void HandleInterstitialShowFailed(const std::string& name, const std::string& reason);
    void HandleInterstitialClose(const std::string& name);
    void HandleInterstitialPaid(const std::string& name, const std::string& currency, std::int64_t amount);
    void HandleInterstitialImpressionRecord(const std::string& name);
    void HandleInterstitialClicked(const std::string& name);

    void HandleRewardedInterstitialLoaded(const std::string& name);
    void HandleRewardedInterstitialLoadFailed(const std::string& name, const std::string& reason);
    void HandleRewardedInterstitialFailed(const std::string& name, const std::string& reason);
    void HandleRewardedInterstitialShow(const std::string& name);
    void HandleRewardedInterstitialClose(const std::string& name);
    void HandleRewardedInterstitialEarned(const std::string& name, double amount);
    void HandleRewardedInterstitialPaid(const std::string& name, const std::string& currency, std::int64_t amount);
    void HandleRewardedInterstitialImpressionRecord(const std::string& name);
    void HandleRewardedInterstitialClicked(const std::string& name);

    void HandleRewardedVideoLoaded(const std::string& name);
    void HandleRewardedVideoLoadFailed(const std::string& name, const std::string& reason);
    void HandleRewardedVideoShow(const std::string& name);
    void HandleRewardedVideoShowFailed(const std::string& name, const std::string& reason);
    void HandleRewardedVideoClose(const std::string& name);
    void HandleRewardedVideoEarned(const std::string& name, double amount);
    void HandleRewardedVideoPaid(const std::string& name, const std::string& currency, std::int64_t amount);
    void HandleRewardedVideoImpressionRecord(const std::string& name);
    void HandleRewardedVideoClicked(const std::string& name);
    void OnDestroy() override;

private:
    // Every unit of the settings, kind by kind.
    void CreateViews(const AdMobSettings& from);
    // The SDK's start has completed (on the main thread by now).
    void HandleInitializeComplete();
    engine::Routine LoadCycle();

    bool isInitialized_ = false;
    bool initializeCalled_ = false;
    // From the settings at Initialize.
    bool autoLoad_ = true;
    float autoLoadDelay_ = 5.0f;
    std::vector<std::unique_ptr<AppOpen>> appOpenList_;
    std::vector<std::unique_ptr<Banner>> bannerList_;
    std::vector<std::unique_ptr<Interstitial>> interstitialList_;
    std::vector<std::unique_ptr<RewardedInterstitial>> rewardedInterstitialList_;
    std::vector<std::unique_ptr<RewardedVideo>> rewardedVideoList_;
    std::vector<engine::Subscription> appStateSubscriptions_;
};

}  // namespace Nobrin::AdMob
