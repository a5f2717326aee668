// SPDX-License-Identifier: MIT
#include "Nobrin/AdMob/AdMobManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cctype>
#include <charconv>
#include <utility>

#include "Nobrin/AdMob/FullScreenUnit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/NumberText.h"
#include "engine/log/Log.h"
#include "platform/ads/DeviceIdentity.h"
#include "platform/ads/MobileAds.h"

namespace Nobrin::AdMob {
namespace {

// A reward amount as the log shows it: the shortest text that reads back to the same number
// (10, 1.5, 0).
std::string FormatAmount(double amount) {
    // Infinity and NaN have no decimal digits to shorten, so they go through std::to_string, which
    // gives texts such as "inf" or "nan"; only finite amounts reach AppendShortest.
    if (!std::isfinite(amount)) return std::to_string(amount);
    std::string text;
    engine::AppendShortest(text, amount);
    return text;
}

// Works on its own copy, byte by byte. The cast to unsigned char is needed because std::toupper is
// undefined for negative values other than EOF, and bytes of 128 and up are negative where char is
// signed.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The readiness walk shared by the four kinds: true at the first ready unit of the name; each
// unit of the name that is not ready logs `notReady`, a walk without a ready one `notFound`.
template <class Unit>
bool WalkReady(const std::vector<std::unique_ptr<Unit>>& units, const std::string& name, const char* notReady,
               const char* notFound) {
    // With two units named "main", the first not ready and the second ready, one notReady line is
    // logged and the result is true. If neither is ready, two notReady lines and then the notFound
    // line are logged, so notFound also appears for a name that exists.
    for (const auto& unit : units) {
        if (unit->Name != name) continue;
        if (unit->IsReady()) return true;
        engine::Log(notReady + name);
    }
    engine::Log(notFound + name);
    return false;
}

// Gives the first unit of the name in creation order, or null. The pointer is borrowed: the list
// keeps ownership, so it must not be held past OnDestroy, which empties the list.
template <class Unit>
Unit* FirstNamed(const std::vector<std::unique_ptr<Unit>>& units, const std::string& name) {
    for (const auto& unit : units)
        if (unit->Name == name) return unit.get();
    return nullptr;
}

}  // namespace

// Returns the remembered component while the reference still resolves; otherwise it searches the
// current world and remembers what it finds. Callers must check for null, which comes back when
// there is no current world or no such component in it; a later call then searches again.
AdMobManager* AdMobManager::Instance() {
    if (AdMobManager* known = instance.Get()) return known;
    if (!engine::World::HasCurrent()) return nullptr;
    AdMobManager* found = engine::World::Current().FindObjectOfType<AdMobManager>();
    instance = found;
    return found;
}

// ---- start-up ---------------------------------------------------------------------------

void AdMobManager::Initialize() {
    if (initializeCalled_) {
        // A second start would make every unit twice and run two load cycles.
        engine::Log("Nobr:: AdMob already initialized; the call is ignored");
        return;
    }
    // Set before the SDK has answered, so a second call is turned away even while the first is
    // still waiting. isInitialized_ is the later half of the pair: it turns true in
    // HandleInitializeComplete.
    initializeCalled_ = true;
    isInitialized_ = false;

    // Gives s something to refer to when no settings are set. Start-up then goes on with default
    // values, and the SDK is still initialised.
    static const AdMobSettings kNoSettings;
    if (!settings) engine::Log("Nobr:: AdMob settings not set; no ad units");
    const AdMobSettings& s = settings ? *settings : kNoSettings;

    // In test mode this device joins the list under its upper-cased identifier; an empty
    // identifier is left out instead of being registered as a blank entry.
    if (s.IsTestMode) {
        const std::string self = GetTestDeviceId();
        if (!self.empty()) testDeviceIds.push_back(TrimUnitId(self));
    }
    // The configured ids are added whether or not test mode is on, and ids already present are
    // skipped. If the list holds A1 and the settings give A1 and B2, only B2 is appended.
    for (const std::string& id : s.TestDeviceIds)
        if (std::find(testDeviceIds.begin(), testDeviceIds.end(), id) == testDeviceIds.end())
            testDeviceIds.push_back(id);

    // The configuration is handed over before any unit is created and before the SDK is started,
    // so the child tag and the test devices are set ahead of the first load pass.
    platform::ads::RequestConfiguration configuration;
    // The cast carries the number over unchanged, so the values of ChildTag must match those of
    // the SDK's enumeration.
    configuration.tagForChildDirectedTreatment = static_cast<platform::ads::TagForChildDirectedTreatment>(s.ChildTag);
    configuration.testDeviceIds = testDeviceIds;
    platform::ads::MobileAds::SetRequestConfiguration(configuration);

    // Kept in the component because HandleInitializeComplete and LoadCycle read them later,
    // without the settings at hand.
    autoLoad_ = s.IsAutoLoad;
    autoLoadDelay_ = s.AutoLoadDelay;
    // The units must exist before the SDK is started: the load passes that follow its answer walk
    // these lists and would find them empty.
    CreateViews(s);

    // The SDK answers from its own thread; the work is brought to the main thread first.
    const engine::Ref<AdMobManager> self(this);
    // The callback holds an engine::Ref instead of a bare this, and resolves it only once it is on
    // the main thread. If the component is gone by the time the answer arrives, Get gives null and
    // nothing happens.
    platform::ads::MobileAds::Initialize([self](const platform::ads::InitializationStatus&) {
        platform::ads::MobileAdsEventExecutor::ExecuteInUpdate([self] {
            if (AdMobManager* manager = self.Get()) manager->HandleInitializeComplete();
        });
    });
}

// Turns each settings entry into one unit, in list order, and passes its Android id on. The order
// matters when two entries share a name, because FirstNamed picks the earlier one. The Create
// methods do not call Load; that is left to the load passes.
void AdMobManager::CreateViews(const AdMobSettings& from) {
    for (const BannerData& b : from.BannerList)
        CreateBanner(b.Name, b.UnitId.Android, b.AdPosition, b.AdSize, b.IsAdaptiveBanner);
    for (const AppOpenData& a : from.AppOpenList) CreateAppOpen(a.Name, a.UnitId.Android, a.Orientation);
    for (const InterstitialData& i : from.InterstitialList) CreateInterstitial(i.Name, i.UnitId.Android);
    for (const RewardInterstitialData& r : from.RewardInterstitialList)
        CreateRewardedInterstitial(r.Name, r.UnitId.Android);
    for (const RewardVideoData& r : from.RewardVideoList) CreateRewardedVideo(r.Name, r.UnitId.Android);
}

// Runs on the main thread once the SDK has answered. Loading is set going first; then the flag is
// set before OnInitialized is raised, so a listener that asks whether the manager is initialised
// already sees true.
void AdMobManager::HandleInitializeComplete() {
    engine::Log("Nobr:: Admob Initialization complete.");
    // With auto-load the routine makes the passes and repeats them; without it each of these four
    // kinds gets a single pass here. App open units are in neither branch.
    if (autoLoad_) {
        StartRoutine(LoadCycle());
    } else {
        LoadBannerAds();
        LoadInterstitialAds();
        LoadRewardedInterstitialAds();
        LoadRewardedVideoAds();
    }
    isInitialized_ = true;
    OnInitialized();
}

// Repeats the four load passes for as long as the routine runs. With a delay of 30, passes fall at
// about 0, 30 and 60 seconds. The co_await is what hands control back to the engine; without it
// the loop would never let the frame go on.
engine::Routine AdMobManager::LoadCycle() {
    for (;;) {
        LoadBannerAds();
        LoadInterstitialAds();
        LoadRewardedInterstitialAds();
        LoadRewardedVideoAds();
        co_await engine::WaitForSeconds{autoLoadDelay_};
    }
}

void AdMobManager::OnDestroy() {
    // These subscriptions go before the lists are cleared, because their callbacks hold raw
    // pointers to the units in appOpenList_. The other way round, an app state change could reach
    // a unit that has been freed.
    for (const engine::Subscription s : appStateSubscriptions_) platform::ads::AppStateEventNotifier::Unsubscribe(s);
    appStateSubscriptions_.clear();
    // The units release their ads now: nothing of this component hears the SDK any more.
    bannerList_.clear();
    appOpenList_.clear();
    interstitialList_.clear();
    rewardedInterstitialList_.clear();
    rewardedVideoList_.clear();
}

// ---- creation ---------------------------------------------------------------------------

void AdMobManager::CreateBanner(const std::string& name, const std::string& unitid, BannerPosition pos, BannerType type,
                                bool isAdaptive) {
    // The position is cast by number, so BannerPosition must keep the same values as AdPosition.
    // The size is mapped case by case in GetAdSize and has no such tie.
    auto unit = std::make_unique<Banner>(name, unitid, static_cast<platform::ads::AdPosition>(pos), GetAdSize(type),
                                         isAdaptive);
    // The unit's events are forwarded to this component's handlers, which log and raise the public
    // events. Capturing this relies on the unit being owned by bannerList_, which OnDestroy
    // empties. The handlers are attached before the unit joins the list, so no load pass can reach
    // a unit that nobody listens to.
    unit->OnLoaded.Add([this](const std::string& n) { HandleBannerLoaded(n); });
    unit->OnLoadFailed.Add([this](const std::string& n, const std::string& r) { HandleBannerLoadFailed(n, r); });
    unit->OnShow.Add([this](const std::string& n) { HandleBannerShow(n); });
    unit->OnHide.Add([this](const std::string& n) { HandleBannerHide(n); });
    unit->OnPaidEvent.Add(
        [this](const std::string& n, const std::string& c, std::int64_t v) { HandleBannerPaid(n, c, v); });
    unit->OnImpressionRecord.Add([this](const std::string& n) { HandleBannerImpressionRecord(n); });
    unit->OnClicked.Add([this](const std::string& n) { HandleBannerClicked(n); });
    bannerList_.push_back(std::move(unit));
    engine::Log("Nobr:: CreateBanner: " + unitid);
}

// Besides the usual forwarding, an app open unit is told about app state changes, which is how it
// learns that the app has come forward or gone back. None of the load passes touches appOpenList_.
void AdMobManager::CreateAppOpen(const std::string& name, const std::string& unitid, int orientation) {
    auto unit = std::make_unique<AppOpen>(name, unitid, orientation);
    unit->OnLoaded.Add([this](const std::string& n) { HandleAppOpenLoaded(n); });
    unit->OnLoadFailed.Add([this](const std::string& n, const std::string& r) { HandleAppOpenLoadFailed(n, r); });
    unit->OnOpenSuccess.Add([this](const std::string& n) { HandleAppOpenShow(n); });
    unit->OnOpenFailed.Add([this](const std::string& n, const std::string& r) { HandleAppOpenShowFailed(n, r); });
    unit->OnOpenClosed.Add([this](const std::string& n) { HandleAppOpenClose(n); });
    unit->OnPaidEvent.Add(
        [this](const std::string& n, const std::string& c, std::int64_t v) { HandleAppOpenPaid(n, c, v); });
    unit->OnImpressionRecord.Add([this](const std::string& n) { HandleAppOpenImpressionRecord(n); });
    unit->OnClicked.Add([this](const std::string& n) { HandleAppOpenClicked(n); });
    // The unit lives as long as the component, which removes this subscription when destroyed.
    AppOpen* raw = unit.get();
    appStateSubscriptions_.push_back(platform::ads::AppStateEventNotifier::Subscribe(
        [raw](platform::ads::AppState state) { raw->OnAppStateChanged(state); }));
    // Moving the unique_ptr changes the owner and not the unit's address, so the raw pointer in
    // the subscription stays valid here and when the vector grows.
    appOpenList_.push_back(std::move(unit));
    engine::Log("Nobr:: CreateAppOpen: " + unitid);
}

// A full-screen kind, so it reports opening, failed opening and closing where a banner reports
// show and hide. It has no reward, hence no OnEarned handler.
void AdMobManager::CreateInterstitial(const std::string& name, const std::string& unitid) {
    auto unit = std::make_unique<Interstitial>(name, unitid);
    unit->OnLoaded.Add([this](const std::string& n) { HandleInterstitialLoaded(n); });
    unit->OnLoadFailed.Add([this](const std::string& n, const std::string& r) { HandleInterstitialLoadFailed(n, r); });
    unit->OnOpenSuccess.Add([this](const std::string& n) { HandleInterstitialShow(n); });
    unit->OnOpenFailed.Add([this](const std::string& n, const std::string& r) { HandleInterstitialShowFailed(n, r); });
    unit->OnOpenClosed.Add([this](const std::string& n) { HandleInterstitialClose(n); });
    unit->OnPaidEvent.Add(
        [this](const std::string& n, const std::string& c, std::int64_t v) { HandleInterstitialPaid(n, c, v); });
    unit->OnImpressionRecord.Add([this](const std::string& n) { HandleInterstitialImpressionRecord(n); });
    unit->OnClicked.Add([this](const std::string& n) { HandleInterstitialClicked(n); });
    interstitialList_.push_back(std::move(unit));
    engine::Log("Nobr:: CreateInterstitial: " + unitid);
}

void AdMobManager::CreateRewardedInterstitial(const std::string& name, const std::string& unitid) {
    auto unit = std::make_unique<RewardedInterstitial>(name, unitid);
    unit->OnLoaded.Add([this](const std::string& n) { HandleRewardedInterstitialLoaded(n); });
    unit->OnLoadFailed.Add(
        [this](const std::string& n, const std::string& r) { HandleRewardedInterstitialLoadFailed(n, r); });
    unit->OnOpenFailed.Add(
        [this](const std::string& n, const std::string& r) { HandleRewardedInterstitialFailed(n, r); });
    unit->OnOpenSuccess.Add([this](const std::string& n) { HandleRewardedInterstitialShow(n); });
    unit->OnOpenClosed.Add([this](const std::string& n) { HandleRewardedInterstitialClose(n); });
    // Two different amounts are forwarded: the reward as a double, and below it the paid value as
    // a 64-bit integer with its currency. They reach separate handlers and must not be swapped.
    unit->OnEarned.Add([this](const std::string& n, double a) { HandleRewardedInterstitialEarned(n, a); });
    unit->OnPaidEvent.Add([this](const std::string& n, const std::string& c, std::int64_t v) {
        HandleRewardedInterstitialPaid(n, c, v);
    });
    unit->OnImpressionRecord.Add([this](const std::string& n) { HandleRewardedInterstitialImpressionRecord(n); });
    unit->OnClicked.Add([this](const std::string& n) { HandleRewardedInterstitialClicked(n); });
    rewardedInterstitialList_.push_back(std::move(unit));
    engine::Log("Nobr:: CreateRewardedInterstitial: " + unitid);
}

// Wired like the rewarded interstitial but kept in a list of its own. Names are looked up per
// kind, so a rewarded video and an interstitial may share a name without clashing.
void AdMobManager::CreateRewardedVideo(const std::string& name, const std::string& unitid) {
    auto unit = std::make_unique<RewardedVideo>(name, unitid);
    unit->OnLoaded.Add([this](const std::string& n) { HandleRewardedVideoLoaded(n); });
    unit->OnLoadFailed.Add([this](const std::string& n, const std::string& r) { HandleRewardedVideoLoadFailed(n, r); });
    unit->OnOpenSuccess.Add([this](const std::string& n) { HandleRewardedVideoShow(n); });
    unit->OnOpenFailed.Add([this](const std::string& n, const std::string& r) { HandleRewardedVideoShowFailed(n, r); });
    unit->OnOpenClosed.Add([this](const std::string& n) { HandleRewardedVideoClose(n); });
    unit->OnEarned.Add([this](const std::string& n, double a) { HandleRewardedVideoEarned(n, a); });
    unit->OnPaidEvent.Add(
        [this](const std::string& n, const std::string& c, std::int64_t v) { HandleRewardedVideoPaid(n, c, v); });
    unit->OnImpressionRecord.Add([this](const std::string& n) { HandleRewardedVideoImpressionRecord(n); });
    unit->OnClicked.Add([this](const std::string& n) { HandleRewardedVideoClicked(n); });
    rewardedVideoList_.push_back(std::move(unit));
    engine::Log("Nobr:: CreateRewardedVideo: " + unitid);
}

// ---- load passes ------------------------------------------------------------------------

void AdMobManager::LoadBannerAds() {
    // Banners need a second test that the other kinds do not have: a unit without a View is passed
    // over.
    for (const auto& unit : bannerList_)
        if (!unit->IsReady() && unit->View) unit->Load();
}

// Ready units are skipped, so an ad already held is not requested again; every other unit in the
// list is asked to load.
void AdMobManager::LoadInterstitialAds() {
    for (const auto& unit : interstitialList_)
        if (!unit->IsReady()) unit->Load();
}

void AdMobManager::LoadRewardedInterstitialAds() {
    for (const auto& unit : rewardedInterstitialList_)
        if (!unit->IsReady()) unit->Load();
}

// Returns no result. Each unit's outcome is reported through HandleRewardedVideoLoaded or
// HandleRewardedVideoLoadFailed.
void AdMobManager::LoadRewardedVideoAds() {
    for (const auto& unit : rewardedVideoList_)
        if (!unit->IsReady()) unit->Load();
}

// ---- readiness and showing --------------------------------------------------------------

bool AdMobManager::IsReadyBanner(const std::string& name) {
    // A false answer writes at least the not-found line, so asking in every frame would fill the
    // log.
    return WalkReady(bannerList_, name, "Nobr:: Banner Ad not ready: ", "Nobr:: Could not found banner name: ");
}

bool AdMobManager::IsReadyInterstitial(const std::string& name) {
    return WalkReady(interstitialList_, name,
                     "Nobr:: Interstitial Ad not ready: ", "Nobr:: Could not found interstitial name: ");
}

bool AdMobManager::IsReadyRewardedInterstitial(const std::string& name) {
    return WalkReady(rewardedInterstitialList_, name, "Nobr:: Rewarded Interstitial Ad not ready: ",
                     "Nobr:: Could not found reward interstitial name: ");
}

// True as soon as one unit of the name is ready, even if others of that name are not.
bool AdMobManager::IsReadyRewardedVideo(const std::string& name) {
    return WalkReady(rewardedVideoList_, name,
                     "Nobr:: Rewarded Video Ad not ready: ", "Nobr:: Could not found reward video name: ");
}

// True means that a unit of the name was found and told to show, not that the banner is visible;
// that is reported through HandleBannerShow. An unknown name gives false without a log line.
bool AdMobManager::ShowBanner(const std::string& name) {
    Banner* unit = FirstNamed(bannerList_, name);
    if (unit == nullptr) return false;
    unit->Show();
    return true;
}

// Readiness is not checked here. A caller who needs to know beforehand asks IsReadyInterstitial; a
// showing that fails is reported through HandleInterstitialShowFailed, while this call has still
// returned true.
bool AdMobManager::ShowInterstitial(const std::string& name) {
    Interstitial* unit = FirstNamed(interstitialList_, name);
    if (unit == nullptr) return false;
    unit->Show();
    return true;
}

bool AdMobManager::ShowRewardedInterstitial(const std::string& name) {
    RewardedInterstitial* unit = FirstNamed(rewardedInterstitialList_, name);
    if (unit == nullptr) return false;
    unit->Show();
    return true;
}

// The return value is no sign of a reward, since it is true as soon as the unit has been told to
// show. The reward is reported through HandleRewardedVideoEarned.
bool AdMobManager::ShowRewardedVideo(const std::string& name) {
    RewardedVideo* unit = FirstNamed(rewardedVideoList_, name);
    if (unit == nullptr) return false;
    unit->Show();
    return true;
}

// Reaches every banner of the name, where ShowBanner stops at the first. An unknown name does
// nothing.
void AdMobManager::HideBanner(const std::string& name) {
    for (const auto& unit : bannerList_)
        if (unit->Name == name) unit->Hide();
}

// The switch has no default, which lets a compiler warn when a new BannerType is not handled. The
// return after it serves values outside the enumerators, such as a bad number cast to the type,
// with the plain banner size.
platform::ads::AdSize AdMobManager::GetAdSize(BannerType type) {
    switch (type) {
        case BannerType::Banner: return platform::ads::AdSize::Banner();
        case BannerType::MediumRectangle: return platform::ads::AdSize::MediumRectangle();
        case BannerType::IABBanner: return platform::ads::AdSize::IABBanner();
        case BannerType::Leaderboard: return platform::ads::AdSize::Leaderboard();
    }
    return platform::ads::AdSize::Banner();
}

// An empty identifier stays empty, and Initialize tests for that before it registers the device.
std::string AdMobManager::GetTestDeviceId() { return Upper(platform::ads::DeviceIdentity::UniqueIdentifier()); }

// ---- the units' notifications -----------------------------------------------------------

void AdMobManager::HandleBannerLoaded(const std::string& name) {
    engine::Log("Nobr:: Banner Ad Loaded: " + name);
    OnBannerLoaded(name);
}

// The reason follows "=>" here, while the other kinds put " - " before it; a log filter for load
// failures has to accept both.
void AdMobManager::HandleBannerLoadFailed(const std::string& name, const std::string& reason) {
    engine::Log("Nobr:: Banner Ad Load Failed: " + name + " => " + reason);
    OnBannerLoadFailed(name, reason);
}

void AdMobManager::HandleBannerShow(const std::string& name) {
    engine::Log("Nobr:: Banner Ad Show: " + name);
    OnBannerShow(name);
}

void AdMobManager::HandleBannerHide(const std::string& name) {
    engine::Log("Nobr:: Banner Ad Hide: " + name);
    OnBannerHide(name);
}

// The amount is logged and passed on as the integer that the unit reported, without scaling, so
// any conversion is left to the listener.
void AdMobManager::HandleBannerPaid(const std::string& name, const std::string& currency, std::int64_t amount) {
    engine::Log("Nobr:: Banner Ad Paid: " + name + " - " + currency + " - " + std::to_string(amount));
    OnBannerPaid(name, currency, amount);
}

void AdMobManager::HandleBannerImpressionRecord(const std::string& name) {
    engine::Log("Nobr:: Banner Ad Impression Recorded: " + name);
    OnBannerImpressionRecord(name);
}

void AdMobManager::HandleBannerClicked(const std::string& name) {
    engine::Log("Nobr:: Banner Ad Clicked: " + name);
    OnBannerClicked(name);
}

void AdMobManager::HandleAppOpenLoaded(const std::string& name) {
    engine::Log("Nobr:: AppOpen Ad Loaded: " + name);
    OnAppOpenLoaded(name);
}

void AdMobManager::HandleAppOpenLoadFailed(const std::string& name, const std::string& reason) {
    engine::Log("Nobr:: AppOpen Ad Load Failed: " + name + " - " + reason);
    OnAppOpenLoadFailed(name, reason);
}

// Bound to the unit's OnOpenSuccess, so it follows an opening that worked; a failed one goes to
// HandleAppOpenShowFailed instead.
void AdMobManager::HandleAppOpenShow(const std::string& name) {
    engine::Log("Nobr:: AppOpen Ad Show: " + name);
    OnAppOpenShow(name);
}

void AdMobManager::HandleAppOpenShowFailed(const std::string& name, const std::string& reason) {
    engine::Log("Nobr:: AppOpen Ad Show Failed: " + name + " - " + reason);
    OnAppOpenShowFailed(name, reason);
}

void AdMobManager::HandleAppOpenClose(const std::string& name) {
    engine::Log("Nobr:: AppOpen Ad Close: " + name);
    OnAppOpenClose(name);
}

void AdMobManager::HandleAppOpenPaid(const std::string& name, const std::string& currency, std::int64_t amount) {
    engine::Log("Nobr:: AppOpen Ad Paid: " + name + " - " + currency + " - " + std::to_string(amount));
    OnAppOpenPaid(name, currency, amount);
}

void AdMobManager::HandleAppOpenImpressionRecord(const std::string& name) {
    engine::Log("Nobr:: AppOpen Ad Impression Recorded: " + name);
    OnAppOpenImpressionRecord(name);
}

void AdMobManager::HandleAppOpenClicked(const std::string& name) {
    engine::Log("Nobr:: AppOpen Ad Clicked: " + name);
    OnAppOpenClicked(name);
}

void AdMobManager::HandleInterstitialLoaded(const std::string& name) {
    engine::Log("Nobr:: Interstitial Ad Loaded: " + name);
    OnInterstitialLoaded(name);
}

// No retry is started here. With auto-load on, the next round of LoadCycle asks the unit again if
// it is still not ready; otherwise it is up to a listener to act.
void AdMobManager::HandleInterstitialLoadFailed(const std::string& name, const std::string& reason) {
    engine::Log("Nobr:: Interstitial Ad Load Failed: " + name + " - " + reason);
    OnInterstitialLoadFailed(name, reason);
}

void AdMobManager::HandleInterstitialShow(const std::string& name) {
    engine::Log("Nobr:: Interstitial Ad Show: " + name);
    OnInterstitialShow(name);
}

void AdMobManager::HandleInterstitialShowFailed(const std::string& name, const std::string& reason) {
    engine::Log("Nobr:: Interstitial Ad Show Failed: " + name + " - " + reason);
    OnInterstitialShowFailed(name, reason);
}

// Closing does not request the next ad. That too is left to a load pass, which picks the unit up
// once it is no longer ready.
void AdMobManager::HandleInterstitialClose(const std::string& name) {
    engine::Log("Nobr:: Interstitial Ad Close: " + name);
    OnInterstitialClose(name);
}

void AdMobManager::HandleInterstitialPaid(const std::string& name, const std::string& currency, std::int64_t amount) {
    engine::Log("Nobr:: Interstitial Ad Paid: " + name + " - " + currency + " - " + std::to_string(amount));
    OnInterstitialPaid(name, currency, amount);
}

void AdMobManager::HandleInterstitialImpressionRecord(const std::string& name) {
    engine::Log("Nobr:: Interstitial Ad Impression Recorded: " + name);
    OnInterstitialImpressionRecord(name);
}

void AdMobManager::HandleInterstitialClicked(const std::string& name) {
    engine::Log("Nobr:: Interstitial Ad Clicked: " + name);
    OnInterstitialClicked(name);
}

void AdMobManager::HandleRewardedInterstitialLoaded(const std::string& name) {
    engine::Log("Nobr:: Reward Interstitial Ad Loaded: " + name);
    OnRewardedInterstitialLoaded(name);
}

void AdMobManager::HandleRewardedInterstitialLoadFailed(const std::string& name, const std::string& reason) {
    engine::Log("Nobr:: Reward Interstitial Ad Load Failed: " + name + " - " + reason);
    OnRewardedInterstitialLoadFailed(name, reason);
}

// Reached through OnOpenFailed, so it reports a failed showing, although the name lacks the "Show"
// its counterparts have. Failed loads come through the handler above.
void AdMobManager::HandleRewardedInterstitialFailed(const std::string& name, const std::string& reason) {
    engine::Log("Nobr:: Reward Interstitial Ad Failed: " + name + " - " + reason);
    OnRewardedInterstitialFailed(name, reason);
}

void AdMobManager::HandleRewardedInterstitialShow(const std::string& name) {
    engine::Log("Nobr:: Reward Interstitial Ad Show: " + name);
    OnRewardedInterstitialShow(name);
}

// Carries only the name and says nothing about a reward, so code that grants one has to listen to
// OnRewardedInterstitialEarned.
void AdMobManager::HandleRewardedInterstitialClose(const std::string& name) {
    engine::Log("Nobr:: Reward Interstitial Ad Close: " + name);
    OnRewardedInterstitialClose(name);
}

// FormatAmount shapes the log text alone: 10.0 is written as 10, where std::to_string would give
// 10.000000. Listeners receive the double itself.
void AdMobManager::HandleRewardedInterstitialEarned(const std::string& name, double amount) {
    engine::Log("Nobr:: Reward Interstitial Ad Earned: " + name + " - " + FormatAmount(amount));
    OnRewardedInterstitialEarned(name, amount);
}

void AdMobManager::HandleRewardedInterstitialPaid(const std::string& name, const std::string& currency,
                                                  std::int64_t amount) {
    engine::Log("Nobr:: Reward Interstitial Ad Paid: " + name + " - " + currency + " - " + std::to_string(amount));
    OnRewardedInterstitialPaid(name, currency, amount);
}

void AdMobManager::HandleRewardedInterstitialImpressionRecord(const std::string& name) {
    engine::Log("Nobr:: Reward Interstitial Ad Impression Recorded: " + name);
    OnRewardedInterstitialImpressionRecord(name);
}

void AdMobManager::HandleRewardedInterstitialClicked(const std::string& name) {
    engine::Log("Nobr:: Reward Interstitial Ad Clicked: " + name);
    OnRewardedInterstitialClicked(name);
}

void AdMobManager::HandleRewardedVideoLoaded(const std::string& name) {
    engine::Log("Nobr:: Reward Video Ad Loaded: " + name);
    OnRewardedVideoLoaded(name);
}

void AdMobManager::HandleRewardedVideoLoadFailed(const std::string& name, const std::string& reason) {
    engine::Log("Nobr:: Reward Video Ad Load Failed: " + name + " - " + reason);
    OnRewardedVideoLoadFailed(name, reason);
}

void AdMobManager::HandleRewardedVideoShow(const std::string& name) {
    engine::Log("Nobr:: Reward Video Ad Show: " + name);
    OnRewardedVideoShow(name);
}

// The ad was told to show and could not. A caller that paused something before ShowRewardedVideo,
// which still returned true, can resume it on this event.
void AdMobManager::HandleRewardedVideoShowFailed(const std::string& name, const std::string& reason) {
    engine::Log("Nobr:: Reward Video Ad Show Failed: " + name + " - " + reason);
    OnRewardedVideoShowFailed(name, reason);
}

void AdMobManager::HandleRewardedVideoClose(const std::string& name) {
    engine::Log("Nobr:: Reward Video Ad Close: " + name);
    OnRewardedVideoClose(name);
}

// The event to grant a reward on; the close event has no amount. The log line puts a space before
// the amount, where the rewarded interstitial has " - ".
void AdMobManager::HandleRewardedVideoEarned(const std::string& name, double amount) {
    engine::Log("Nobr:: Reward Video Ad Earned: " + name + " " + FormatAmount(amount));
    OnRewardedVideoEarned(name, amount);
}

// Reports what the ad itself paid, with its currency; the player's reward comes through
// HandleRewardedVideoEarned.
void AdMobManager::HandleRewardedVideoPaid(const std::string& name, const std::string& currency, std::int64_t amount) {
    engine::Log("Nobr:: Reward Video Ad Paid: " + name + " - " + currency + " - " + std::to_string(amount));
    OnRewardedVideoPaid(name, currency, amount);
}

// The name is all that identifies the unit, so a listener cannot tell two rewarded videos of the
// same name apart.
void AdMobManager::HandleRewardedVideoImpressionRecord(const std::string& name) {
    engine::Log("Nobr:: Reward Video Ad Impression Recorded: " + name);
    OnRewardedVideoImpressionRecord(name);
}

void AdMobManager::HandleRewardedVideoClicked(const std::string& name) {
    engine::Log("Nobr:: Reward Video Ad Clicked: " + name);
    OnRewardedVideoClicked(name);
}
}  // namespace Nobrin::AdMob
