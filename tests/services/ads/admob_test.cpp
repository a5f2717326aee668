// SPDX-License-Identifier: MIT
// The ad component, its units and the ads stand-in beneath them, on the headless backend:
// configuration, the start, load passes and the endless cycle, readiness and its log lines, the
// full-screen overlay and the events it produces, app-open expiry, banners, and the settings files.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Nobrin/AdMob/AdMobManager.h"
#include "Nobrin/AdMob/AdMobSettings.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "platform/ads/AdsStandInSettings.h"
#include "platform/ads/BannerPanel.h"
#include "platform/ads/DeviceClock.h"
#include "platform/ads/DeviceIdentity.h"
#include "platform/ads/MobileAds.h"
#include "services/ads/AdsKit.h"
#include "support/TestWorld.h"

namespace {

using ads_test::CloseAd;
using ads_test::Showing;
using ads_test::StandIn;
using Nobrin::AdMob::AdMobManager;
using Nobrin::AdMob::AdMobSettings;

// Builds settings with one rewarded video per name, in the order given, so that unit 1 of
// Videos({"Undo", "Shuffle"}) is "Shuffle". The first identifier is derived from the name, "Undo"
// giving "ca-app-pub-0000/Undo", and the second stays empty.
AdMobSettings Videos(const std::vector<std::string>& names) {
    AdMobSettings s;
    for (const std::string& name : names) s.RewardVideoList.push_back({name, {"ca-app-pub-0000/" + name, ""}});
    return s;
}

class AdMob : public ::testing::Test {
protected:
    // Options reads resources here, so resources has to stay declared above tw: members are
    // initialized in the order of their declaration, whatever the order written in the
    // constructor.
    AdMob() : tw(Options(resources)) {}

    // Static because it runs while the fixture is still being constructed, before tw exists. It
    // hands over only the folder's path, so a test can still write files into that folder later.
    static engine::testing::TestWorldOptions Options(const engine::testing::TempDir& dir) {
        engine::testing::TestWorldOptions o;
        o.resourceOverlay = dir.str();
        return o;
    }

    // The waits in the tests are worked out from these numbers: 0.5 s until the start completes, 1
    // s for a load, 3 s of video, and every load filled. A test that needs other values sets them
    // before the step they affect.
    void SetUp() override {
        StandIn().InitializeLatency = 0.5f;
        StandIn().LoadLatency = 1.0f;
        StandIn().VideoLength = 3.0f;
        StandIn().FillRate = 1.0f;
    }

    // Attaches the settings but does not start the manager, which leaves the caller room to add
    // listeners or take the settings away before Initialize.
    AdMobManager* Make(AdMobSettings s) {
        auto* manager = engine::GameObject::Create("Ads")->AddComponent<AdMobManager>();
        manager->settings = std::make_shared<const AdMobSettings>(std::move(s));
        return manager;
    }
    // Initialized, with the first pass's loads arrived.
    AdMobManager* Started(AdMobSettings s) {
        AdMobManager* manager = Make(std::move(s));
        manager->Initialize();
        // 0.6 s gets past the 0.5 s start and 1.1 s past the 1 s load. The total of 1.7 s stays
        // well short of the 5 s pause before a second pass, so a caller sees the results of one
        // pass only.
        tw.Advance(0.6 + 1.1);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(manager->IsInitialized());
        return manager;
    }

    // The captured lines that start with `prefix`, in order.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start of the line, so a prefix
        // that occurs further in does not count.
        for (const std::string& line : log.Lines())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }

    // Declared first and so destroyed last: the folder outlives the world that was given its path.
    engine::testing::TempDir resources;
    engine::testing::TestWorld tw;
    engine::LogCapture log;
};

