// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/LevelManager.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/Layer.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "Nobrin/DB/JSONHelper.h"
#include "Nobrin/GameService/GameServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceAccess.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SafePath.h"
#include "engine/text/LogExcerpt.h"

namespace Lumiq {

// Keeps the player's progress and turns level files into boards. Initialize starts a routine that
// reads the level list over several frames, selects the next open level and then calls
// OnEndLoadLevelList, so the list must be in before a board is asked for. GetBoardFromJSon takes a
// level number through its list entry, the file, the parsed record and Refusal, and only then
// builds objects: a Board, its Layers and their Tiles. The builders share TileID and
// templateReported_, which are reset for each board. The highest cleared level lives in
// PlayerPrefs, not in a member.
LevelManager* LevelManager::Instance() { return FindInstance(instance); }

// ---- levels cleared and selected --------------------------------------------------------------

int LevelManager::SavedLevel() const { return engine::PlayerPrefs::GetInt(kSavedLevelKey, 0); }

void LevelManager::SetSavedLevel(int v) {
    if (SavedLevel() >= v) return;  // the highest level cleared never goes down
    engine::PlayerPrefs::SetInt(kSavedLevelKey, v);
    engine::PlayerPrefs::Save();
    // Each raise goes to the "Classic" leaderboard.
    if (auto* services = Nobrin::GameService::GameServiceManager::Instance()) services->SubmitScore("Classic", v);
}

int LevelManager::NextOpenLevel() const {
    // The stored value comes from a file: even the largest one must not step past the list.
    const int saved = SavedLevel();
    // Comparing before adding keeps the largest int from overflowing. With a Count() of 10, a
    // saved 3 gives 4, while a saved 10 or 5000 gives 10.
    const int next = saved >= Count() ? Count() : saved + 1;
    // With Count() at 0, or a negative saved value, next can be 0 or less; level 1 is the floor.
    return next > 0 ? next : 1;
}

void LevelManager::UpdateSelectLevel() { SelectedLevel = NextOpenLevel(); }

// ---- the level list ---------------------------------------------------------------------------

engine::Routine LevelManager::UpdateLevelLists() {
    std::optional<std::string> text = engine::LoadTextResource(kLevelListResource, kMaxLevelListBytes);
    // Loading, parsing, selecting and reporting each get a frame of their own, which spreads the
    // start-up work.
    co_await engine::NextFrame{};

    if (text) {
        // A list that does not read leaves the list empty (the reader has logged why).
        if (auto items = Nobrin::DB::JSONHelper::FromJson<LevelData>(*text, "level list 'levelinfo'")) {
            LevelList.insert(LevelList.end(), items->begin(), items->end());
            // Checks that the numbers run from 1 to Count() without a hole, and logs only the
            // first one. Three entries numbered 1, 1 and 2 report level 3.
            std::set<int> numbers;
            for (const LevelData& entry : *items) numbers.insert(entry.level);
            for (int level = 1; level <= Count(); ++level) {
                if (numbers.count(level) == 0) {
                    engine::Log("Level list 'levelinfo': level " + std::to_string(level) + " has no entry");
                    break;
                }
            }
        }
    }
    co_await engine::NextFrame{};

    // Must follow the filling of the list, because the choice is capped by Count().
    UpdateSelectLevel();
    co_await engine::NextFrame{};

    // Called even when the list could not be read, so a listener is not left waiting and has to
    // look at the list itself.
    if (OnEndLoadLevelList) OnEndLoadLevelList();
}

void LevelManager::Initialize() { StartRoutine(UpdateLevelLists()); }

// Searches by the entry's own number, so the order of the list does not matter; of two entries
// with the same number the first wins. The caller gets a copy.
std::optional<LevelData> LevelManager::GetData(int level) const {
    for (const LevelData& entry : LevelList)
        if (entry.level == level) return entry;
    return std::nullopt;
}

// ---- level files and boards -------------------------------------------------------------------

namespace {

// A coordinate exactly at the limit passes. NaN fails every comparison and so counts as outside.
bool Within(engine::Vector3 p, float limit) {
    return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit && std::fabs(p.z) <= limit;
}

std::string Shown(engine::Vector3 p) {
    std::ostringstream text;
    text << '(' << p.x << ", " << p.y << ", " << p.z << ')';
    return text.str();
}

// What puts a level file outside the bounds of a sound one, or none. The layer's z is not read
// (it becomes minus the layer index).
std::optional<std::string> OutOfBounds(const BData& data) {
    const float limit = LevelManager::kMaxLevelCoordinate;
    const std::string beyond = ", more than " + std::to_string(static_cast<int>(limit)) + " units from the origin";
    for (std::size_t li = 0; li < data.l.size(); ++li) {
        const LData& layer = data.l[li];
        const std::string where = "layer record " + std::to_string(li);
        if (layer.i < -LevelManager::kMaxLayerIndex || layer.i > LevelManager::kMaxLayerIndex)
            return where + " has the index " + std::to_string(layer.i) + ", beyond " +
                   std::to_string(LevelManager::kMaxLayerIndex) + " either way";
        if (!Within({layer.p.x, layer.p.y, 0.0f}, limit)) return where + " is offset by " + Shown(layer.p) + beyond;
        // Tile positions are relative to their layer and are tested without its offset, so offset
        // and tile may each use the whole limit.
        for (std::size_t ti = 0; ti < layer.t.size(); ++ti)
            if (!Within(layer.t[ti].p, limit))
                return where + ", tile " + std::to_string(ti) + " lies at " + Shown(layer.t[ti].p) + beyond;
    }
    return std::nullopt;
}

}  // namespace

// The returned text is a predicate that GetLevelJSonData puts after the file's name, as in "Level
// file '...' has 10 tiles, which do not make whole sets of three". None means the level is
// accepted.
std::optional<std::string> LevelManager::Refusal(const BData& data) {
    std::size_t tiles = 0;
    for (const LData& layer : data.l) tiles += layer.t.size();
    // A board without tiles could never be cleared nor lost; one whose tiles do not come in whole
    // sets would end with a tile left in the tray on an empty board, neither cleared nor lost.
    if (tiles == 0) return "has no tiles";
    if (tiles % 3 != 0) return "has " + std::to_string(tiles) + " tiles, which do not make whole sets of three";
    if (tiles > static_cast<std::size_t>(kMaxTiles))
        return "has " + std::to_string(tiles) + " tiles, more than the " + std::to_string(kMaxTiles) + " a level may have";
    if (data.l.size() > kMaxLayers)
        return "has " + std::to_string(data.l.size()) + " layers, more than the " + std::to_string(kMaxLayers) +
               " a level may have";
    // Comes after the caps on tiles and layers, so the walk over every record is bounded by them.
    if (const std::optional<std::string> problem = OutOfBounds(data)) return "is damaged: " + *problem;
    return std::nullopt;
}

// Any failed stage ends in none, so a record that is returned has passed Refusal, and CreateBoard
// does not repeat those checks.
std::optional<BData> LevelManager::GetLevelJSonData(int level) {
    const std::optional<LevelData> entry = GetData(level);
    if (!entry) {
        engine::Log("Could not found leveldata: " + std::to_string(level));
        return std::nullopt;
    }
    const std::string path = kLevelFolder + entry->filepath;
    // The name comes from the level list: shown in log lines escaped and cut.
    const std::string shown = engine::LogExcerpt(path, 120);
    const std::optional<std::string> text = engine::LoadTextResource(path, kMaxLevelFileBytes);
    if (!text) return std::nullopt;
    std::optional<BData> data = engine::FromJson<BData>(*text, "level file '" + shown + "'");
    if (!data) return std::nullopt;
    if (const std::optional<std::string> refusal = Refusal(*data)) {
        engine::Log("Level file '" + shown + "' " + *refusal);
        return std::nullopt;
    }
    return data;
}

Board* LevelManager::GetBoardFromJSon(int level, BoardSetup setup) {
    std::optional<BData> data = GetLevelJSonData(level);
    if (!data) return nullptr;
    Board* board = CreateBoard(*data);
    // Init comes last, when the layers and tiles are already attached to the board. The setup is
    // moved away here and must not be read afterwards.
    if (board != nullptr) board->Init(std::move(setup));
    return board;
}

Board* LevelManager::CreateBoard(BData& data) {
    // Numbering restarts with each board, so a UniqueID tells tiles apart only within one board.
    TileID = 0;
    templateReported_ = false;
    engine::GameObject* go = engine::GameObject::Create("Board");
    auto* board = go->AddComponent<Board>();
    board->centerPos = data.c;
    board->boundSize = data.b;
    for (LData& record : data.l) {
        Layer* layer = CreateLayer(record);
        if (layer == nullptr) continue;
        layer->transform()->SetParent(board->transform(), false);
        board->LayerList.push_back(layer);
    }
    return board;
}

Layer* LevelManager::CreateLayer(LData& data) {
    engine::GameObject* go = engine::GameObject::Create("Layer_" + std::to_string(data.i));
    auto* layer = go->AddComponent<Layer>();
    // Written back into the record, which is why the builders take it by non-const reference.
    // Index 2 puts the layer at z -2.
    data.p.z = -static_cast<float>(data.i);
    layer->Index = data.i;
    go->transform()->SetLocalPosition({data.p.x, data.p.y, data.p.z});
    for (const TData& record : data.t) {
        Tile* tile = CreateTile(record);
        if (tile == nullptr) continue;
        tile->transform()->SetParent(go->transform(), false);
        layer->TileList.push_back(tile);
    }
    return layer;
}

Tile* LevelManager::CreateTile(const TData& data) {
    if (!TileTemplate) {
        // The exchange returns the old flag while setting it, so a board of 90 tiles logs a
        // missing template once, not 90 times.
        if (!std::exchange(templateReported_, true)) engine::Log("LevelManager: no tile template is set");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(TileTemplate);
    if (go == nullptr) return nullptr;
    Tile* tile = go->GetComponent<Tile>();
    if (tile == nullptr) {
        if (!std::exchange(templateReported_, true))
            engine::Log("LevelManager: the tile template has no Tile component");
        // No layer will take this copy, so it is destroyed here instead of being left in the
        // scene.
        engine::Destroy(go);
        return nullptr;
    }
    tile->UniqueID = TileID;
    tile->LayerIndex = data.i;
    tile->IsActivated = data.a;
    go->transform()->SetLocalPosition(data.p);
    // Advanced only for a tile that was really made, so the IDs run 0, 1, 2 without gaps in order
    // of creation.
    ++TileID;
    return tile;
}

// ---- development check ------------------------------------------------------------------------

int LevelManager::CheckLevelFiles(std::string resourceRoot) const {
    while (resourceRoot.size() > 1 && resourceRoot.back() == '/') resourceRoot.pop_back();
    // Counts list entries, not distinct files: two entries naming the same absent file add 2.
    int missing = 0;
    for (const LevelData& entry : LevelList) {
        // The extension is added because this looks at files on disk, while GetLevelJSonData asks
        // for the resource without it.
        const std::string path = resourceRoot + "/" + kLevelFolder + entry.filepath + ".json";
        // A name that would climb out of the level folder counts as missing; it is never looked up.
        bool found = false;
        if (!engine::UnsafePathReason(entry.filepath)) {
            // With an error code the lookup returns false on failure instead of throwing, and the
            // check goes on to the next entry.
            std::error_code ec;
            found = std::filesystem::is_regular_file(path, ec);
        }
        if (!found) {
            engine::Log("Could not found level data: " + engine::LogExcerpt(path, 160));
            ++missing;
        }
    }
    return missing;
}

}  // namespace Lumiq
