// SPDX-License-Identifier: MIT
// Writes that fail: the whole game (splash scene, menu, play scene) runs on a data folder whose
// storage makes the writes of one file fail in one way (a full disk, a failed flush of the file,
// a failed rename, a failed flush of the folder). For every file the game writes and every kind of
// fault: the game plays on, the player is told once in a dialog, the file it had stays whole, one
// log line names the failure, and once the fault is gone the next write holds the values the game
// has now, including the change whose write failed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageFaults.h"
#include "platform/gameservices/LocalRecords.h"
#include "platform/Localization.h"
#include "support/TestWorld.h"
#include "faults/WholeGame.h"

namespace {

using engine::testing::TempDir;
using engine::testing::TestWorld;
using Lumiq::OptionManager;

constexpr int kLevels = 5;
constexpr int kTilesPerLevel = 12;

// Five small levels of one layer of twelve free tiles (four triples, so at least two pictures).
void WriteLevels(const TempDir& resources) {
    std::string list;
    std::string tiles;
    for (int i = 0; i < kTilesPerLevel; ++i) {
        if (!tiles.empty()) tiles += ",";
        tiles += R"({"p":{"x":)" + std::to_string((i % 4) * 1.3 - 1.95) + R"(,"y":)" + std::to_string(1.3 - (i / 4) * 1.3) +
                 R"(,"z":0},"i":0,"a":true})";
    }
    const std::string level =
        R"({"c":{"x":0,"y":0,"z":0},"b":{"x":6,"y":4,"z":1},"l":[{"i":0,"p":{"x":0,"y":0,"z":0},"t":[)" + tiles + "]}]}";
    for (int n = 1; n <= kLevels; ++n) {
        if (!list.empty()) list += ",";
        list += R"({"mode":0,"level":)" + std::to_string(n) + R"(,"filepath":"small_)" + std::to_string(n) + "\"}";
        resources.Write("Levels/small_" + std::to_string(n) + ".json", level);
    }
    resources.Write("levelinfo.json", R"({"items":[)" + list + "]}");
}

struct FaultKind {
    const char* label;
    engine::StorageFaults faults;
    const char* says;   // what the log line says went wrong
    bool afterRename;   // the new file is already in place when the fault strikes
    const char* told;   // the phrase key of what the player is told
    friend void PrintTo(const FaultKind& f, std::ostream* os) { *os << f.label; }
};

engine::StorageFaults DiskFullAfter(std::size_t bytes) {
    engine::StorageFaults f;
    f.diskFullAfterBytes = bytes;
    return f;
}
engine::StorageFaults Failing(bool engine::StorageFaults::*step) {
    engine::StorageFaults f;
    f.*step = true;
    return f;
}

class FailedWrites;

// One file the game writes, and three moments of play around it: one that writes it (the file a
// fault must leave whole), one whose write fails, and one that writes it again after the fault.
struct WrittenFile {
    const char* label;
    const char* name;
    void (FailedWrites::*writeOnce)();
    void (FailedWrites::*failingChange)();
    void (FailedWrites::*nextChange)();
    void (FailedWrites::*expectCurrentValues)();
    friend void PrintTo(const WrittenFile& f, std::ostream* os) { *os << f.label; }
};

class FailedWrites : public ::testing::Test {
protected:
    void SetUp() override {
        WriteLevels(resources);
        // Level 1 is cleared: play starts on level 2, where the items count.
        data.Write("prefs.json", "{\"SAVED_LEVEL\": 1}\n");
        Start();
    }

    void Start() {
        faults_test::StartToMainMenu(tw, data.str(), resources.str(), 11);
        ASSERT_TRUE(Press(tw->world().Find("MenuCanvas"), "Start"));
        WaitForPlay();
    }
    // Quits the game (the world closes) and starts it again on the same folder.
    void Restart() {
        tw.reset();
        Start();
    }

    engine::Storage& storage() { return tw->world().storage(); }
    static Lumiq::PlayController* play() { return Lumiq::PlayController::Instance(); }
    static bool Playing() {
        const Lumiq::PlayController* p = play();
        return p && p->CurrentBoard() && !p->IsCleared() && !p->IsGameOver();
    }
    void WaitForPlay() {
        ASSERT_TRUE(tw->RunUntil(Playing, 10.0)) << "no level began";
        tw->Advance(1.0);  // the layers pop in
    }

    // A tap on the button of that name under `root`.
    bool Press(engine::GameObject* root, const std::string& name) {
        AnswerNotice();
        return faults_test::Tap(*tw, faults_test::ButtonUnder(root, name));
    }
    // A player reads a dialog on screen (here, only ever the one saying saving is off) and taps its
    // button before they go on.
    void AnswerNotice() {
        const std::string text = faults_test::DialogText();
        if (text.empty()) return;
        notices_.push_back(text);
        ASSERT_TRUE(faults_test::Tap(*tw, faults_test::DialogButton1(), 1.0));
    }
    void PressInPlay(const std::string& name) { ASSERT_TRUE(Press(tw->world().Find("PlayCanvas"), name)) << name; }

