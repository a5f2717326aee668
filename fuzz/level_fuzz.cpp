// SPDX-License-Identifier: MIT
// A level file ("Levels/<filepath>.json") read by the level manager and built into the board of
// the play scene, in the running game: reading, numbering, layering, the free-tile rule, the
// pattern deal, the view fitting, and a few frames of play with the board on screen.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "engine/core/GameObject.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get(true);
    Lumiq::LevelManager* levels = Lumiq::LevelManager::Instance();
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    fuzz::Check(levels && play, "the play scene is not running");

    fw.WriteOverlay("Levels/fuzz.json", fuzz::AsText(data, size));
    levels->LevelList = {Lumiq::LevelData{0, 1, "fuzz"}};

    engine::LogCapture log;
    const std::optional<Lumiq::BData> read = levels->GetLevelJSonData(1);
    Lumiq::BoardSetup setup;
    setup.patterns = play->Patterns;
    Lumiq::Board* board = levels->GetBoardFromJSon(1, setup);
    fuzz::Check(read.has_value() == (board != nullptr), "the reader and the board builder disagree", &log);
    if (!board) {
        fuzz::Check(!log.Lines().empty(), "a level file was refused without a log line", &log);
        return 0;
    }

    std::size_t inFile = 0;
    for (const Lumiq::LData& layer : read->l) inFile += layer.t.size();
    const auto& tiles = board->TileList();
    fuzz::Check(tiles.size() == inFile, "the board does not hold every tile of the file", &log);
    std::set<int> ids;
    bool anyFree = false;
    for (const auto& ref : tiles) {
        const Lumiq::Tile* tile = ref.Get();
        fuzz::Check(tile != nullptr, "a board tile is gone right after building", &log);
        ids.insert(tile->UniqueID);
        anyFree = anyFree || tile->IsActivated;
        fuzz::Check(tile->PatternIndex >= 0 && static_cast<std::size_t>(tile->PatternIndex) < play->Patterns.size(),
                    "a tile was dealt a pattern the play scene does not have", &log);
    }
    fuzz::Check(ids.size() == tiles.size() && *ids.begin() == 0 && *ids.rbegin() == static_cast<int>(tiles.size()) - 1,
                "tiles are not numbered 0, 1, 2 ... in file order", &log);
    // The tiles of the highest layer are covered by nothing.
    fuzz::Check(anyFree, "no tile of the board can be taken", &log);

    // The board in play for a few frames: placed, shown, drawn, its colliders in the physics.
    board->transform()->SetParent(play->PlayArea->transform(), false);
    board->Show(true);
    fw.Step(3);
    // Gone again before the next input, so that each input starts from the same scene.
    engine::Destroy(board->gameObject());
    fw.Step(1);
    return 0;
}
