// SPDX-License-Identifier: MIT
// Game services on the headless backend: the manager's name lookups, sign-in at start-up and its
// failure, the "Classic" submit of a new highest level, the leaderboard screen behind the options
// button, the local leaderboard and achievement files, and the online services core.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "Nobrin/GameService/GameServiceManager.h"
#include "Nobrin/GameService/GameServiceSettings.h"
#include "Nobrin/OnlineGameService.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/JsonItems.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/RectTransform.h"
#include "platform/gameservices/LocalRecords.h"
#include "platform/gameservices/OnlineServices.h"
#include "platform/gameservices/ServicesRuntime.h"
#include "platform/gameservices/ServicesScreen.h"
#include "support/TestWorld.h"

namespace {

using Nobrin::GameService::GameServiceManager;
using Nobrin::GameService::GameServiceSettings;
using platform::gameservices::LocalRecords;
using platform::gameservices::ScoreEntry;
using platform::gameservices::ServicesRuntime;
using platform::gameservices::ServicesScreen;

// The shipped identifier of "Classic", and two achievements of a test's own.
constexpr const char* kSettings = R"({
    "LeaderboardList": [{"Name": "Classic", "Id": {"Android": "CgkIlumiqEAIQAQ", "IOS": "classic"}}],
    "ArchievementList": [
        {"Name": "First", "Id": {"Android": "ach-first"}},
        {"Name": "Stars", "Id": {"Android": "ach-stars"}}
    ]})";

// Joins the two columns of each row by index, giving for example "1. Player|7". A row without a
// value ends in the bar.
std::vector<std::string> ScreenTexts(const ServicesScreen* screen) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < screen->lineTexts.size(); ++i)
        out.push_back(screen->lineTexts[i]->text() + "|" + screen->valueTexts[i]->text());
    return out;
}

// Reads through a Storage of its own, so it sees what is on disk and not what the service holds in
// memory. A missing file and an unreadable one both give an empty list, so tests check the size
// before they look at a row.
std::vector<ScoreEntry> LeaderboardFile(const std::string& dataDir) {
    engine::Storage storage(dataDir);
    const auto text = storage.ReadAll(LocalRecords::kLeaderboardFile);
    if (!text) return {};
    return engine::FromJsonItems<ScoreEntry>(*text).value_or(std::vector<ScoreEntry>{});
}

class GameServicesTest : public ::testing::Test {
protected:
    GameServiceManager* MakeManager(const char* settings = kSettings) {
        auto* manager = engine::GameObject::Create("StartUp")->AddComponent<GameServiceManager>();
        // Assigned before Initialize runs, because the sign-in that follows looks at the settings
        // to decide whether achievements are loaded.
        manager->settings = GameServiceSettings::FromText(settings, "test settings");
        return manager;
    }
    // Refers to the running service's own settings, so a change counts from the next request on.
    // Tests that want sign-in to fail set it before Initialize.
    platform::gameservices::StandInSettings& standIn() { return ServicesRuntime::Get()->settings(); }
    // Starts the manager as start-up does and waits for the sign-in's answer.
    GameServiceManager* SignedIn() {
        GameServiceManager* manager = MakeManager();
        manager->Initialize();
        // The answer comes in a later frame. One second of game time is enough for it, and for the
        // reports further down.
        tw.Advance(1.0);
        return manager;
    }
    // Null while no screen is open, which the tests use to check that nothing appeared.
    ServicesScreen* Screen() { return ServicesRuntime::Get()->Screen(); }

    // Declared before the world, so it captures the world's start-up lines and is still there when
    // the world is destroyed.
    engine::LogCapture log;
    engine::testing::TestWorld tw;
};

