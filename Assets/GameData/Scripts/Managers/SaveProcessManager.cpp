#include "GameData/Scripts/Managers/SaveProcessManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "engine/core/World.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace Lumiq {

SaveProcessManager* SaveProcessManager::Instance() { return FindInstance(instance); }

void SaveProcessManager::Initialize() {}

std::string SaveProcessManager::SavePath() const {
    return engine::World::Current().storage().root() + "/" + kSaveFileName;
}

SaveInfo SaveProcessManager::CreateSaveData(const Board* board, const SelectQueueGroup* queueGroup) const {
    SaveInfo info;
    if (LevelManager* levels = LevelManager::Instance()) info.Level = levels->SelectedLevel;
    if (board) {
        for (const engine::Ref<Tile>& ref : board->TileList()) {
            const Tile* tile = ref.Get();
            if (!tile) continue;
            info.TileInfoList.push_back(TileInfo{tile->UniqueID, tile->OriginPos, tile->PatternIndex});
        }
    }
    if (queueGroup) {
        for (const engine::Ref<SelectQueue>& ref : queueGroup->QueueList) {
            const SelectQueue* slot = ref.Get();
            if (!slot) continue;
            const Tile* standing = slot->OverlapTile.Get();
            info.QueueInfoList.push_back(QueueInfo{slot->Index, standing ? standing->UniqueID : -1, slot->IsLocked});
        }
    }
    return info;
}

void SaveProcessManager::Save(const Board* board, const SelectQueueGroup* queueGroup) {
    const std::string text = engine::ToJson(CreateSaveData(board, queueGroup));
    // The move that asked for this save has already happened; a failed write only costs the
    // snapshot, so play goes on.
    if (!engine::World::Current().storage().WriteAtomic(kSaveFileName, text))
        engine::Log(std::string("Could not save the level in play to ") + kSaveFileName);
}

void SaveProcessManager::ResetSaveData() {
    engine::Storage& storage = engine::World::Current().storage();
    if (storage.Exists(kSaveFileName)) storage.Delete(kSaveFileName);
}

std::optional<SaveInfo> SaveProcessManager::LoadFromJSon() const {
    const engine::Storage& storage = engine::World::Current().storage();
    if (!storage.Exists(kSaveFileName)) return std::nullopt;
    const std::optional<std::string> text = storage.ReadAll(kSaveFileName);
    std::optional<SaveInfo> info;
    if (text) info = engine::FromJson<SaveInfo>(*text, kSaveFileName);
    if (!info) engine::Log(std::string("Ignoring the unreadable snapshot ") + kSaveFileName);
    return info;
}

bool SaveProcessManager::IsExistPrevData(int level) const {
    const std::optional<SaveInfo> info = LoadFromJSon();
    return info && info->Level == level;
}

std::optional<SaveInfo> SaveProcessManager::ResumableSaveData(int level, const Board& board,
                                                             const SelectQueueGroup& queueGroup,
                                                             std::size_t patternCount) {
    if (!engine::World::Current().storage().Exists(kSaveFileName)) return std::nullopt;
    std::optional<SaveInfo> info = LoadFromJSon();
    if (!info) {
        // Unreadable now means unreadable on every start (LoadFromJSon has said so).
        ResetSaveData();
        return std::nullopt;
    }
    // Another level's snapshot stays until the first take of this level replaces it.
    if (info->Level != level) return std::nullopt;
    if (const std::optional<std::string> misfit = FindMisfit(*info, board, queueGroup, patternCount)) {
        engine::Log("Not resuming level " + std::to_string(level) + ": its snapshot does not fit the board (" +
                    *misfit + "); the level starts fresh");
        ResetSaveData();
        return std::nullopt;
    }
    return info;
}

