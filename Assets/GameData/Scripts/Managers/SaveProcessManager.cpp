// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/SaveProcessManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/PlayModel.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/Managers/SnapshotWriter.h"
#include "engine/core/World.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/storage/Storage.h"

namespace Lumiq {

// Turns the level in play into a SaveInfo record, passes it to a writer created on demand, and
// later checks the file and puts it back into a board. Saving goes from PlayModel through
// CreateSaveData to the writer. Resuming goes through LoadFromJSon and FindMisfit to
// ApplySaveData, which must come last because it checks nothing itself. Saves and deletions share
// the one writer, so flushing it before a read is enough to see the latest state.
SaveProcessManager* SaveProcessManager::Instance() { return FindInstance(instance); }

SaveProcessManager::SaveProcessManager() = default;

SaveProcessManager::~SaveProcessManager() = default;

void SaveProcessManager::Initialize() {}

std::string SaveProcessManager::SavePath() const {
    return engine::World::Current().storage().root() + "/" + kSaveFileName;
}

SnapshotWriter& SaveProcessManager::Writer() {
    // The background flag is read once, when the first save or deletion creates the writer;
    // changing it afterwards has no effect until OnDestroy drops the writer.
    if (!writer_)
        writer_ = std::make_unique<SnapshotWriter>(engine::World::Current().storage(), kSaveFileName, writeInBackground_);
    return *writer_;
}

void SaveProcessManager::Update() {
    // A writer that works at once has its failures reported by Save itself, so there is nothing to
    // collect here.
    if (!writer_ || !writer_->inBackground()) return;
    // How the writes done in the background went reaches the storage here, on the game's thread;
    // it has said what went wrong, the game only adds that the level's snapshot is behind.
    writer_->Collect();
    if (writer_->TakeFailures() > 0) engine::Log(std::string("Could not save the level in play to ") + kSaveFileName);
}

// The order matters: Flush finishes the waiting writes, Update then logs those that failed, and
// only after that is the writer destroyed. Resetting first would lose the failure count.
void SaveProcessManager::OnDestroy() {
    if (writer_) {
        writer_->Flush();
        Update();
        writer_.reset();
    }
}

void SaveProcessManager::Flush() {
    if (writer_) writer_->Flush();
}

SaveInfo SaveProcessManager::CreateSaveData(const PlayModel& model, int level) {
    SaveInfo info;
    info.Level = level;
    // Tiles that have left the board are not in ListOrder and so get no entry; Restore reads a
    // missing entry as a tile that is gone. The result of Find is used unchecked, so every id
    // listed must belong to a tile of the model.
    for (int id : model.ListOrder()) {
        const PlayModel::Tile* tile = model.Find(id);
        info.TileInfoList.push_back(TileInfo{tile->id, tile->origin, tile->pattern});
    }
    const auto& slots = model.Slots();
    // Empty slots are recorded too, so entry i always describes slot i and its lock is kept.
    for (std::size_t i = 0; i < slots.size(); ++i)
        info.QueueInfoList.push_back(QueueInfo{static_cast<int>(i), slots[i].tile, slots[i].locked});
    return info;
}

void SaveProcessManager::Save(const PlayModel& model, int level) {
    // The record is taken now; its text and the file are made by the writer. The move that
    // asked for this save has already happened: a failed write only costs the snapshot.
    SnapshotWriter& writer = Writer();
    // The lambda owns its copy of the record, so the text can be made later, on another thread,
    // while the model moves on.
    writer.Write([info = CreateSaveData(model, level)] { return engine::ToJson(info); });
    if (!writer.inBackground() && writer.TakeFailures() > 0)
        engine::Log(std::string("Could not save the level in play to ") + kSaveFileName);
}

// Goes through the writer, not straight to the storage, so that Flush waits for the deletion as
// well.
void SaveProcessManager::ResetSaveData() { Writer().Delete(); }

std::optional<SaveInfo> SaveProcessManager::LoadFromJSon() {
    Flush();
    const engine::Storage& storage = engine::World::Current().storage();
    if (!storage.Exists(kSaveFileName)) return std::nullopt;
    const std::optional<std::string> text = storage.ReadAll(kSaveFileName, kMaxSaveFileBytes);
    std::optional<SaveInfo> info;
    // A failed read and a failed parse both leave info empty and share the log line below.
    if (text) info = engine::FromJson<SaveInfo>(*text, kSaveFileName);
    if (!info) engine::Log(std::string("Ignoring the unreadable snapshot ") + kSaveFileName);
    return info;
}

// Compares the level number only. True does not mean the snapshot fits the board;
// ResumableSaveData decides that.
bool SaveProcessManager::IsExistPrevData(int level) {
    const std::optional<SaveInfo> info = LoadFromJSon();
    return info && info->Level == level;
}

std::optional<SaveInfo> SaveProcessManager::ResumableSaveData(int level, const PlayModel& model,
                                                             std::size_t patternCount) {
    Flush();
    // LoadFromJSon returns none both for a missing file and for an unreadable one. Asking here
    // first keeps the deletion below to a file that is really there.
    if (!engine::World::Current().storage().Exists(kSaveFileName)) return std::nullopt;
    std::optional<SaveInfo> info = LoadFromJSon();
    if (!info) {
        // Unreadable now means unreadable on every start (LoadFromJSon has said so).
        ResetSaveData();
        return std::nullopt;
    }
    // Another level's snapshot stays until the first take of this level replaces it.
    if (info->Level != level) return std::nullopt;
    // Checked only once the level matches: measured against this board, another level's snapshot
    // could count as a misfit and be deleted.
    if (const std::optional<std::string> misfit = FindMisfit(*info, model, patternCount)) {
        engine::Log("Not resuming level " + std::to_string(level) + ": its snapshot does not fit the board (" +
                    *misfit + "); the level starts fresh");
        ResetSaveData();
        return std::nullopt;
    }
    return info;
}

namespace {

// Entries are copied in order, duplicates included, so Misfit judges exactly what the file holds.
// The braces fill SavedTile by position, so its member order matters here.
std::vector<PlayModel::SavedTile> SavedTiles(const SaveInfo& info) {
    std::vector<PlayModel::SavedTile> tiles;
    for (const TileInfo& t : info.TileInfoList) tiles.push_back({t.UniqueID, t.OriginPos, t.PatternIndex});
    return tiles;
}

std::vector<PlayModel::SavedSlot> SavedSlots(const SaveInfo& info) {
    std::vector<PlayModel::SavedSlot> slots;
    for (const QueueInfo& q : info.QueueInfoList) slots.push_back({q.Index, q.OverlapTileID, q.IsLocked});
    return slots;
}

}  // namespace

std::optional<std::string> SaveProcessManager::FindMisfit(const SaveInfo& info, const PlayModel& model,
                                                          std::size_t patternCount) {
    return model.Misfit(SavedTiles(info), SavedSlots(info), patternCount);
}

// Without a tray the rules and the board are still restored; only the tray's display is skipped.
// Restore comes first because everything after it draws from the model.
void SaveProcessManager::ApplySaveData(const SaveInfo& info, Board* board, SelectQueueGroup* queueGroup) {
    if (board == nullptr) return;
    board->Model().Restore(SavedTiles(info), SavedSlots(info));
    board->ShowRestored();
    if (queueGroup != nullptr) {
        queueGroup->SetBoard(board);
        queueGroup->ShowRow(true);
        queueGroup->ShowLocks(true);
    }
    // The tray tiles now stand in their slots: the board's own tiles take their orders and veils.
    board->UpdateLayers();
}

// Differs from ResumableSaveData in that it does not compare the level number and leaves a
// misfitting file on disk.
void SaveProcessManager::LoadSaveData(Board* board, SelectQueueGroup* queueGroup) {
    if (!board) return;
    const std::optional<SaveInfo> info = LoadFromJSon();
    if (!info) return;
    if (FindMisfit(*info, board->Model(), board->Setup().patterns.size())) {
        engine::Log(std::string("Ignoring the snapshot ") + kSaveFileName + ": it does not fit this board");
        return;
    }
    ApplySaveData(*info, board, queueGroup);
}

}  // namespace Lumiq