TEST_F(GameServicesTest, LookupsWalkTheWholeListAndTheLastMatchWins) {
    GameServiceManager* manager = MakeManager(R"({
        "LeaderboardList": [
            {"Name": "Classic", "Id": {"Android": "first"}},
            {"Name": "Weekly", "Id": {"Android": "weekly"}},
            {"Name": "Classic", "Id": {"Android": "second"}},
            {"Name": "Again", "Id": {"Android": "weekly"}}
        ],
        "ArchievementList": [
            {"Name": "Star", "Id": {"Android": "a1"}},
            {"Name": "Star", "Id": {"Android": "a2"}},
            {"Name": "Moon", "Id": {"Android": "a2"}}
        ]})");
    // "Classic" stands first and third in the list, and the later identifier is returned. A search
    // that stopped at the first match would give "first".
    EXPECT_EQ(manager->GetLeaderboardIDbyName("Classic"), "second");
    EXPECT_EQ(manager->GetLeaderboardIDbyName("classic"), "") << "names are case-sensitive";
    // The same rule in the other direction: the identifier belongs to "Weekly" and "Again", and
    // the later name wins.
    EXPECT_EQ(manager->GetLeaderboardNamebyId("weekly"), "Again");
    EXPECT_EQ(manager->GetLeaderboardNamebyId("first"), "Classic");
    EXPECT_EQ(manager->GetLeaderboardNamebyId("missing"), "");
    EXPECT_EQ(manager->GetArchievementIDbyName("Star"), "a2");
    EXPECT_EQ(manager->GetArchievementNamebyId("a2"), "Moon");
    EXPECT_EQ(manager->GetArchievementIDbyName("Sun"), "");

    // Without settings a lookup answers like one that finds nothing, with an empty string.
    manager->settings = nullptr;
    EXPECT_EQ(manager->GetLeaderboardIDbyName("Classic"), "");
    EXPECT_EQ(manager->GetArchievementNamebyId("a1"), "");
}

TEST_F(GameServicesTest, ShippedSettingsMapClassic) {
    const auto settings = GameServiceSettings::Load();
    ASSERT_NE(settings, nullptr);
    GameServiceManager* manager = MakeManager();
    // Swaps the test's settings for the shipped ones before Initialize, so the sign-in and the
    // report below use the shipped identifiers.
    manager->settings = settings;
    EXPECT_FALSE(manager->GetLeaderboardIDbyName("Classic").empty());

    // The score report of a raise reaches the service's own "Classic" leaderboard.
    manager->Initialize();
    tw.Advance(1.0);
    manager->SubmitScore("Classic", 4);
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Submit Score(4) to Leaderboard(Classic) Success."));
    // A round trip: the name gives the identifier in the settings, and the identifier gives the
    // title on the service. A mismatch between the two tables would show here.
    EXPECT_EQ(ServicesRuntime::Get()->settings().LeaderboardTitle(manager->GetLeaderboardIDbyName("Classic")),
              "Classic")
        << "the stand-in knows the shipped identifier";
}

TEST_F(GameServicesTest, StartUpSignsInLaterAndLoadsAchievements) {
    GameServiceManager* manager = MakeManager();
    manager->Initialize();
    EXPECT_TRUE(log.HasLine("Nobr:: Authenticating GPGs..."));
    EXPECT_FALSE(manager->IsSignedIn()) << "the answer comes later, not inside Initialize";
    EXPECT_FALSE(log.Contains("Sign-In"));

    tw.Advance(1.0);
    EXPECT_TRUE(manager->IsSignedIn());
    EXPECT_TRUE(log.HasLine("Nobr:: Sign-In Success."));
    // The number counts what the service holds for the player, not the two achievements in the
    // settings. Nothing has been reported yet, hence 0.
    EXPECT_TRUE(log.HasLine("Nobr:: Loaded Archievements(0).")) << "the settings list achievements";

    // Without achievements in the settings nothing is loaded.
    log.Clear();
    // The manager is already signed in. Its settings are exchanged and SignIn is called again, so
    // only the missing achievement list can account for the missing load.
    manager->settings = GameServiceSettings::FromText(R"({"LeaderboardList": []})", "none");
    manager->SignIn();
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Sign-In Success."));
    EXPECT_FALSE(log.Contains("Loaded Archievements"));
}