    std::map<int, int> TrayPictures() const {
        std::map<int, int> count;
        for (const auto& ref : play()->QueueGroup()->TileList())
            if (const Lumiq::Tile* t = ref.Get()) ++count[t->PatternIndex];
        return count;
    }
    std::size_t TrayCount() const { return play()->QueueGroup()->TileList().size(); }

    // A free tile; with `harmless`, one that completes no three (a match writes once more).
    Lumiq::Tile* FreeTile(bool harmless) {
        const std::map<int, int> inTray = TrayPictures();
        Lumiq::Tile* best = nullptr;
        int bestCount = -1;
        for (const auto& ref : play()->CurrentBoard()->TileList()) {
            Lumiq::Tile* t = ref.Get();
            if (!t || !t->IsActivated || t->IsSelected()) continue;
            const int have = inTray.count(t->PatternIndex) ? inTray.at(t->PatternIndex) : 0;
            if (harmless && have >= 2) continue;
            if (have > bestCount) {
                best = t;
                bestCount = have;
            }
        }
        return best;
    }
    void Tap(const Lumiq::Tile* tile) {
        AnswerNotice();
        ASSERT_NE(tile, nullptr) << "no free tile to take";
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(tile->transform()->position());
        tw->Click({at.x, at.y});
        tw->Advance(0.5);
    }
    void TapHarmless() { Tap(FreeTile(true)); }

    // Takes tiles that complete the tray's pictures until the board is empty.
    void ClearLevel() {
        for (int taps = 0; Playing() && !play()->CurrentBoard()->TileList().empty() && taps < 60; ++taps) Tap(FreeTile(false));
        ASSERT_TRUE(tw->RunUntil(
            [] {
                const Lumiq::LevelClearController* clear = Lumiq::LevelClearController::Instance();
                return clear && clear->paddingArea && clear->paddingArea->transform()->localScale().x > 0.99f;
            },
            5.0))
            << "the level-cleared popup did not open";
        tw->Advance(1.0);  // the leaderboard answers after its latency
    }
    void NextLevel() {
        ASSERT_TRUE(Press(Lumiq::LevelClearController::Instance()->gameObject(), "Next"));
        WaitForPlay();
    }

    // The game plays on: a tile taken now lands in the tray.
    void ExpectStillPlaying() {
        ASSERT_TRUE(Playing()) << "the level stopped";
        const std::size_t before = TrayCount();
        TapHarmless();
        EXPECT_EQ(TrayCount(), before + 1) << "a tile taken after the failure did not land in the tray";
    }

    std::string FileText(const char* name) { return storage().ReadAll(name).value_or(""); }

public:
    // The moments of play of each file (the table below names them).

    // ---- the preferences: the item stocks and the highest cleared level ----

    void UseUndo() {
        TapHarmless();
        PressInPlay("Undo");
    }
    void PrefsWriteOnce() { UseUndo(); }
    void PrefsFailingChange() {
        UseUndo();
        undoAfterFailure_ = OptionManager::Instance()->UndoCount();
    }
    void PrefsNextChange() { PressInPlay("Shuffle"); }
    void PrefsExpectCurrentValues() {
        const OptionManager* options = OptionManager::Instance();
        const engine::Prefs kept(storage());
        EXPECT_EQ(kept.GetInt(OptionManager::kUndoCountKey, options->DefaultUndoCount), options->UndoCount());
        EXPECT_EQ(kept.GetInt(OptionManager::kShuffleCountKey, options->DefaultShuffleCount), options->ShuffleCount());
        EXPECT_EQ(kept.GetInt(Lumiq::LevelManager::kSavedLevelKey, 0), Lumiq::LevelManager::Instance()->SavedLevel());
        if (undoAfterFailure_) {
            EXPECT_EQ(options->UndoCount(), *undoAfterFailure_) << "the failed change must be kept";
        }
    }

    // ---- the snapshot of the level in play ----

    void SnapshotWriteOnce() { TapHarmless(); }
    void SnapshotFailingChange() { TapHarmless(); }
    void SnapshotNextChange() { TapHarmless(); }
    void SnapshotExpectCurrentValues() {
        const auto kept = engine::FromJson<Lumiq::SaveInfo>(FileText(Lumiq::SaveProcessManager::kSaveFileName));
        ASSERT_TRUE(kept) << "the snapshot does not read";
        const Lumiq::SaveInfo now =
            Lumiq::SaveProcessManager::CreateSaveData(play()->CurrentBoard()->Model(), kept->Level);
        EXPECT_EQ(engine::ToJson(*kept), engine::ToJson(now));
    }

    // ---- the leaderboard of the game services stand-in ----

    void LeaderboardWriteOnce() { ClearLevel(); }
    void LeaderboardFailingChange() {
        NextLevel();
        ClearLevel();
        NextLevel();
    }
    void LeaderboardNextChange() { ClearLevel(); }
    void LeaderboardExpectCurrentValues() {
        engine::LogCapture quiet;
        const platform::gameservices::LocalRecords kept(storage());
        std::int64_t best = 0;
        for (const std::string& board : kept.LeaderboardIds())
            for (const auto& entry : kept.Ranking(board)) best = std::max(best, entry.Score);
        EXPECT_EQ(best, Lumiq::LevelManager::Instance()->SavedLevel());
    }

protected:
    TempDir resources;
    TempDir data;
    engine::LogCapture log;
    std::optional<TestWorld> tw;
    std::optional<int> undoAfterFailure_;
    std::vector<std::string> notices_;  // the dialogs the player answered
};