// Checks how the list of test devices is put together: the simulator comes first, this device
// follows only in test mode, then the listed ones, each identifier once. In the second case
// "abc123" becomes "ABC123" and the listed "ABC123" adds nothing more.
TEST_F(AdMob, TestDevicesAndChildTagReachTheRequestConfiguration) {
    using Nobrin::AdMob::TagForChildType;
    struct Case {
        const char* name;
        bool testMode;
        std::string deviceId;
        std::vector<std::string> listed;
        TagForChildType tag;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"test mode off: this device is left out, duplicates once",
         false,
         "abc123",
         {"A", "A", "SIMULATOR"},
         TagForChildType::True,
         {"SIMULATOR", "A"}},
        {"test mode on: this device first, even when listed too",
         true,
         "abc123",
         {"ABC123", "B"},
         TagForChildType::Unspecified,
         {"SIMULATOR", "ABC123", "B"}},
        {"this device's identifier is upper-cased and trimmed",
         true,
         " dev-1\t",
         {},
         TagForChildType::False,
         {"SIMULATOR", "DEV-1"}},
        {"no identifier for this device: nothing appended", true, "", {"C"}, TagForChildType::True, {"SIMULATOR", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before Initialize, which builds the list from the identifier set at that
        // moment.
        platform::ads::DeviceIdentity::SetUniqueIdentifier(c.deviceId);
        AdMobSettings s;
        s.IsTestMode = c.testMode;
        s.TestDeviceIds = c.listed;
        s.ChildTag = c.tag;
        AdMobManager* manager = Make(s);
        manager->Initialize();
        EXPECT_EQ(manager->testDeviceIds, c.expected);
        const platform::ads::RequestConfiguration config = platform::ads::MobileAds::GetRequestConfiguration();
        EXPECT_EQ(config.testDeviceIds, c.expected);
        EXPECT_EQ(static_cast<int>(config.tagForChildDirectedTreatment), static_cast<int>(c.tag));
    }
}

// A stored identifier that is not in the expected form is replaced by a new one of 32 upper-case
// hexadecimal digits.
TEST_F(AdMob, DeviceIdentifierIsKeptInTheDataFolder) {
    engine::Storage& storage = tw.world().storage();
    // Written before the identifier is first asked for, so that the request finds a file with
    // unusable content and not a missing one.
    ASSERT_TRUE(storage.WriteAtomic(platform::ads::DeviceIdentity::kFileName, "not an identifier"));
    const std::string id = AdMobManager::GetTestDeviceId();
    ASSERT_EQ(id.size(), 32u);
    for (char c : id) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << id;
    EXPECT_TRUE(log.Contains("holds no device identifier"));

    // Another run on the same data folder is the same device.
    const auto kept = storage.ReadAll(platform::ads::DeviceIdentity::kFileName);
    ASSERT_TRUE(kept);
    engine::testing::TestWorldOptions again;
    // Only the data folder is shared with the first world; an equal identifier therefore does not
    // depend on the resource folder.
    again.dataDir = tw.dataDir();
    engine::testing::TestWorld second(again);
    EXPECT_EQ(AdMobManager::GetTestDeviceId(), id);
}

// Follows a start step by step: Initialize creates the units at once, the start completes 0.5 s
// later and sets off the first pass, and that pass's loads arrive 1 s after that.
TEST_F(AdMob, StartCompletesLaterThenTheFirstPassLoadsEveryUnit) {
    AdMobSettings s = Videos({"Undo"});
    // The blanks and the line break are there on purpose: they must appear in the creation log
    // line but be gone from UnitID and from the identifier the view uses.
    s.RewardVideoList[0].UnitId.Android = "  ca-app-pub-0000/undo \n";
    s.InterstitialList.push_back({"Between", {"ca-app-pub-0000/between", ""}});
    s.BannerList.push_back({"Main",
                            Nobrin::AdMob::BannerPosition::Bottom,
                            Nobrin::AdMob::BannerType::Banner,
                            false,
                            {"ca-app-pub-0000/banner", ""}});
    s.AppOpenList.push_back({"Back", 1, {"ca-app-pub-0000/open", ""}});
    s.RewardInterstitialList.push_back({"Bonus", {"ca-app-pub-0000/bonus", ""}});
    AdMobManager* manager = Make(s);
    int initialized = 0;
    // Added before Initialize so that the completion cannot be missed; the count must be exactly
    // one.
    manager->OnInitialized.Add([&] { ++initialized; });

    // No time passes between this call and the checks below, so the units have to exist before the
    // start has completed.
    manager->Initialize();
    // Banners, app-open units, interstitials, rewarded interstitials, rewarded videos; each line
    // shows the identifier as the settings wrote it, the unit keeps it trimmed.
    EXPECT_EQ(Lines("Nobr:: Create"),
              (std::vector<std::string>{"Nobr:: CreateBanner: ca-app-pub-0000/banner",
                                        "Nobr:: CreateAppOpen: ca-app-pub-0000/open",
                                        "Nobr:: CreateInterstitial: ca-app-pub-0000/between",
                                        "Nobr:: CreateRewardedInterstitial: ca-app-pub-0000/bonus",
                                        "Nobr:: CreateRewardedVideo:   ca-app-pub-0000/undo \n"}));
    EXPECT_TRUE(log.HasLine("Nobr:: Initialize Rewarded Video Ad: Undo"));
    EXPECT_EQ(manager->RewardedVideoList().at(0)->UnitID, "ca-app-pub-0000/undo");

    // 0.45 s is just short of the 0.5 s start time; the further 0.1 s below makes 0.55 s and
    // crosses it.
    tw.Advance(0.45);
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_FALSE(log.Contains("Initialization complete"));
    tw.Advance(0.1);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(log.Count("Nobr:: Admob Initialization complete."), 1u);
    // No load time has passed yet, so this line shows that the first pass begins as soon as the
    // start completes.
    EXPECT_TRUE(log.HasLine("Nobr:: Rewarded Interstitial Ad Load."));

    // Longer than the 1 s load time, counted from the pass that has just begun.
    tw.Advance(1.1);
    for (const char* line : {"Nobr:: Banner Ad Loaded: Main", "Nobr:: Interstitial Ad Loaded: Between",
                             "Nobr:: Reward Interstitial Ad Loaded: Bonus", "Nobr:: Reward Video Ad Loaded: Undo"})
        EXPECT_TRUE(log.HasLine(line)) << line;
    EXPECT_TRUE(manager->IsReadyRewardedVideo("Undo"));
    EXPECT_EQ(manager->RewardedVideoList()[0]->View->adUnitId(), "ca-app-pub-0000/undo");  // trimmed for the SDK
    // No pass loads app-open units.
    EXPECT_FALSE(manager->AppOpenList().at(0)->View);
    EXPECT_FALSE(log.Contains("AppOpen Ad Loaded"));

    manager->Initialize();  // a second start would make every unit twice
    EXPECT_EQ(manager->RewardedVideoList().size(), 1u);
}

// Tells apart two answers that are easy to confuse: the readiness questions are about a loaded ad,
// while the Show methods return true as soon as a unit of that name exists.
TEST_F(AdMob, ReadinessLogsNotReadyThenNotFound) {
    // Set before Started so that every load of the first pass fails, leaving units that exist but
    // are not ready.
    StandIn().FillRate = 0.0f;
    AdMobSettings s = Videos({"Undo"});
    s.BannerList.push_back({"Main",
                            Nobrin::AdMob::BannerPosition::Top,
                            Nobrin::AdMob::BannerType::Banner,
                            false,
                            {"ca-app-pub-0000/banner", ""}});
    s.InterstitialList.push_back({"Between", {"ca-app-pub-0000/between", ""}});
    s.RewardInterstitialList.push_back({"Bonus", {"ca-app-pub-0000/bonus", ""}});
    AdMobManager* manager = Started(s);
    // Wraps each readiness method in a function of the same shape, so that one loop can check all
    // four kinds of ad.
    struct Case {
        std::function<bool(const std::string&)> ask;
        const char* name;
        const char* notReady;
        const char* notFound;
    };
    const Case cases[] = {
        {[manager](const std::string& n) { return manager->IsReadyBanner(n); }, "Main",
         "Nobr:: Banner Ad not ready: ", "Nobr:: Could not found banner name: "},
        {[manager](const std::string& n) { return manager->IsReadyInterstitial(n); }, "Between",
         "Nobr:: Interstitial Ad not ready: ", "Nobr:: Could not found interstitial name: "},
        {[manager](const std::string& n) { return manager->IsReadyRewardedInterstitial(n); }, "Bonus",
         "Nobr:: Rewarded Interstitial Ad not ready: ", "Nobr:: Could not found reward interstitial name: "},
        {[manager](const std::string& n) { return manager->IsReadyRewardedVideo(n); }, "Undo",
         "Nobr:: Rewarded Video Ad not ready: ", "Nobr:: Could not found reward video name: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check compares the whole captured log, so lines from the start and from the previous
        // case have to go first.
        log.Clear();
        EXPECT_FALSE(c.ask(c.name));
        // A unit that is not ready does not end the search. Asking for "Main" therefore logs "not
        // ready" for the unit and then "not found" for the name, while "Mainx" below gives only
        // the second line.
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{c.notReady + std::string(c.name), c.notFound + std::string(c.name)}));
        log.Clear();
        // Names are compared exactly: another case is another name.
        const std::string other = std::string(c.name) + "x";
        EXPECT_FALSE(c.ask(other));
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.notFound + other}));
    }

    log.Clear();
    EXPECT_TRUE(manager->ShowRewardedVideo("Undo"));  // the unit exists, so true, yet nothing shows
    EXPECT_TRUE(manager->ShowInterstitial("Between"));
    EXPECT_TRUE(manager->ShowRewardedInterstitial("Bonus"));
    EXPECT_TRUE(manager->ShowBanner("Main"));
    // "undo" differs from "Undo" only in its first letter and is not found, so upper and lower
    // case count.
    EXPECT_FALSE(manager->ShowRewardedVideo("undo"));
    EXPECT_FALSE(manager->ShowInterstitial("Nope"));
    // Events may arrive some frames after the call, so a few frames pass before concluding that
    // nothing was shown or logged.
    tw.Step(3);
    EXPECT_EQ(Showing(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

// With nothing to load, the manager must still finish its start, keep its routine running and
// answer questions by name, both with empty lists and with a null settings pointer.
TEST_F(AdMob, EmptyListsStillStartAndTheCycleRuns) {
    for (bool withSettings : {true, false}) {
        SCOPED_TRACE(withSettings ? "empty lists" : "no settings at all");
        AdMobManager* manager = Make({});
        if (!withSettings) manager->settings.reset();
        manager->Initialize();
        // Just past the 0.5 s start time; no load time is needed, as there are no units.
        tw.Advance(0.6);
        EXPECT_TRUE(manager->IsInitialized());
        EXPECT_EQ(tw.world().RunningRoutineCount() > 0, true);
        log.Clear();
        EXPECT_FALSE(manager->IsReadyRewardedVideo("Undo"));
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Nobr:: Could not found reward video name: Undo"}));
        EXPECT_FALSE(manager->ShowRewardedVideo("Undo"));
        EXPECT_FALSE(manager->ShowBanner("Undo"));
        // The first manager is removed before the second round, so that it is not still there when
        // that round counts running routines.
        engine::Destroy(manager->gameObject());
        tw.Step();
    }
}

// Follows one video from show to close, and expects the log and the manager's own events to tell
// the same story in the same order.
TEST_F(AdMob, WatchedVideoLogsEveryEventAndRepublishesIt) {
    // A fraction shows that the amount is not cut to a whole number on its way. The log writes it
    // as 1.5, while std::to_string in the listener makes 1.500000.
    StandIn().RewardAmount = 1.5;
    AdMobManager* manager = Started(Videos({"Undo"}));
    std::vector<std::string> heard;
    manager->OnRewardedVideoShow.Add([&](const std::string& n) { heard.push_back("show " + n); });
    manager->OnRewardedVideoEarned.Add(
        [&](const std::string& n, double a) { heard.push_back("earned " + n + " " + std::to_string(a)); });
    manager->OnRewardedVideoClose.Add([&](const std::string& n) { heard.push_back("close " + n); });
    manager->OnRewardedVideoPaid.Add([&](const std::string& n, const std::string& c, std::int64_t v) {
        heard.push_back("paid " + n + " " + c + " " + std::to_string(v));
    });
    manager->OnRewardedVideoClicked.Add([&](const std::string& n) { heard.push_back("clicked " + n); });
    // The "Loaded" line starts with the same prefix as the lines compared at the end, so it has to
    // be dropped here.
    log.Clear();

    ASSERT_TRUE(manager->ShowRewardedVideo("Undo"));
    // Taken without a step in between: the overlay is on screen by the time ShowRewardedVideo
    // returns.
    platform::ads::AdOverlay* overlay = Showing();
    ASSERT_NE(overlay, nullptr);
    // Above every game canvas, titled, counting the video down.
    EXPECT_EQ(overlay->gameObject()->GetComponent<engine::Canvas>()->sortingOrder(), 5000);
    EXPECT_EQ(overlay->titleText->text(), "Video ad");
    EXPECT_EQ(ads_test::CountdownText(), "Reward in 3 s");
    EXPECT_FALSE(manager->RewardedVideoList()[0]->IsReady());  // used up at once

    // Of 3 s, 1.8 s are left, and the countdown shows 2: it rounds up to whole seconds.
    tw.Advance(1.2);
    EXPECT_EQ(ads_test::CountdownText(), "Reward in 2 s");
    // A click on the ad must only be reported; the countdown goes on and the overlay stays open.
    ads_test::ClickOn(tw, overlay->adArea.Get());
    // Together with the 1.2 s before, this makes 3.2 s, past the end of the 3 s video.
    tw.Advance(2.0);
    EXPECT_EQ(ads_test::CountdownText(), "Reward earned");
    CloseAd(tw);
    tw.Step(2);
    EXPECT_EQ(Showing(), nullptr);

    EXPECT_EQ(Lines("Nobr:: Reward Video Ad"),
              (std::vector<std::string>{
                  "Nobr:: Reward Video Ad Show: Undo", "Nobr:: Reward Video Ad Impression Recorded: Undo",
                  "Nobr:: Reward Video Ad Paid: Undo - USD - 2500", "Nobr:: Reward Video Ad Clicked: Undo",
                  "Nobr:: Reward Video Ad Earned: Undo 1.5", "Nobr:: Reward Video Ad Close: Undo"}));
    // One entry fewer than the log, because this test adds no listener for the impression.
    EXPECT_EQ(heard, (std::vector<std::string>{"show Undo", "paid Undo USD 2500", "clicked Undo",
                                               "earned Undo 1.500000", "close Undo"}));
}

// Covers the two ways a show can end without a reward: the player closes the video after 1 of its
// 3 seconds, or the ad never gets onto the screen.
TEST_F(AdMob, VideoClosedEarlyOrFailingEarnsNothing) {
    AdMobManager* manager = Started(Videos({"Undo", "Shuffle"}));
    log.Clear();
    ASSERT_TRUE(manager->ShowRewardedVideo("Undo"));
    tw.Advance(1.0);
    CloseAd(tw);
    // Runs past the moment the video would have ended, so a reward paid out by a timer still
    // running after the close would be noticed.
    tw.Advance(3.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Reward Video Ad Close: Undo"));
    EXPECT_FALSE(log.Contains("Earned"));

    StandIn().FailToPresent = true;
    // True although nothing appears, since the unit exists; the failure is reported afterwards
    // through the log.
    ASSERT_TRUE(manager->ShowRewardedVideo("Shuffle"));
    EXPECT_EQ(Showing(), nullptr);
    tw.Step(2);
    EXPECT_TRUE(log.HasLine("Nobr:: Reward Video Ad Show Failed: Shuffle - The ad failed to present."));
    EXPECT_FALSE(log.Contains("Reward Video Ad Show: Shuffle"));
    // A failed show uses the ad up just as a successful one does, so the unit has to load again.
    EXPECT_FALSE(manager->RewardedVideoList()[1]->IsReady());
}

// A unit can have one ad playing and the next one already loaded. The events of the first must
// still arrive after View has moved on to the second.
TEST_F(AdMob, ShownVideoIsReplacedAtTheNextPassAndStillPaysOut) {
    // Longer than a 5 s pause plus a 1 s load, so that the replacement arrives while the first
    // video is still playing.
    StandIn().VideoLength = 8.0f;
    AdMobManager* manager = Started(Videos({"Undo"}));
    tw.Advance(10.5);  // two more passes: a ready video is not asked to load again
    EXPECT_EQ(log.Count("Nobr:: Reward Video Ad Loaded: Undo"), 1u);
    const double shownAt = tw.world().time();
    ASSERT_TRUE(manager->ShowRewardedVideo("Undo"));
    const auto* unit = manager->RewardedVideoList()[0].get();
    // Kept to tell the replacement apart from the ad on screen, as the unit itself stays the same.
    const auto firstAd = unit->View;

    // The pass after the show asks for a new video: ready again at the latest a pause and a load
    // time later, while the first one is still playing.
    ASSERT_TRUE(tw.RunUntil([&] { return unit->IsReady(); }, 7.0));
    // The worst case is a show right after a pass: a full pause of 5 s, 1 s of loading, and 0.1 s
    // of slack for frame steps.
    EXPECT_LE(tw.world().time() - shownAt, 5.0 + 1.0 + 0.1);
    EXPECT_NE(unit->View, firstAd);
    ASSERT_NE(Showing(), nullptr);

    // Also drops the replacement's "Loaded" line, which shares the prefix compared below.
    log.Clear();
    // Runs to 8.1 s after the show, however early the replacement came. If it was ready after 4.3
    // s, this advances by 3.8 s.
    tw.Advance(8.0 - (tw.world().time() - shownAt) + 0.1);
    CloseAd(tw);
    tw.Step(2);
    EXPECT_EQ(Lines("Nobr:: Reward Video Ad"), (std::vector<std::string>{"Nobr:: Reward Video Ad Earned: Undo 1",
                                                                         "Nobr:: Reward Video Ad Close: Undo"}));
    EXPECT_TRUE(unit->IsReady());  // the replacement waits for the next show
}

TEST_F(AdMob, FailedLoadIsRetriedOnlyByTheCycle) {
    for (bool autoLoad : {true, false}) {
        SCOPED_TRACE(autoLoad ? "endless cycle" : "single pass");
        // Set again in each round, because the previous round leaves the rate at 1.
        StandIn().FillRate = 0.0f;
        log.Clear();
        AdMobSettings s = Videos({"Undo"});
        s.IsAutoLoad = autoLoad;
        AdMobManager* manager = Started(s);
        // One line only: a failed load does not start another attempt by itself.
        EXPECT_EQ(Lines("Nobr:: Reward Video Ad Load Failed"),
                  (std::vector<std::string>{"Nobr:: Reward Video Ad Load Failed: Undo - No fill."}));
        StandIn().FillRate = 1.0f;  // the network is back
        // Enough for the rest of the 5 s pause and a 1 s load, so the cycle gets one more load in;
        // the single pass has nothing left to run.
        tw.Advance(6.5);
        EXPECT_EQ(manager->RewardedVideoList()[0]->IsReady(), autoLoad);
        EXPECT_EQ(log.Count("Nobr:: Reward Video Ad Loaded: Undo"), autoLoad ? 1u : 0u);
        // Both rounds use the name "Undo", so log lines from a manager still cycling could not be
        // told from those of the next round.
        engine::Destroy(manager->gameObject());
        tw.Step();
    }
}

// An app-open ad appears when the app comes to the foreground, provided it was loaded less than
// four hours ago. One minute under the limit still shows; exactly four hours does not.
TEST_F(AdMob, AppOpenShowsOnReturnOnlyBeforeItExpires) {
    AdMobSettings s;
    s.AppOpenList.push_back({"Back", 1, {" ca-app-pub-0000/open ", ""}});
    AdMobManager* manager = Started(s);
    // A bare pointer to a unit in the manager's list, for use only while the manager exists.
    auto* unit = manager->AppOpenList().at(0).get();
    EXPECT_EQ(unit->UnitID, "ca-app-pub-0000/open");
    EXPECT_EQ(unit->Orientation, 1);

    struct Case {
        std::chrono::seconds age;
        platform::ads::AppState state;
        bool shown;
    };
    const Case cases[] = {
        {std::chrono::seconds{0}, platform::ads::AppState::Background, false},
        {std::chrono::hours{4} - std::chrono::minutes{1}, platform::ads::AppState::Foreground, true},
        {std::chrono::hours{4}, platform::ads::AppState::Foreground, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.age.count()) + " s old, state " + std::to_string(static_cast<int>(c.state)));
        unit->Load();
        ASSERT_TRUE(tw.RunUntil([&] { return unit->IsReady(); }, 3.0));
        // Moved after the load, so that the whole step counts towards the ad's age. The device
        // clock jumps by itself, which spares the world four hours of frames.
        platform::ads::DeviceClock::Advance(c.age);
        log.Clear();
        platform::ads::AppStateEventNotifier::Notify(c.state);
        EXPECT_EQ(Showing(), nullptr);  // the change is brought to the main thread first
        tw.Step(2);
        EXPECT_EQ(Showing() != nullptr, c.shown);
        EXPECT_EQ(log.HasLine("Nobr:: AppOpen Ad Show: Back"), c.shown);
        if (Showing()) {
            EXPECT_EQ(Showing()->titleText->text(), "Welcome back");
            CloseAd(tw);
            tw.Step(2);
            EXPECT_TRUE(log.HasLine("Nobr:: AppOpen Ad Close: Back"));
        }
    }

    // A destroyed component no longer listens.
    unit->Load();
    // An ad is ready before the manager goes, so the empty screen at the end cannot be put down to
    // a missing ad.
    ASSERT_TRUE(tw.RunUntil([&] { return unit->IsReady(); }, 3.0));
    engine::Destroy(manager->gameObject());
    tw.Step();
    platform::ads::AppStateEventNotifier::Notify(platform::ads::AppState::Foreground);
    tw.Step(2);
    EXPECT_EQ(Showing(), nullptr);
}

// Two banners share a name and differ only in being adaptive, which shows which calls reach the
// first of a name and which reach them all.
TEST_F(AdMob, BannersLoadHiddenShowOnRequestAndLoadOnce) {
    AdMobSettings s;
    for (bool adaptive : {false, true})
        s.BannerList.push_back({"Main",
                                Nobrin::AdMob::BannerPosition::Bottom,
                                Nobrin::AdMob::BannerType::MediumRectangle,
                                adaptive,
                                {"ca-app-pub-0000/banner", ""}});
    AdMobManager* manager = Started(s);
    const auto& banners = manager->BannerList();
    EXPECT_EQ(log.Count("Nobr:: Banner Ad Loaded: Main"), 2u);
    for (const auto& b : banners) {
        EXPECT_TRUE(b->IsReady());
        EXPECT_FALSE(b->View->IsVisible());  // nobody asked to show it yet
    }
    EXPECT_EQ(banners[0]->View->size(), platform::ads::AdSize::MediumRectangle());
    // The adaptive banner takes its own size and flag, although its type also says
    // MediumRectangle.
    EXPECT_EQ(banners[1]->View->size(), (platform::ads::AdSize{360, 54, true}));

    EXPECT_TRUE(manager->ShowBanner("Main"));  // the first of the name
    EXPECT_TRUE(banners[0]->View->IsVisible());
    EXPECT_FALSE(banners[1]->View->IsVisible());
    ASSERT_NE(banners[0]->View->Panel(), nullptr);
    ads_test::ClickOn(tw, banners[0]->View->Panel()->strip.Get());
    tw.Step(2);
    EXPECT_TRUE(log.HasLine("Nobr:: Banner Ad Impression Recorded: Main"));
    EXPECT_TRUE(log.HasLine("Nobr:: Banner Ad Clicked: Main"));

    // Shown through the unit itself, because ShowBanner reaches only the first banner of the name.
    // With both visible, the HideBanner call has two to hide.
    banners[1]->Show();
    manager->HideBanner("Main");  // every banner of the name
    EXPECT_FALSE(banners[0]->View->IsVisible());
    EXPECT_FALSE(banners[1]->View->IsVisible());

    // Spans two pauses of 5 s.
    tw.Advance(11.0);  // two more passes: a loaded banner is not asked again
    EXPECT_EQ(log.Count("Nobr:: Banner Ad Loaded: Main"), 2u);
    banners[0]->Destroy();
    EXPECT_FALSE(banners[0]->IsReady());
    EXPECT_FALSE(manager->ShowBanner("Nope"));

    using Nobrin::AdMob::BannerType;
    EXPECT_EQ(AdMobManager::GetAdSize(BannerType::Banner), platform::ads::AdSize::Banner());
    EXPECT_EQ(AdMobManager::GetAdSize(BannerType::IABBanner), platform::ads::AdSize::IABBanner());
    EXPECT_EQ(AdMobManager::GetAdSize(BannerType::Leaderboard), platform::ads::AdSize::Leaderboard());
    // 9 is outside the enumerators, and GetAdSize falls back to the plain banner size.
    EXPECT_EQ(AdMobManager::GetAdSize(static_cast<BannerType>(9)), platform::ads::AdSize::Banner());
}

TEST_F(AdMob, SettingsFilesFallBackSoundly) {
    // The shipped settings: the three item videos, loaded in the endless cycle.
    const auto shipped = AdMobSettings::Load();
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(shipped->IsAutoLoad);
    EXPECT_EQ(shipped->AutoLoadDelay, 5.0f);
    std::vector<std::string> names;
    for (const auto& v : shipped->RewardVideoList) {
        names.push_back(v.Name);
        EXPECT_FALSE(v.UnitId.Android.empty());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Undo", "Shuffle", "Slot"}));

    // A name that is a number makes the whole text unreadable; the entry is not merely skipped.
    EXPECT_EQ(AdMobSettings::FromText(R"({"RewardVideoList": [{"Name": 3}]})", "broken"), nullptr);
    EXPECT_TRUE(log.Contains("Nobr:: AdMob settings broken unreadable"));
    EXPECT_EQ(AdMobSettings::Load("Settings/Missing"), nullptr);

    const auto odd = AdMobSettings::FromText(
        R"({"AutoLoadDelay": 0, "ChildTag": 7, "BannerList": [{"Name": "B", "AdPosition": 12}]})", "odd");
    ASSERT_TRUE(odd);
    // The text is well formed, so only the values that make no sense are replaced: a delay of 0 by
    // 5 s, tag 7 by Unspecified and position 12 by Bottom.
    EXPECT_EQ(odd->AutoLoadDelay, 5.0f);
    EXPECT_EQ(odd->ChildTag, Nobrin::AdMob::TagForChildType::Unspecified);
    EXPECT_EQ(odd->BannerList.at(0).AdPosition, Nobrin::AdMob::BannerPosition::Bottom);

    // The stand-in's own settings, beside them.
    resources.Write("Settings/AdsStandIn.json", R"({"FillRate": 2, "VideoLength": -3, "LoadLatency": 0.25})");
    // Reads the file written just above, although the world was built before it existed.
    const auto standIn = platform::ads::AdsStandInSettings::Load(tw.world().resources());
    // Out-of-range values move to the nearest limit, 2 to 1 and -3 to 0, while 0.25 is kept as it
    // is.
    EXPECT_EQ(standIn.FillRate, 1.0f);
    EXPECT_EQ(standIn.VideoLength, 0.0f);
    EXPECT_EQ(standIn.LoadLatency, 0.25f);
    resources.Write("Settings/AdsStandIn.json", "{ not json");
    const auto fallback = platform::ads::AdsStandInSettings::Load(tw.world().resources());
    EXPECT_EQ(fallback.VideoLength, 15.0f);
    EXPECT_TRUE(log.Contains("Settings/AdsStandIn is unreadable"));
}

}  // namespace