TEST_F(GameServicesTest, UnknownNamesDoNothingAndLogNothing) {
    GameServiceManager* manager = SignedIn();
    // Clears the sign-in lines, so that the check for an empty log covers just the four calls
    // below.
    log.Clear();
    manager->SubmitScore("Weekly", 9);
    manager->ShowLeaderBoard("Weekly");
    manager->UnlockArchievement("Nope", true);
    manager->IncreaseArchievement("Nope", 2);
    // Checked before time passes: a request that had been queued would be answered during the
    // Advance and leave no trace in this count.
    EXPECT_EQ(ServicesRuntime::Get()->PendingCount(), 0u);
    tw.Advance(1.0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_FALSE(tw.world().storage().Exists(LocalRecords::kLeaderboardFile));
    EXPECT_FALSE(tw.world().storage().Exists(LocalRecords::kAchievementFile));
}

TEST_F(GameServicesTest, NewHighestLevelIsSubmittedOnceAndAReplayNotAtAll) {
    // Nobody hands the manager to the LevelManager created next; the level code finds it by
    // itself.
    SignedIn();
    auto* levels = engine::GameObject::Create("Levels")->AddComponent<Lumiq::LevelManager>();
    levels->SetSavedLevel(1);
    tw.Advance(1.0);
    // Only a level above the saved one is reported. After 1, a second 1 and a 0 leave the count at
    // a single submit.
    levels->SetSavedLevel(1);  // the same level cleared again
    levels->SetSavedLevel(0);
    tw.Advance(1.0);
    EXPECT_EQ(log.Count("Nobr:: Submit Score("), 1u);
    EXPECT_TRUE(log.HasLine("Nobr:: Submit Score(1) to Leaderboard(Classic) Success."));

    levels->SetSavedLevel(3);
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Submit Score(3) to Leaderboard(Classic) Success."));
    EXPECT_EQ(log.Count("Nobr:: Submit Score("), 2u);
    const std::vector<ScoreEntry> file = LeaderboardFile(tw.dataDir());
    // The higher score replaces the player's row instead of adding another: two reports, 1 and 3,
    // leave one row with 3.
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].Score, 3);
    EXPECT_EQ(file[0].PlayerName, "Player");
}

TEST_F(GameServicesTest, SignedOutTheRaiseIsStillReportedAndItsFailureLogged) {
    // Has to be set before Initialize, which starts the sign-in.
    standIn().SignInSucceeds = false;
    GameServiceManager* manager = MakeManager();
    manager->Initialize();
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Sign-In Failed."));
    EXPECT_FALSE(manager->IsSignedIn());

    auto* levels = engine::GameObject::Create("Levels")->AddComponent<Lumiq::LevelManager>();
    levels->SetSavedLevel(2);
    tw.Advance(1.0);
    // Being signed out does not hold the report back. It is sent, refused and logged, while the
    // saved level stays.
    EXPECT_TRUE(log.HasLine("Nobr:: Submit Score(2) to Leaderboard(Classic) Failed."));
    EXPECT_EQ(levels->SavedLevel(), 2) << "the level is kept whatever the service says";
    EXPECT_TRUE(LeaderboardFile(tw.dataDir()).empty());
}

