// SPDX-License-Identifier: MIT
// The snapshot of the level in play ("saveinfo.json" in the data folder), read by the snapshot
// manager when the play scene opens from the main menu and, when it fits, put back on the fresh
// board and tray: the game's own resume, in the running game. Whatever the file holds, the level
// then plays: the tray keeps its promise (its tiles stand in slots 0 .. k-1, none twice, no more
// than its open slots, all of them tiles of the board), every tile shows a pattern the play scene
// has, and a level still in play has a tile that can be taken.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "fuzz/FuzzWorld.h"

namespace {

void CheckTray(const Lumiq::SelectQueueGroup& tray, const Lumiq::Board& board, const engine::LogCapture& log) {
    std::set<const Lumiq::Tile*> onBoard;
    for (const auto& ref : board.TileList()) onBoard.insert(ref.Get());

    std::set<const Lumiq::Tile*> inSlots;
    bool gap = false;
    for (const auto& slotRef : tray.QueueList) {
        const Lumiq::SelectQueue* slot = slotRef.Get();
        fuzz::Check(slot != nullptr, "a tray slot is gone", &log);
        const Lumiq::Tile* tile = slot->OverlapTile();
        if (!tile) {
            gap = true;
            continue;
        }
        fuzz::Check(!gap, "the tray has a gap before a tile", &log);
        fuzz::Check(inSlots.insert(tile).second, "one tile stands in two tray slots", &log);
        fuzz::Check(tile->IsSelected(), "a tile in the tray is not marked as taken", &log);
        fuzz::Check(onBoard.count(tile) == 1, "a tile in the tray is no tile of the board", &log);
    }
    fuzz::Check(static_cast<int>(inSlots.size()) <= tray.GetAllowQueueCount(), "more tiles than open slots", &log);
    std::set<const Lumiq::Tile*> listed;
    for (const auto& ref : tray.TileList()) listed.insert(ref.Get());
    fuzz::Check(listed == inSlots, "the tray's tile list and its slots disagree", &log);
}

void CheckLevel(const Lumiq::PlayController& play, const engine::LogCapture& log) {
    const Lumiq::Board* board = play.CurrentBoard();
    const Lumiq::SelectQueueGroup* tray = play.QueueGroup();
    fuzz::Check(board && tray, "the play scene has no board or no tray", &log);
    CheckTray(*tray, *board, log);
    for (const std::string& rule : board->Model().BrokenRules(false)) fuzz::Check(false, ("the rules do not hold: " + rule).c_str(), &log);
    bool canTake = false;
    for (const auto& ref : board->TileList()) {
        const Lumiq::Tile* tile = ref.Get();
        fuzz::Check(tile && tile->PatternIndex >= 0 && static_cast<std::size_t>(tile->PatternIndex) < play.Patterns.size(),
                    "a tile shows a pattern the play scene does not have", &log);
        canTake = canTake || (tile->IsActivated && !tile->IsSelected());
    }
    if (play.IsCleared() || play.IsGameOver()) return;
    fuzz::Check(canTake || board->TileList().empty(), "the level is in play but no tile can be taken", &log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get(true);
    Lumiq::SaveProcessManager* saves = Lumiq::SaveProcessManager::Instance();
    Lumiq::LevelManager* levels = Lumiq::LevelManager::Instance();
    fuzz::Check(saves && levels && fuzz::FuzzWorld::LevelInPlay(), "the play scene is not running");
    const int level = levels->SelectedLevel;

    fw.WriteData(Lumiq::SaveProcessManager::kSaveFileName, fuzz::AsText(data, size));
    engine::LogCapture log;
    if (!saves->LoadFromJSon()) {
        // What the play scene does with it when it opens (cheaper than opening it again).
        Lumiq::PlayController* play = Lumiq::PlayController::Instance();
        fuzz::Check(log.Contains("Ignoring the unreadable snapshot saveinfo.json"),
                    "an unreadable snapshot was ignored without its log line", &log);
        fuzz::Check(!saves->IsExistPrevData(level), "an unreadable snapshot counts as saved", &log);
        fuzz::Check(!saves->ResumableSaveData(level, play->CurrentBoard()->Model(), play->Patterns.size()),
                    "an unreadable snapshot was resumed", &log);
        return 0;
    }

    // The play scene opens again, as from the main menu's start button, and the level starts.
    fw.world().LoadScene(Lumiq::Scenes::kPlayScene);
    fw.Step(1);
    fuzz::Check(fw.RunUntil(fuzz::FuzzWorld::LevelInPlay, 10.0), "the level in play did not start again", &log);
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    CheckLevel(*play, log);

    // The tray settles (its flights, its test 0.2 s later, a match's collapse) and play goes on.
    fw.Step(30);
    if (fuzz::FuzzWorld::LevelInPlay()) CheckLevel(*play, log);
    if (Lumiq::MessageController* messages = Lumiq::MessageController::Instance())
        if (messages->IsOpen()) messages->CloseMessage();
    return 0;
}
