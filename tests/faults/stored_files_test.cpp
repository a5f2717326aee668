// SPDX-License-Identifier: MIT
// Stored files that are hostile but small: the whole game (splash scene, menu, play scene, the
// shipped levels) starts on a data folder whose preferences or snapshot cannot be read, hold the
// highest cleared level in another form of a number, or hold a great many keys. For each: the
// level the menu opens, whether saving is said to be off and why (to the player too, once, in their
// language), and that no file the game could not read, or could not read as a number, is lost.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "platform/Localization.h"
#include "faults/WholeGame.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::SaveProblem;
using engine::testing::TempDir;
using engine::testing::TestWorld;
using Lumiq::SaveProcessManager;

std::string ManyKeys(int count) {
    std::string text = "{\"SAVED_LEVEL\": 5";
    for (int i = 0; i < count; ++i) text += ",\"KEY_" + std::to_string(i) + "\":" + std::to_string(i);
    return text + "}";
}

engine::StorageFaults Unreadable(const char* file) {
    engine::StorageFaults f;
    f.readError = EACCES;
    f.file = file;
    return f;
}

class StoredFiles : public ::testing::Test {
protected:
    // Starts the game on the data folder as it stands; `faults` are in force from the first read.
    void Start(const std::optional<engine::StorageFaults>& faults = std::nullopt) {
        engine::testing::TestWorldOptions options;
        options.dataDir = data.str();
        tw.emplace(options);
        if (faults) {
            tw->world().storage().InjectFaults(*faults);
            tw->world().prefs().Reload();  // as the world read it when it began
        }
        Nobrin::ListArray::ArrayControl::Seed(5);
        Lumiq::Scenes::RegisterGameScenes(tw->world());
        tw->world().LoadScene(Lumiq::Scenes::kSplashScene);
        ASSERT_TRUE(tw->RunUntil([&] { return tw->world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0));
        tw->Advance(1.5);
        notice = faults_test::DialogText();
        if (!notice.empty()) AnswerNotice();
    }
    // The notice's one button, and the dialog gone.
    void AnswerNotice() {
        ASSERT_TRUE(faults_test::Tap(*tw, faults_test::DialogButton1(), 1.0));
        ASSERT_EQ(faults_test::DialogText(), "");
    }
    void Play() {
        ASSERT_TRUE(faults_test::Tap(*tw, faults_test::ButtonUnder(tw->world().Find("MenuCanvas"), "Start")));
        ASSERT_TRUE(tw->RunUntil(
            [] {
                const Lumiq::PlayController* p = Lumiq::PlayController::Instance();
                return p && p->CurrentBoard() && !p->IsCleared() && !p->IsGameOver();
            },
            10.0));
        tw->Advance(1.0);
    }
    // Takes a free tile (a move: the snapshot is written).
    void TakeATile() {
        for (const auto& ref : Lumiq::PlayController::Instance()->CurrentBoard()->TileList()) {
            const Lumiq::Tile* t = ref.Get();
            if (!t || !t->IsActivated || t->IsSelected()) continue;
            const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(t->transform()->position());
            tw->Click({at.x, at.y});
            tw->Advance(0.5);
            return;
        }
        FAIL() << "no free tile";
    }
    std::size_t TrayCount() const { return Lumiq::PlayController::Instance()->QueueGroup()->TileList().size(); }
    int MenuLevel() const { return Lumiq::LevelManager::Instance()->SelectedLevel; }
    std::string OnDisk(const std::string& name) const {
        std::ifstream in(data.path() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    TempDir data;
    engine::LogCapture log;
    std::optional<TestWorld> tw;
    std::string notice;  // the dialog the menu opened with, if any
};

std::string Phrase(const char* key, const std::string& file = "") {
    std::string text = platform::Localization::Get(key);
    if (const auto at = text.find("[0]"); at != std::string::npos) text.replace(at, 3, file);
    return text;
}

// What the menu opens from the preferences on the disk, and what becomes of them.
TEST_F(StoredFiles, MenuOpensTheLevelAfterTheOneStoredInWhateverFormAndNothingIsLost) {
    struct Case {
        const char* label;
        std::string prefs;
        std::optional<engine::StorageFaults> faults;
        int menuLevel;
        SaveProblem saving;
        bool keptAside;  // a copy of the file as it was read stands beside it
    };
    const Case cases[] = {
        {"as an integer", "{\"SAVED_LEVEL\": 2}", std::nullopt, 3, SaveProblem::None, false},
        {"as text", "{\"SAVED_LEVEL\": \"2\"}", std::nullopt, 3, SaveProblem::None, false},
        {"with a fraction of zero", "{\"SAVED_LEVEL\": 2.0}", std::nullopt, 3, SaveProblem::None, false},
        {"as no whole number", "{\"SAVED_LEVEL\": 2.5}", std::nullopt, 1, SaveProblem::None, true},
        {"of twenty digits", "{\"SAVED_LEVEL\": 12345678901234567890}", std::nullopt, 1, SaveProblem::None, true},
        {"unreadable", "{\"SAVED_LEVEL\": 2}", Unreadable("prefs.json"), 1, SaveProblem::UnreadableFile, false},
        {"among 100 000 keys", ManyKeys(100000), std::nullopt, 1, SaveProblem::None, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const auto& entry : fs::directory_iterator(data.path())) fs::remove_all(entry.path());
        data.Write("prefs.json", c.prefs);
        Start(c.faults);
        EXPECT_EQ(MenuLevel(), c.menuLevel);
        EXPECT_EQ(tw->world().storage().Saving().problem, c.saving);
        EXPECT_EQ(notice, c.saving == SaveProblem::UnreadableFile
                              ? Phrase("Comment_SavingOffUnreadable", "prefs.json")
                              : std::string())
            << "the player is told when, and only when, nothing is saved";
        const bool aside = fs::exists(data.path() / "prefs.json.broken");
        EXPECT_EQ(aside, c.keptAside);
        if (aside) {
            EXPECT_EQ(OnDisk("prefs.json.broken"), c.prefs) << "the kept file is the player's";
        }

        Play();  // the options and stocks are read, the level starts
        TakeATile();
        tw.reset();  // the game quits: the preferences are written when they can be
        if (c.saving == SaveProblem::UnreadableFile) {
            EXPECT_EQ(OnDisk("prefs.json"), c.prefs) << "a file that could not be read was written over";
        } else if (c.keptAside) {
            EXPECT_EQ(OnDisk("prefs.json.broken"), c.prefs);
        }
    }
}

// The player's progress in a preferences file the game may not read (one run under another user)
// comes back once it can be read: nothing played meanwhile replaced it with level 1.
TEST_F(StoredFiles, ProgressInAFileThatCouldNotBeReadComesBackWhenItCan) {
    data.Write("prefs.json", "{\"SAVED_LEVEL\": 2}");
    Start(Unreadable("prefs.json"));
    std::vector<engine::SavingStatus> told;
    tw->world().storage().OnSavingChanged().Add([&](const engine::SavingStatus& s) { told.push_back(s); });
    EXPECT_EQ(tw->world().storage().Saving(),
              (engine::SavingStatus{SaveProblem::UnreadableFile, "prefs.json", "Permission denied"}));
    EXPECT_EQ(tw->world().prefs().Saving().problem, SaveProblem::UnreadableFile);
    Play();
    TakeATile();
    ASSERT_TRUE(faults_test::Tap(*tw, faults_test::ButtonUnder(tw->world().Find("PlayCanvas"), "Undo")));
    EXPECT_TRUE(told.empty()) << "nothing changed";
    tw.reset();
    EXPECT_EQ(OnDisk("prefs.json"), "{\"SAVED_LEVEL\": 2}");

    Start();
    EXPECT_EQ(MenuLevel(), 3);
    EXPECT_TRUE(tw->world().storage().Saving().IsOn());
}

// A snapshot the game may not read is not deleted, nor replaced by the next move: the unfinished
// level resumes once it can be read.
TEST_F(StoredFiles, SnapshotThatCouldNotBeReadIsKeptForTheNextRun) {
    data.Write("prefs.json", "{\"SAVED_LEVEL\": 1}");
    Start();
    Play();
    TakeATile();
    ASSERT_EQ(TrayCount(), 1u);
    tw.reset();
    const std::string snapshot = OnDisk(SaveProcessManager::kSaveFileName);
    ASSERT_FALSE(snapshot.empty());

    Start(Unreadable(SaveProcessManager::kSaveFileName));
    Play();
    EXPECT_EQ(TrayCount(), 0u) << "nothing to resume from";
    EXPECT_EQ(tw->world().storage().Saving().problem, SaveProblem::UnreadableFile);
    TakeATile();
    TakeATile();
    tw.reset();
    EXPECT_EQ(OnDisk(SaveProcessManager::kSaveFileName), snapshot) << "the snapshot was deleted or written over";

    Start();
    Play();
    EXPECT_EQ(TrayCount(), 1u) << "the unfinished level resumes";
}

// A data folder that turns read-only while the game runs: saving is said to be off once, with the
// reason, and play goes on.
TEST_F(StoredFiles, ReadOnlyFolderIsToldOnceAndPlayGoesOn) {
    data.Write("prefs.json", "{\"SAVED_LEVEL\": 1}");
    Start();
    Play();
    std::vector<engine::SavingStatus> told;
    tw->world().storage().OnSavingChanged().Add([&](const engine::SavingStatus& s) { told.push_back(s); });
    engine::StorageFaults readOnly;
    readOnly.readOnlyFolder = true;
    tw->world().storage().InjectFaults(readOnly);
    TakeATile();
    ASSERT_TRUE(tw->RunUntil([] { return faults_test::DialogText() == Phrase("Comment_SavingOffReadOnly"); }, 2.0))
        << "the player was not told";
    AnswerNotice();
    TakeATile();
    EXPECT_EQ(TrayCount(), 2u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].problem, SaveProblem::ReadOnlyFolder);
    EXPECT_EQ(told[0].detail, "Read-only file system");
    tw->world().storage().ClearFaults();
    TakeATile();
    ASSERT_EQ(told.size(), 2u);
    EXPECT_TRUE(told[1].IsOn()) << "saving works again";

    // Told once a run: the folder failing again asks nothing more of the player.
    tw->world().storage().InjectFaults(readOnly);
    TakeATile();
    tw->Advance(1.0);
    EXPECT_EQ(faults_test::DialogText(), "");
    EXPECT_EQ(TrayCount(), 4u);
}

}  // namespace