TEST_F(GameServicesTest, LeaderboardButtonSignsInFirstAndShowsTheBestOnTheSecondPress) {
    standIn().SignInSucceeds = false;
    GameServiceManager* manager = MakeManager();
    manager->Initialize();
    tw.Advance(1.0);
    auto* options = engine::GameObject::Create("Options")->AddComponent<Lumiq::OptionController>();

    // Signed out: the press only asks for sign-in again, and this one goes through.
    standIn().SignInSucceeds = true;
    log.Clear();
    // The press acts on the state at that moment: signed out, it asks for sign-in and opens
    // nothing, even though the sign-in then succeeds.
    options->DoLeaderboard();
    EXPECT_EQ(Screen(), nullptr);
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Sign-In Success."));
    EXPECT_EQ(Screen(), nullptr) << "a sign-in never opens the screen by itself";

    // The three reports are sent without a frame between them, in an order where the best is
    // neither first nor last, so keeping the first or the last score would show up as 2 or 5.
    manager->SubmitScore("Classic", 2);
    manager->SubmitScore("Classic", 7);
    manager->SubmitScore("Classic", 5);  // lower than the best: the best stays
    tw.Advance(1.0);
    options->DoLeaderboard();
    ServicesScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), "Leaderboards");
    EXPECT_EQ(ScreenTexts(screen), (std::vector<std::string>{"Classic|", "1. Player|7"}));
    // Row 0 is the leaderboard's heading, so row 1 is the first score, here the player's own.
    EXPECT_TRUE(screen->lines()[1].highlight);
    EXPECT_GT(screen->gameObject()->GetComponent<engine::Canvas>()->sortingOrder(), 1000);

    // It stays over a scene change until the player closes it.
    tw.world().RegisterScene("Other", [] {});
    tw.world().LoadScene("Other");
    tw.Step(2);
    // The same pointer as before the scene change: the screen was kept, not closed and opened
    // again.
    ASSERT_EQ(Screen(), screen);
    // The button's position is in canvas units and a click needs screen units, hence the
    // conversion before the tap.
    const engine::Vector2 close = screen->closeButton->gameObject()->GetComponent<engine::RectTransform>()->CanvasPosition();
    tw.Click(engine::CanvasSpace::Current().CanvasToScreen(close));
    // One more frame before checking that both the service's pointer and the screen's object are
    // gone.
    tw.Step();
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(tw.world().Find("GameServicesScreen"), nullptr);
}

TEST_F(GameServicesTest, OneLeaderboardScreenAndAnUnscoredOne) {
    GameServiceManager* manager = SignedIn();
    manager->ShowLeaderBoard("Classic");
    ASSERT_NE(Screen(), nullptr);
    // Opened for one leaderboard, the screen takes that board's name as its title, not the general
    // "Leaderboards" of the options button.
    EXPECT_EQ(Screen()->title(), "Classic");
    EXPECT_EQ(ScreenTexts(Screen()), (std::vector<std::string>{"Classic|", "No scores yet|"}));
}

TEST_F(GameServicesTest, AchievementProgressIsKeptLocally) {
    // The last number is the count of steps. With 0 an achievement can only be unlocked, and with
    // 10 it is increased step by step.
    standIn().Achievements = {{"ach-first", "First steps", 0}, {"ach-stars", "Star collector", 10}};
    GameServiceManager* manager = SignedIn();
    log.Clear();

    manager->UnlockArchievement("First", false);
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: UnLock Archievement(First) Success."));
    // Reads the records from storage at this point, separately from the service. Later changes
    // need a fresh reader, which is why `reread` is made below.
    LocalRecords records(tw.world().storage());
    ASSERT_EQ(records.Progress("local-player").size(), 1u);
    EXPECT_EQ(records.Progress("local-player")[0].Percent, 0.0) << "false reports 0 per cent";

    manager->UnlockArchievement("First", true);
    manager->IncreaseArchievement("Stars", 2);
    // Passes the identifier where the call above passes the name, and the log still prints the
    // name. The log shows 2.7 as given, although only 2 steps are counted.
    manager->IncreaseArchievement(std::string("ach-stars"), 2.7);  // the fraction is dropped
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Increase(2) Archievement(Stars) Success."));
    EXPECT_TRUE(log.HasLine("Nobr:: Increase(2.7) Archievement(Stars) Success."));

    // "First" has no steps to count, so the increase is refused, and its record stays at the 100
    // per cent set above.
    manager->IncreaseArchievement("First", 1);  // not an incremental achievement
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Increase(1) Archievement(First) Failed."));

    LocalRecords reread(tw.world().storage());
    const auto progress = reread.Progress("local-player");
    ASSERT_EQ(progress.size(), 2u);
    EXPECT_EQ(progress[0].Percent, 100.0);
    // 2 steps plus the whole part of 2.7 make 4, and 4 of 10 steps is 40 per cent.
    EXPECT_EQ(progress[1].Steps, 4);
    EXPECT_DOUBLE_EQ(progress[1].Percent, 40.0);

    manager->ShowArchievementUI();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(ScreenTexts(Screen()), (std::vector<std::string>{"First steps|Unlocked", "Star collector|4/10"}));

    // A load after sign-in counts what the service holds.
    log.Clear();
    // Called directly to repeat the load without another sign-in. Both achievements now have a
    // record, so the count is 2 where a fresh player has 0.
    manager->OnSignInSuccess();
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Loaded Archievements(2)."));
}

