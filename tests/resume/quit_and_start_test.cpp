// SPDX-License-Identifier: MIT
// Quitting in the middle of a level and starting the game again, in one process: the shipped
// scenes in one world, that world destroyed, a new world on the same data folder, the main menu,
// and the level goes on as the player left it.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/Controllers/TutorialController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/ItemCount.h"
#include "GameData/Scripts/InGame/MovePlanner.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/InGame/TileIcon.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::TempDir;
using engine::testing::TestWorld;

// What the player sees of one tile: where it stands (to a hundredth), its layer, the picture on
// it, whether it can be taken and whether it stands in the tray.
struct TileView {
    int id = -1;
    long x = 0, y = 0;
    int layer = 0;
    int picture = -1;  // index of the icon's picture among the play scene's pictures
    bool free = false;
    bool taken = false;
    bool operator==(const TileView&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TileView& t) {
    return out << "{tile " << t.id << " at " << t.x << "," << t.y << " layer " << t.layer << " picture " << t.picture
               << (t.free ? " free" : "") << (t.taken ? " taken" : "") << "}";
}

// The play screen as a player sees it.
struct ScreenView {
    std::string level;
    std::vector<TileView> tiles;  // in the board's list order
    std::vector<int> tray;        // tile ids, left to right
    bool extraSlotLocked = true;
    int undoStock = 0, shuffleStock = 0;
    std::string undoBadge, shuffleBadge;
};

std::string TextUnder(engine::Component* owner) {
    const engine::Text* text = owner ? owner->gameObject()->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
}

ScreenView Look() {
    ScreenView view;
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    view.level = play->CurrentLevel ? play->CurrentLevel->text() : "";
    for (const auto& ref : play->CurrentBoard()->TileList()) {
        const Lumiq::Tile* tile = ref.Get();
        const auto* icon = tile->icon->gameObject()->GetComponent<engine::SpriteRenderer>();
        int picture = -1;
        for (std::size_t i = 0; i < play->Patterns.size(); ++i)
            if (play->Patterns[i] == icon->sprite()) picture = static_cast<int>(i);
        const engine::Vector3 at = tile->transform()->position();
        view.tiles.push_back({tile->UniqueID, std::lround(at.x * 100.0f), std::lround(at.y * 100.0f), tile->LayerIndex,
                              picture, tile->IsActivated, tile->IsSelected()});
    }
    Lumiq::SelectQueueGroup* tray = play->QueueGroup();
    for (const auto& slot : tray->QueueList)
        if (slot->OverlapTile()) view.tray.push_back(slot->OverlapTile()->UniqueID);
    view.extraSlotLocked = tray->IsExistLockedQueue();
    Lumiq::OptionManager* options = Lumiq::OptionManager::Instance();
    view.undoStock = options->UndoCount();
    view.shuffleStock = options->ShuffleCount();
    view.undoBadge = TextUnder(play->UndoCount.Get());
    view.shuffleBadge = TextUnder(play->ShuffleCount.Get());
    return view;
}

void ExpectSameScreen(const ScreenView& before, const ScreenView& after) {
    EXPECT_EQ(after.level, before.level);
    ASSERT_EQ(after.tiles.size(), before.tiles.size());
    for (std::size_t i = 0; i < before.tiles.size(); ++i) EXPECT_EQ(after.tiles[i], before.tiles[i]) << "at " << i;
    EXPECT_EQ(after.tray, before.tray);
    EXPECT_EQ(after.extraSlotLocked, before.extraSlotLocked);
    EXPECT_EQ(after.undoStock, before.undoStock);
    EXPECT_EQ(after.shuffleStock, before.shuffleStock);
    EXPECT_EQ(after.undoBadge, before.undoBadge);
    EXPECT_EQ(after.shuffleBadge, before.shuffleBadge);
}

// One run of the game on a data folder that outlives it, started as a player starts it: splash
// scene, main menu, Start.
class GameRun {
public:
    explicit GameRun(const std::string& dataDir) : tw_(Options(dataDir)) {
        Lumiq::Scenes::RegisterGameScenes(tw_.world());
        tw_.world().LoadScene(Lumiq::Scenes::kSplashScene);
    }

