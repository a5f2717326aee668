// Inputs that once broke one of the game's readers, found with its fuzz target (fuzz/), kept in
// cases/ and read again here through the same reader: each now ends in the reader's fallback, and
// a file that is refused says why in one log line.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GameData/Scenes/Templates.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "platform/Localization.h"
#include "platform/gameservices/LocalRecords.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using platform::gameservices::LocalRecords;

const fs::path& CaseFolder() {
    static const fs::path folder = fs::path(__FILE__).parent_path() / "cases";
    return folder;
}

std::string ReadCase(const std::string& name) {
    std::ifstream in(CaseFolder() / name, std::ios::binary);
    EXPECT_TRUE(in) << "missing case " << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Level files, and the start of the line that refuses each.
struct LevelCase {
    const char* file;
    const char* refusal;
};
const std::vector<LevelCase> kLevelCases = {
    // A tile billions of units below the board: its draw order overflowed.
    {"level-tile-far-below-the-board.json",
     "Level file 'Levels/case' is damaged: layer record 2, tile 11 lies at (1.5, -2.14748e+10, 0), more than 1000 "
     "units from the origin"},
    // A layer index at the largest integer: the layer's draw order overflowed.
    {"level-layer-index-at-the-largest-integer.json",
     "Level file 'Levels/case' is damaged: layer record 1 has the index 2147483647, beyond 1000 either way"},
    // 32 tiles: after the last set two would be left in the tray on an empty board, neither
    // cleared nor lost.
    {"level-tiles-in-no-whole-sets.json",
     "Level file 'Levels/case' has 32 tiles, which do not make whole sets of three"},
};
constexpr const char* kSavedLevelCase = "prefs-saved-level-at-the-largest-integer.json";
constexpr const char* kStepsCase = "leaderboard-achievement-steps-at-the-largest-integer.json";

// The highest cleared level written in other forms of a number, and what the game makes of it.
struct SavedLevelCase {
    const char* file;
    int savedLevel;    // as the game reads it
    bool keptAside;    // the file is kept aside with a line naming the value
};
const std::vector<SavedLevelCase> kSavedLevelForms = {
    {"prefs-saved-level-as-text.json", 12, false},           // once read as 0, and the first clear overwrote it
    {"prefs-saved-level-with-a-fraction.json", 12, false},
    {"prefs-saved-level-of-twenty-digits.json", 0, true},
};
// 1,000 keys: more than preferences hold (read in quadratic time once, seconds at 100,000 keys).
constexpr const char* kManyKeysPrefsCase = "prefs-many-keys.json";
// 900 keys written compact: within the limit, but not once indented as the store writes.
constexpr const char* kManyKeysWithinTheLimitCase = "prefs-many-keys-within-the-limit.json";
// 1,000 phrases besides the game's own: a table of many keys, within the limit of a table.
constexpr const char* kManyKeysPhrasesCase = "phrases-many-keys.json";

class FuzzCases : public ::testing::Test {
protected:
    FuzzCases() {
        levels = engine::GameObject::Create("LevelManager")->AddComponent<Lumiq::LevelManager>();
        levels->TileTemplate = Lumiq::Scenes::TileTemplate();
    }

    engine::testing::TempDir files;
    engine::testing::TestWorld tw{{.headless = {}, .resourceOverlay = files.str(), .dataDir = {}}};
    Lumiq::LevelManager* levels = nullptr;
    engine::LogCapture log;
};

TEST_F(FuzzCases, DamagedLevelFilesAreRefusedWithTheReason) {
    for (const LevelCase& c : kLevelCases) {
        SCOPED_TRACE(c.file);
        files.Write("Levels/case.json", ReadCase(c.file));
        levels->LevelList = {Lumiq::LevelData{0, 1, "case"}};
        log.Clear();
        EXPECT_EQ(levels->GetBoardFromJSon(1), nullptr);
        EXPECT_TRUE(log.HasLine(c.refusal)) << (log.Lines().empty() ? "no log line" : log.Lines().front());
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(tw.world().FindObjectOfType<Lumiq::Board>(), nullptr) << "nothing of the level is left";
    }
}

TEST_F(FuzzCases, LargestHighestClearedLevelOpensTheLastLevelAndStaysStored) {
    for (int level = 1; level <= 150; ++level) levels->LevelList.push_back({0, level, "level"});
    std::ofstream(fs::path(tw.dataDir()) / "prefs.json", std::ios::binary) << ReadCase(kSavedLevelCase);
    tw.world().prefs().Reload();

    levels->UpdateSelectLevel();
    EXPECT_EQ(levels->SelectedLevel, 150);
    EXPECT_TRUE(levels->IsLastLevel());
    levels->SetSavedLevel(150);  // clearing the last level is no raise over what is stored
    EXPECT_EQ(levels->SavedLevel(), INT_MAX);
    EXPECT_EQ(engine::Prefs(tw.world().storage()).GetInt("SAVED_LEVEL"), INT_MAX) << "the file is kept as it was";
}

TEST_F(FuzzCases, HighestClearedLevelInOtherFormsIsReadOrKeptNeverZeroedSilently) {
    for (int level = 1; level <= 150; ++level) levels->LevelList.push_back({0, level, "level"});
    for (const SavedLevelCase& c : kSavedLevelForms) {
        SCOPED_TRACE(c.file);
        const fs::path folder = tw.dataDir();
        for (const char* name : {"prefs.json", "prefs.json.broken"}) fs::remove(folder / name);
        const std::string original = ReadCase(c.file);
        std::ofstream(folder / "prefs.json", std::ios::binary) << original;
        log.Clear();
        tw.world().prefs().Reload();

        levels->UpdateSelectLevel();
        EXPECT_EQ(levels->SavedLevel(), c.savedLevel);
        EXPECT_EQ(levels->SelectedLevel, c.savedLevel + 1);
        EXPECT_EQ(log.Count("'SAVED_LEVEL' in prefs.json holds"), c.keptAside ? 1u : 0u);
        EXPECT_EQ(tw.world().storage().ReadAll("prefs.json.broken", 1024).value_or(""), c.keptAside ? original : "");
        levels->SetSavedLevel(c.savedLevel + 1);  // the next clear
        EXPECT_EQ(engine::Prefs(tw.world().storage()).GetInt("SAVED_LEVEL"), c.savedLevel + 1);
    }
}

TEST_F(FuzzCases, PreferencesOfManyKeysAreKeptAsideUnread) {
    for (int level = 1; level <= 150; ++level) levels->LevelList.push_back({0, level, "level"});
    const std::string original = ReadCase(kManyKeysPrefsCase);
    std::ofstream(fs::path(tw.dataDir()) / "prefs.json", std::ios::binary) << original;
    tw.world().prefs().Reload();
    EXPECT_TRUE(log.Contains("Prefs: prefs.json was kept aside as prefs.json.broken because it is larger than the limit"));
    EXPECT_EQ(tw.world().storage().ReadAll("prefs.json.broken"), original);
    levels->UpdateSelectLevel();
    EXPECT_EQ(levels->SelectedLevel, 1);
}

TEST_F(FuzzCases, PreferencesNearTheLimitAreWrittenSoThatTheyReadAgain) {
    std::ofstream(fs::path(tw.dataDir()) / "prefs.json", std::ios::binary) << ReadCase(kManyKeysWithinTheLimitCase);
    engine::Prefs& prefs = tw.world().prefs();
    prefs.Reload();
    ASSERT_EQ(prefs.GetInt("SAVED_LEVEL"), 12);
    prefs.SetInt("SAVED_LEVEL", 13);
    ASSERT_TRUE(prefs.Save());
    const engine::Prefs again(tw.world().storage());
    EXPECT_EQ(again.GetInt("SAVED_LEVEL"), 13);
    EXPECT_EQ(again.GetInt("KEY_0899"), 899);
    EXPECT_FALSE(tw.world().storage().Exists("prefs.json.broken"));
}

TEST_F(FuzzCases, PhraseTableOfManyKeysIsReadWhole) {
    files.Write("Localization/zz.json", ReadCase(kManyKeysPhrasesCase));
    platform::Localization::Reset();
    platform::Localization::SetLanguage("zz");
    EXPECT_EQ(platform::Localization::CurrentLanguage(), "zz");
    EXPECT_EQ(platform::Localization::Get("Phrase_0999"), "Text 999");
    EXPECT_FALSE(platform::Localization::Get("Button_Start").empty());
    platform::Localization::Reset();
}

TEST_F(FuzzCases, AchievementStepsPastTheCeilingReadAsTheCeilingAndStillCount) {
    engine::Storage& storage = tw.world().storage();
    ASSERT_TRUE(storage.WriteAtomic(LocalRecords::kAchievementFile, ReadCase(kStepsCase)));
    LocalRecords records(storage);
    ASSERT_EQ(records.Progress("local-player").size(), 1u);
    EXPECT_EQ(records.Progress("local-player")[0].Steps, LocalRecords::kMaxSteps);

    EXPECT_TRUE(records.Increment("a", "local-player", 3, 0));
    EXPECT_EQ(records.Progress("local-player")[0].Steps, LocalRecords::kMaxSteps) << "steps stop at the ceiling";
    EXPECT_TRUE(records.Increment("a", "local-player", 1, 10));
    EXPECT_EQ(records.Progress("local-player")[0].Steps, 10) << "an achievement of ten steps is complete";
    EXPECT_EQ(records.Progress("local-player")[0].Percent, 100.0);
    EXPECT_EQ(LocalRecords(storage).Progress("local-player")[0].Steps, 10) << "and so is the file";
}

TEST(FuzzCaseFiles, EveryCaseIsReadAgain) {
    std::set<std::string> used = {kSavedLevelCase, kStepsCase, kManyKeysPrefsCase, kManyKeysWithinTheLimitCase,
                                  kManyKeysPhrasesCase};
    for (const LevelCase& c : kLevelCases) used.insert(c.file);
    for (const SavedLevelCase& c : kSavedLevelForms) used.insert(c.file);
    std::set<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(CaseFolder())) onDisk.insert(entry.path().filename().string());
    EXPECT_EQ(onDisk, used);
}

}  // namespace