TEST_F(GameServicesTest, ReportsThatCannotBeKeptFailAndLeaveTheFileAsItWas) {
    GameServiceManager* manager = SignedIn();
    manager->SubmitScore("Classic", 3);
    tw.Advance(1.0);

    engine::StorageFaults faults;
    // Fails the last step of a write, when the finished temporary file is to take the place of the
    // old one. The old file must come through unchanged.
    faults.failRename = true;
    tw.world().storage().InjectFaults(faults);
    manager->SubmitScore("Classic", 9);
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Submit Score(9) to Leaderboard(Classic) Failed."));
    // Faults are lifted before the file is examined and before the later reports, which must fail
    // or succeed for their own reasons.
    tw.world().storage().ClearFaults();
    ASSERT_EQ(LeaderboardFile(tw.dataDir()).size(), 1u);
    EXPECT_EQ(LeaderboardFile(tw.dataDir())[0].Score, 3);
    // The searched name ends in a dot, so the leaderboard file itself does not match, but any name
    // with a further suffix does.
    for (const auto& entry : std::filesystem::directory_iterator(tw.dataDir()))
        EXPECT_EQ(entry.path().filename().string().find("gameservices-leaderboards.json."), std::string::npos)
            << "no temporary left behind: " << entry.path();

    // The service fails the report without touching the file.
    ServicesRuntime::Get()->settings().ReportsFail = true;
    manager->SubmitScore("Classic", 10);
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Submit Score(10) to Leaderboard(Classic) Failed."));
    EXPECT_EQ(LeaderboardFile(tw.dataDir())[0].Score, 3);

    // The kept best survives in memory too: the next report that can be written wins over it.
    ServicesRuntime::Get()->settings().ReportsFail = false;
    // The same 9 that could not be written before. Had the failed write left 9 as the best in
    // memory, this report would be no improvement and the file could stay at 3.
    manager->SubmitScore("Classic", 9);
    tw.Advance(1.0);
    EXPECT_EQ(LeaderboardFile(tw.dataDir())[0].Score, 9);
}

TEST_F(GameServicesTest, OnlineServicesStartLogsSuccessOrTheError) {
    engine::GameObject::Create("Online")->AddComponent<Nobrin::OnlineGameService>();
    tw.Step();
    // After a single frame there must be neither a success nor a failure line.
    EXPECT_FALSE(log.Contains("Online services")) << "the start answers later";
    tw.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Online services initialized."));
    EXPECT_EQ(platform::gameservices::OnlineServices::EnvironmentName(), "production");
}