    // Through the main menu into the play scene, until the level is in play and settled.
    void Play() {
        ASSERT_TRUE(tw_.RunUntil([&] { return tw_.world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0));
        tw_.Advance(1.0);
        tw_.world().FindObjectOfType<Lumiq::MainMenuController>()->DoStart();
        ASSERT_TRUE(tw_.RunUntil([] { return Playing(); }, 10.0)) << "the level never began";
        tw_.Advance(1.0);  // the layers pop in, a resumed tray settles
    }

    static bool Playing() {
        const Lumiq::PlayController* play = Lumiq::PlayController::Instance();
        return play && play->CurrentBoard() && !play->IsCleared() && !play->IsGameOver();
    }
    static Lumiq::PlayController* play() { return Lumiq::PlayController::Instance(); }
    static Lumiq::Board* board() { return play()->CurrentBoard(); }
    static Lumiq::SelectQueueGroup* tray() { return play()->QueueGroup(); }

    // A player's tap on the tile, then time for it to land and for the tray to settle.
    void Take(const Lumiq::Tile* tile) {
        ASSERT_NE(tile, nullptr);
        ASSERT_TRUE(tile->IsActivated && !tile->IsSelected()) << "tile " << tile->UniqueID << " cannot be taken";
        const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(tile->transform()->position());
        tw_.Click({screen.x, screen.y});
        tw_.Advance(0.4);
    }
    // The first `steps` takes of a line that clears the board: matches happen, nothing is lost.
    void TakeAlongAClearingLine(std::size_t steps) {
        const auto line = Lumiq::MovePlanner::FindClearingLine(board()->Model(),
                                                               tray()->GetAllowQueueCount());
        ASSERT_TRUE(line && line->size() >= steps);
        for (std::size_t i = 0; i < steps; ++i) Take(board()->GetTile((*line)[i]));
    }
    // Free tiles of pictures not in the tray yet, until the tray holds `count` tiles.
    void FillTrayTo(std::size_t count) {
        while (tray()->TileList().size() < count) {
            std::set<int> inTray;
            for (const auto& t : tray()->TileList()) inTray.insert(t->PatternIndex);
            const Lumiq::Tile* pick = nullptr;
            for (const auto& ref : board()->TileList())
                if (ref->IsActivated && !ref->IsSelected() && !inTray.count(ref->PatternIndex)) pick = ref.Get();
            ASSERT_NE(pick, nullptr) << "no free tile of a new picture";
            Take(pick);
        }
    }

    TestWorld& tw() { return tw_; }

private:
    static engine::testing::TestWorldOptions Options(const std::string& dataDir) {
        engine::testing::TestWorldOptions options;
        options.dataDir = dataDir;
        return options;
    }
    TestWorld tw_;
};

class QuitAndStartAgain : public ::testing::Test {
protected:
    // The main menu opens the level after the highest one cleared.
    void ClearedUpTo(int level) { data.Write("prefs.json", "{\"SAVED_LEVEL\": " + std::to_string(level) + "}"); }
    bool SnapshotExists() const {
        return std::filesystem::exists(data.path() / Lumiq::SaveProcessManager::kSaveFileName);
    }

    TempDir data;
    engine::LogCapture log;
};

TEST_F(QuitAndStartAgain, TheLevelGoesOnWhereThePlayerLeftIt) {
    ClearedUpTo(9);  // level 10: four layers, covered and free tiles
    ScreenView before;
    std::size_t dealt = 0;  // the level's tiles before any take
    {
        GameRun first(data.str());
        first.Play();
        ASSERT_EQ(Lumiq::LevelManager::Instance()->SelectedLevel, 10);
        dealt = GameRun::board()->TileList().size();
        first.TakeAlongAClearingLine(8);
        GameRun::play()->DoShuffle();
        GameRun::play()->EnableLockedQueue();  // as when the rewarded video has paid out
        first.FillTrayTo(3);
        first.tw().Advance(0.5);
        before = Look();
    }  // the game is closed here, in the middle of the level
    ASSERT_TRUE(SnapshotExists());
    ASSERT_LT(before.tiles.size(), dealt) << "no match happened before quitting";
    ASSERT_FALSE(before.extraSlotLocked);

    GameRun again(data.str());
    again.Play();
    ExpectSameScreen(before, Look());
    const std::size_t onBoard = before.tiles.size() - before.tray.size();
    EXPECT_TRUE(log.HasLine("Resumed level 10: " + std::to_string(onBoard) + " tiles on the board, " +
                            std::to_string(before.tray.size()) + " in the tray"));

    // And it plays on from there: the next take lands in the tray and is saved.
    again.FillTrayTo(before.tray.size() + 1);
    EXPECT_EQ(Look().tray.size(), before.tray.size() + 1);
    const auto saved = Lumiq::SaveProcessManager::Instance()->LoadFromJSon();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->TileInfoList.size(), before.tiles.size());
}

TEST_F(QuitAndStartAgain, AChangeOfLevelInsideThePlaySceneDealsAFreshBoard) {
    ClearedUpTo(9);
    std::size_t dealt = 0;
    {
        GameRun first(data.str());
        first.Play();
        dealt = GameRun::board()->TileList().size();
        first.TakeAlongAClearingLine(4);
    }
    GameRun again(data.str());
    again.Play();
    ASSERT_TRUE(log.Contains("Resumed level 10"));
    ASSERT_FALSE(GameRun::tray()->TileList().empty());

    const engine::Ref<Lumiq::Board> resumed = GameRun::board();
    GameRun::play()->DoRetryLevel();  // the result popups' Retry: the snapshot of this level is still there
    ASSERT_TRUE(again.tw().RunUntil([&] { return !resumed && GameRun::Playing(); }, 10.0));
    again.tw().Advance(1.0);
    EXPECT_EQ(GameRun::board()->TileList().size(), dealt);
    EXPECT_TRUE(GameRun::tray()->TileList().empty());
    EXPECT_TRUE(GameRun::tray()->IsExistLockedQueue());
    for (const auto& tile : GameRun::board()->TileList()) EXPECT_FALSE(tile->IsSelected());
    EXPECT_EQ(log.Count("Resumed level"), 1u);
}

TEST_F(QuitAndStartAgain, AResumedFirstLevelDoesNotShowTheTutorialAgain) {
    std::vector<int> tray;
    {
        GameRun first(data.str());
        first.Play();
        ASSERT_EQ(Lumiq::LevelManager::Instance()->SelectedLevel, 1);
        ASSERT_TRUE(GameRun::play()->Tutorial->NextButton->gameObject()->activeSelf()) << "a fresh level 1 shows it";
        first.FillTrayTo(2);
        tray = Look().tray;
    }
    GameRun again(data.str());
    again.Play();
    EXPECT_EQ(Look().tray, tray);
    EXPECT_FALSE(GameRun::play()->Tutorial->NextButton->gameObject()->activeSelf());
    EXPECT_FALSE(GameRun::play()->Tutorial->PrevButton->gameObject()->activeSelf());
}

}  // namespace
