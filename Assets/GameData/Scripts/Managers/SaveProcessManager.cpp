#include "GameData/Scripts/Managers/SaveProcessManager.h"

#include <set>
#include <string>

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

namespace {

// A snapshot can only be put back when every pattern it names has a picture and no tile is
// named for two slots; anything else comes from a damaged file.
bool IsRestorable(const SaveInfo& info, std::size_t patternCount) {
    for (const TileInfo& tile : info.TileInfoList)
        if (tile.PatternIndex < 0 || static_cast<std::size_t>(tile.PatternIndex) >= patternCount) return false;
    std::set<int> standing;
    for (const QueueInfo& slot : info.QueueInfoList)
        if (slot.OverlapTileID >= 0 && !standing.insert(slot.OverlapTileID).second) return false;
    return true;
}

}  // namespace

void SaveProcessManager::LoadSaveData(Board* board, SelectQueueGroup* queueGroup) {
    if (!board || !queueGroup) return;
    const std::optional<SaveInfo> info = LoadFromJSon();
    if (!info) return;
    PlayController* play = PlayController::Instance();
    const std::size_t patternCount = play ? play->Patterns.size() : 0;
    if (!IsRestorable(*info, patternCount)) {
        engine::Log(std::string("Ignoring the snapshot ") + kSaveFileName + ": it does not fit this board");
        return;
    }

    // From the last tile to the first, so that removing a tile never skips the next one.
    std::vector<engine::Ref<Tile>>& tiles = board->TileList();
    for (std::size_t i = tiles.size(); i-- > 0;) {
        Tile* tile = tiles[i].Get();
        if (!tile) continue;
        if (const TileInfo* saved = info->GetTileInfo(tile->UniqueID)) {
            tile->PatternIndex = saved->PatternIndex;
            tile->UpdateIcon(play->Patterns[static_cast<std::size_t>(saved->PatternIndex)]);
        } else {
            board->RemoveTile(tile);
        }
    }

    for (const QueueInfo& saved : info->QueueInfoList) {
        SelectQueue* slot = queueGroup->GetSelectQueue(saved.Index);
        if (!slot) continue;
        slot->IsLocked = saved.IsLocked;
        slot->UpdateLocker(true);
        if (saved.OverlapTileID < 0) continue;
        Tile* tile = board->GetTile(saved.OverlapTileID);
        if (tile && play) play->AddQueueTile(tile, true);
    }
}

}  // namespace Lumiq