TEST_F(GameServicesTest, OnlineServicesFailureNamesTheError) {
    // Set before the component is created, because the component starts the services by itself.
    standIn().OnlineServicesFail = true;
    engine::GameObject::Create("Online")->AddComponent<Nobrin::OnlineGameService>();
    tw.Advance(1.0);
    // Kept in a local, so that begin, end and the iterator found all belong to the same container.
    const auto lines = log.Lines();
    const auto failed = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        // A search from position 0 backwards can match only at the start, so this tests for the
        // prefix.
        return l.rfind("Nobr:: Online services initialization failed: ", 0) == 0;
    });
    // Stops the test here if the line is missing; the checks below dereference the iterator.
    ASSERT_NE(failed, lines.end());
    // The line must be longer than its fixed text plus the full stop, which means some description
    // of the error stands between them.
    EXPECT_GT(failed->size(), std::string("Nobr:: Online services initialization failed: .").size());
    EXPECT_EQ(failed->back(), '.');
    EXPECT_EQ(platform::gameservices::OnlineServices::State(),
              platform::gameservices::ServicesInitializationState::Uninitialized);
}

// ---- the records across runs ------------------------------------------------------------------

class LeaderboardFileTest : public ::testing::Test {
protected:
    engine::testing::TestWorldOptions Options() {
        engine::testing::TestWorldOptions options;
        // Every world made from these options works in the fixture's own directory, so files left
        // by one run are there for the next.
        options.dataDir = data.str();
        return options;
    }

    engine::LogCapture log;
    engine::testing::TempDir data;
};

TEST_F(LeaderboardFileTest, TheBestIsReadBackInTheNextRun) {
    {
        // The inner block ends the first run: its world is destroyed before the file is read and
        // before the second world is built.
        engine::testing::TestWorld first(Options());
        auto* manager = first.world().CreateObject("StartUp")->AddComponent<GameServiceManager>();
        manager->settings = GameServiceSettings::FromText(kSettings, "test settings");
        manager->Initialize();
        first.Advance(1.0);
        manager->SubmitScore("Classic", 12);
        first.Advance(1.0);
    }
    const std::vector<ScoreEntry> file = LeaderboardFile(data.str());
    ASSERT_EQ(file.size(), 1u);
    // The settings give "Classic" an identifier for each platform; the headless backend goes by
    // the Android one.
    EXPECT_EQ(file[0].LeaderboardId, "CgkIlumiqEAIQAQ");
    EXPECT_EQ(file[0].PlayerId, "local-player");
    EXPECT_EQ(file[0].Score, 12);

    engine::testing::TestWorld second(Options());
    auto* manager = second.world().CreateObject("StartUp")->AddComponent<GameServiceManager>();
    manager->settings = GameServiceSettings::FromText(kSettings, "test settings");
    manager->Initialize();
    second.Advance(1.0);
    // Nothing is submitted in this run, so the 12 on the screen can come only from the file of the
    // first run.
    manager->ShowLeaderboardUI();
    ServicesScreen* screen = ServicesRuntime::Get()->Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ScreenTexts(screen), (std::vector<std::string>{"Classic|", "1. Player|12"}));
}

TEST_F(LeaderboardFileTest, ABrokenFileIsKeptAsideAndTheRecordsStartAfresh) {
    // Well-formed JSON with text where the score's number belongs. It is written before the world
    // is built, so the service meets it on its first read.
    data.Write(std::string(LocalRecords::kLeaderboardFile), R"({"items": [{"LeaderboardId": "x", "Score": "high"}]})");
    engine::testing::TestWorld world(Options());
    auto* manager = world.world().CreateObject("StartUp")->AddComponent<GameServiceManager>();
    manager->settings = GameServiceSettings::FromText(kSettings, "test settings");
    manager->Initialize();
    world.Advance(1.0);
    EXPECT_TRUE(log.Contains("gameservices-leaderboards.json was kept aside as gameservices-leaderboards.json.broken"));
    // The unreadable file is renamed rather than deleted, so its content can still be looked at.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "gameservices-leaderboards.json.broken"));

    manager->SubmitScore("Classic", 6);
    world.Advance(1.0);
    EXPECT_TRUE(log.HasLine("Nobr:: Submit Score(6) to Leaderboard(Classic) Success."));
    // One row only: the new score is there, and the entry "x" from the broken file was not carried
    // over.
    ASSERT_EQ(LeaderboardFile(data.str()).size(), 1u);
}

}  // namespace