namespace {

// A place saved from a level file and the same place built again from it agree to the last
// digit; the margin only absorbs the trip through text.
constexpr float kSamePlace = 1e-3f;

bool SamePlace(engine::Vector3 a, engine::Vector3 b) {
    return std::fabs(a.x - b.x) <= kSamePlace && std::fabs(a.y - b.y) <= kSamePlace &&
           std::fabs(a.z - b.z) <= kSamePlace;
}

std::string Place(engine::Vector3 p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

std::string TileName(int uniqueId) { return "tile " + std::to_string(uniqueId); }
std::string SlotName(int index) { return "slot " + std::to_string(index); }

// How many tiles show each picture.
template <class Range, class PatternOf>
std::map<int, int> CountPatterns(const Range& tiles, PatternOf patternOf) {
    std::map<int, int> counts;
    for (const auto& tile : tiles) ++counts[patternOf(tile)];
    return counts;
}

bool AllInThrees(const std::map<int, int>& counts) {
    return std::all_of(counts.begin(), counts.end(), [](const auto& entry) { return entry.second % 3 == 0; });
}

}  // namespace

std::optional<std::string> SaveProcessManager::FindMisfit(const SaveInfo& info, const Board& board,
                                                          const SelectQueueGroup& queueGroup,
                                                          std::size_t patternCount) {
    // The save that follows a level's last match holds no tiles; the clear sequence deletes it a
    // moment later. Put back, it would be a board that is empty and never cleared.
    if (info.TileInfoList.empty()) return "it holds no tiles";

    std::map<int, const Tile*> built;
    for (const engine::Ref<Tile>& ref : board.TileList())
        if (const Tile* tile = ref.Get()) built.emplace(tile->UniqueID, tile);

    std::set<int> listed;
    for (const TileInfo& saved : info.TileInfoList) {
        const auto found = built.find(saved.UniqueID);
        if (found == built.end()) return TileName(saved.UniqueID) + " is not on this board";
        if (!listed.insert(saved.UniqueID).second) return TileName(saved.UniqueID) + " is listed twice";
        if (saved.PatternIndex < 0 || static_cast<std::size_t>(saved.PatternIndex) >= patternCount)
            return TileName(saved.UniqueID) + " shows picture " + std::to_string(saved.PatternIndex) +
                   ", the game has " + std::to_string(patternCount) + " pictures";
        // The numbers name other tiles once the level's file has changed (a new version of the game).
        if (!SamePlace(saved.OriginPos, found->second->OriginPos))
            return TileName(saved.UniqueID) + " stood at " + Place(saved.OriginPos) + ", the level puts it at " +
                   Place(found->second->OriginPos);
    }

    // A level whose tiles divide by three is dealt in whole triples of each picture, and every move
    // keeps it so; a snapshot that breaks this would leave tiles that can never be matched.
    const auto dealt = CountPatterns(board.TileList(), [](const engine::Ref<Tile>& ref) {
        return ref ? ref->PatternIndex : -1;
    });
    if (AllInThrees(dealt)) {
        const auto saved = CountPatterns(info.TileInfoList, [](const TileInfo& tile) { return tile.PatternIndex; });
        for (const auto& [pattern, count] : saved)
            if (count % 3 != 0)
                return "picture " + std::to_string(pattern) + " is on " + std::to_string(count) +
                       " tiles, so the board could never be cleared";
    }

    std::set<int> slotsListed;
    std::map<int, int> slotOfTile;
    int trayTiles = 0;
    for (const QueueInfo& saved : info.QueueInfoList) {
        const SelectQueue* slot = queueGroup.GetSelectQueue(saved.Index);
        if (slot == nullptr) return SlotName(saved.Index) + " is not in the tray";
        if (!slotsListed.insert(saved.Index).second) return SlotName(saved.Index) + " is listed twice";
        if (saved.IsLocked && !slot->IsAdditionQueue) return SlotName(saved.Index) + " is locked but is no extra slot";
        if (saved.OverlapTileID < 0) continue;
        if (listed.count(saved.OverlapTileID) == 0)
            return TileName(saved.OverlapTileID) + " stands in " + SlotName(saved.Index) +
                   " but is not among its tiles";
        if (const auto [first, isNew] = slotOfTile.emplace(saved.OverlapTileID, saved.Index); !isNew)
            return TileName(saved.OverlapTileID) + " stands in two slots, " + std::to_string(first->second) + " and " +
                   std::to_string(saved.Index);
        ++trayTiles;
    }

    // Slots the snapshot does not list keep the lock the cleared tray gave them.
    int openSlots = 0;
    for (const engine::Ref<SelectQueue>& ref : queueGroup.QueueList) {
        const SelectQueue* slot = ref.Get();
        if (slot == nullptr) continue;
        const auto saved = std::find_if(info.QueueInfoList.begin(), info.QueueInfoList.end(),
                                        [slot](const QueueInfo& q) { return q.Index == slot->Index; });
        if (!(saved != info.QueueInfoList.end() ? saved->IsLocked : slot->IsLocked)) ++openSlots;
    }
    if (trayTiles > openSlots)
        return std::to_string(trayTiles) + " tiles stand in the tray, which has " + std::to_string(openSlots) +
               " open slots";
    for (const QueueInfo& saved : info.QueueInfoList)
        if (saved.IsLocked && saved.OverlapTileID >= 0)
            return SlotName(saved.Index) + " is locked but holds " + TileName(saved.OverlapTileID);
    return std::nullopt;
}

void SaveProcessManager::ApplySaveData(const SaveInfo& info, Board* board, SelectQueueGroup* queueGroup) {
    PlayController* play = PlayController::Instance();
    if (board == nullptr || queueGroup == nullptr || play == nullptr) return;

    // From the last tile to the first, so that removing a tile never skips the next one.
    std::vector<engine::Ref<Tile>>& tiles = board->TileList();
    for (std::size_t i = tiles.size(); i-- > 0;) {
        Tile* tile = tiles[i].Get();
        if (tile == nullptr) continue;
        if (const TileInfo* saved = info.GetTileInfo(tile->UniqueID)) {
            tile->PatternIndex = saved->PatternIndex;
            if (saved->PatternIndex >= 0 && static_cast<std::size_t>(saved->PatternIndex) < play->Patterns.size())
                tile->UpdateIcon(play->Patterns[static_cast<std::size_t>(saved->PatternIndex)]);
        } else {
            board->RemoveTile(tile);
        }
    }
    // The board's list takes the saved order (a shuffle had reordered it), so the next snapshot
    // lists the tiles as the last one did.
    std::map<int, std::size_t> savedOrder;
    for (std::size_t i = 0; i < info.TileInfoList.size(); ++i) savedOrder.emplace(info.TileInfoList[i].UniqueID, i);
    auto orderOf = [&savedOrder](const engine::Ref<Tile>& ref) {
        const Tile* tile = ref.Get();
        const auto found = tile ? savedOrder.find(tile->UniqueID) : savedOrder.end();
        return found != savedOrder.end() ? found->second : savedOrder.size();
    };
    std::stable_sort(tiles.begin(), tiles.end(),
                     [&orderOf](const auto& a, const auto& b) { return orderOf(a) < orderOf(b); });

    // Locks first, so that the tray admits as many tiles as the snapshot had open slots; then the
    // tiles in slot order, which the tray's admission rule turns back into the same row.
    std::vector<QueueInfo> slots = info.QueueInfoList;
    std::stable_sort(slots.begin(), slots.end(),
                     [](const QueueInfo& a, const QueueInfo& b) { return a.Index < b.Index; });
    for (const QueueInfo& saved : slots) {
        if (SelectQueue* slot = queueGroup->GetSelectQueue(saved.Index)) {
            slot->IsLocked = saved.IsLocked;
            slot->UpdateLocker(true);
        }
    }
    for (const QueueInfo& saved : slots)
        if (saved.OverlapTileID >= 0)
            if (Tile* tile = board->GetTile(saved.OverlapTileID)) play->AddQueueTile(tile, true);
    // Each tray tile was free when it was taken. The fresh deal, or the recount the tray ran while
    // a tile was in a slot but not taken yet, may have found it covered by tiles that are gone by
    // now; a tile in the tray is never veiled.
    for (const engine::Ref<Tile>& ref : queueGroup->TileList)
        if (Tile* tile = ref.Get()) tile->Activate();

    // Removed tiles uncover others even when nothing went to the tray.
    board->UpdateLayers();
}

void SaveProcessManager::LoadSaveData(Board* board, SelectQueueGroup* queueGroup) {
    if (!board || !queueGroup) return;
    const std::optional<SaveInfo> info = LoadFromJSon();
    if (!info) return;
    const PlayController* play = PlayController::Instance();
    if (FindMisfit(*info, *board, *queueGroup, play ? play->Patterns.size() : 0)) {
        engine::Log(std::string("Ignoring the snapshot ") + kSaveFileName + ": it does not fit this board");
        return;
    }
    ApplySaveData(*info, board, queueGroup);
}

}  // namespace Lumiq