const FaultKind kFaults[] = {
    {"DiskFullAtOnce", DiskFullAfter(0), "No space left on device", false, "Comment_SavingOffDiskFull"},
    {"DiskFullMidway", DiskFullAfter(12), "No space left on device", false, "Comment_SavingOffDiskFull"},
    {"FileSync", Failing(&engine::StorageFaults::failFileSync), "flushing to the disk failed", false,
     "Comment_SavingOffFailed"},
    {"Rename", Failing(&engine::StorageFaults::failRename), "renaming the temporary file failed", false,
     "Comment_SavingOffFailed"},
    {"FolderSync", Failing(&engine::StorageFaults::failFolderSync), "could not be flushed to the disk", true,
     "Comment_SavingOffFailed"},
};

const WrittenFile kFiles[] = {
    {"Prefs", "prefs.json", &FailedWrites::PrefsWriteOnce, &FailedWrites::PrefsFailingChange,
     &FailedWrites::PrefsNextChange, &FailedWrites::PrefsExpectCurrentValues},
    {"Snapshot", Lumiq::SaveProcessManager::kSaveFileName, &FailedWrites::SnapshotWriteOnce,
     &FailedWrites::SnapshotFailingChange, &FailedWrites::SnapshotNextChange,
     &FailedWrites::SnapshotExpectCurrentValues},
    {"Leaderboard", platform::gameservices::LocalRecords::kLeaderboardFile.data(), &FailedWrites::LeaderboardWriteOnce,
     &FailedWrites::LeaderboardFailingChange, &FailedWrites::LeaderboardNextChange,
     &FailedWrites::LeaderboardExpectCurrentValues},
};

class EveryFileEveryFault : public FailedWrites,
                            public ::testing::WithParamInterface<std::tuple<WrittenFile, FaultKind>> {};

TEST_P(EveryFileEveryFault, GamePlaysOnFileStaysWholeOneLineAndTheNextWriteIsCurrent) {
    const auto& [file, fault] = GetParam();
    (this->*file.writeOnce)();
    const std::string before = FileText(file.name);
    ASSERT_FALSE(before.empty()) << file.name << " was not written";

    engine::StorageFaults faults = fault.faults;
    faults.file = file.name;
    storage().InjectFaults(faults);
    log.Clear();
    (this->*file.failingChange)();

    const std::string quoted = std::string("'") + file.name + "'";
    std::vector<std::string> naming;
    for (const std::string& line : log.Lines())
        if (line.find(quoted) != std::string::npos) naming.push_back(line);
    ASSERT_EQ(naming.size(), 1u) << "lines naming " << file.name << ":\n" << ::testing::PrintToString(naming);
    EXPECT_NE(naming[0].find(fault.says), std::string::npos) << naming[0];
    if (fault.afterRename) {
        // The new file was in place before the folder could not be flushed: it is whole too.
        (this->*file.expectCurrentValues)();
    } else {
        EXPECT_EQ(FileText(file.name), before) << "the file the game had is not whole";
    }
    for (const auto& entry : std::filesystem::directory_iterator(data.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << "a temporary file was left behind: " << entry.path();
    ExpectStillPlaying();

    storage().ClearFaults();
    (this->*file.nextChange)();
    (this->*file.expectCurrentValues)();
    AnswerNotice();
    EXPECT_EQ(notices_, std::vector<std::string>{platform::Localization::Get(fault.told)})
        << "the player is told once that progress is not saved, and why";
}

INSTANTIATE_TEST_SUITE_P(Writes, EveryFileEveryFault, ::testing::Combine(::testing::ValuesIn(kFiles), ::testing::ValuesIn(kFaults)),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).label) + "_" + std::get<1>(p.param).label;
                         });

// The level is cleared while the disk is full; the disk has room again by the time the player
// quits. The cleared level must not be lost with the failed write.
TEST_F(FailedWrites, ProgressWhoseWriteFailedIsKeptWhenTheGameQuits) {
    engine::StorageFaults full = DiskFullAfter(0);
    full.file = "prefs.json";
    storage().InjectFaults(full);
    ClearLevel();
    ASSERT_EQ(Lumiq::LevelManager::Instance()->SavedLevel(), 2);
    EXPECT_EQ(engine::Prefs(storage()).GetInt(Lumiq::LevelManager::kSavedLevelKey, 0), 1) << "the write was meant to fail";
    storage().ClearFaults();

    Restart();
    EXPECT_EQ(Lumiq::LevelManager::Instance()->SavedLevel(), 2);
    EXPECT_EQ(Lumiq::LevelManager::Instance()->SelectedLevel, 3) << "the game should go on after the cleared level";
}

}  // namespace
