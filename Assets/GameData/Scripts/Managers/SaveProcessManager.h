// SPDX-License-Identifier: MIT
#pragma once

// The snapshot of the level in play: "saveinfo.json" in the persistent data folder, one compact
// SaveInfo record, replaced whole on every save and deleted when the level ends or is left.
// The record is built from the level's rules (its PlayModel) and put back into them.
//
// Writing: a save hands the record to the snapshot writer, which writes it whole and durably; in
// windowed play it does so on a writer thread, so no move waits on the disk (see SnapshotWriter).
// Every read waits for the writes asked for before it. A failed write is logged and play goes on
// (the move that caused it has already happened); a file that cannot be read or parsed counts as
// no snapshot, with a log line.
//
// Putting a snapshot back: it is checked whole against the freshly built board first
// (FindMisfit), and only a snapshot that fits changes anything (ApplySaveData).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "GameData/Scripts/Managers/SaveInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class Board;
class PlayModel;
class SelectQueueGroup;
class SnapshotWriter;

class SaveProcessManager : public engine::Component {
public:
    // The snapshot's name in the persistent data folder.
    static constexpr const char* kSaveFileName = "saveinfo.json";
    // The snapshot is read only up to this size: a level of the most tiles a level may have
    // (1,000) writes about 90 KiB.
    static constexpr std::size_t kMaxSaveFileBytes = 128u << 10;

    // The single manager, found among the loaded objects (it lives on the persistent start-up
    // object with the other managers).
    static SaveProcessManager* Instance();
    static inline engine::Ref<SaveProcessManager> instance;

    // Whether snapshots are written by a writer thread (windowed play) or at once (the default:
    // headless runs and tests, which follow the game's own clock). Set before the first save.
    static void SetWriteInBackground(bool inBackground) { writeInBackground_ = inBackground; }

    SaveProcessManager();
    ~SaveProcessManager() override;

    // Nothing to prepare.
    void Initialize();
    // Logs the writes that failed in the background.
    void Update() override;
    // Writes what is still waiting before the manager goes.
    void OnDestroy() override;

    // The full path of the snapshot in the data folder (the folder followed by "/saveinfo.json").
    std::string SavePath() const;

    // The record of the level in play.
    static SaveInfo CreateSaveData(const PlayModel& model, int level);
    void Save(const PlayModel& model, int level);
    void ResetSaveData();
    // Waits until every save and deletion asked for is on disk.
    void Flush();
    // The snapshot on disk, or none when there is none or it cannot be read.
    std::optional<SaveInfo> LoadFromJSon();
    // A readable snapshot of exactly that level exists.
    bool IsExistPrevData(int level);
    // Restores a board freshly built for the saved level (and the tray showing it) from the
    // snapshot; a snapshot that does not fit is ignored with a log line and changes nothing.
    void LoadSaveData(Board* board, SelectQueueGroup* queueGroup);

    // The snapshot of `level` when one is on disk and fits the level freshly built for it; none
    // otherwise. A file that cannot be read, or a snapshot of this level that does not fit, is
    // deleted (with one log line saying why) so that it is not tried again on every start; a
    // snapshot of another level is left alone.
    std::optional<SaveInfo> ResumableSaveData(int level, const PlayModel& model, std::size_t patternCount);
    // Why the snapshot cannot be put back on this freshly built level with that many pattern
    // pictures, or none when it fits. Looks at everything before anything is changed.
    static std::optional<std::string> FindMisfit(const SaveInfo& info, const PlayModel& model, std::size_t patternCount);
    // Puts a fitting snapshot back into the board's rules and shows it at once: tiles without an
    // entry leave the board, the others show their saved pattern, the tray its tiles in their
    // slots and the slots their locks. The board must be placed and the tray showing it.
    static void ApplySaveData(const SaveInfo& info, Board* board, SelectQueueGroup* queueGroup);

private:
    SnapshotWriter& Writer();

    std::unique_ptr<SnapshotWriter> writer_;
    static inline bool writeInBackground_ = false;
};

}  // namespace Lumiq
