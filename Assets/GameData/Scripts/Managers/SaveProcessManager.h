#pragma once

// The snapshot of the level in play: "saveinfo.json" in the persistent data folder, one compact
// SaveInfo record, replaced whole on every save and deleted when the level ends or is left.
// The manager keeps no state of its own; every call works on the file.
//
// A failed write is logged and play goes on (the move that caused it has already happened); a
// file that cannot be read or parsed counts as no snapshot, with a log line.
//
// Putting a snapshot back: it is checked whole against the freshly built board and the cleared
// tray first (FindMisfit), and only a snapshot that fits changes anything (ApplySaveData).

#include <cstddef>
#include <optional>
#include <string>

#include "GameData/Scripts/Managers/SaveInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class Board;
class SelectQueueGroup;

class SaveProcessManager : public engine::Component {
public:
    // The snapshot's name in the persistent data folder.
    static constexpr const char* kSaveFileName = "saveinfo.json";

    // The single manager, found among the loaded objects (it lives on the persistent start-up
    // object with the other managers).
    static SaveProcessManager* Instance();
    static inline engine::Ref<SaveProcessManager> instance;

    // Nothing to prepare.
    void Initialize();

    // The full path of the snapshot in the data folder (the folder followed by "/saveinfo.json").
    std::string SavePath() const;

    void Save(const Board* board, const SelectQueueGroup* queueGroup);
    void ResetSaveData();
    SaveInfo CreateSaveData(const Board* board, const SelectQueueGroup* queueGroup) const;
    // The snapshot on disk, or none when there is none or it cannot be read.
    std::optional<SaveInfo> LoadFromJSon() const;
    // A readable snapshot of exactly that level exists.
    bool IsExistPrevData(int level) const;
    // Restores a board freshly built for the saved level and a cleared tray from the snapshot;
    // a snapshot that does not fit them is ignored with a log line and changes nothing.
    void LoadSaveData(Board* board, SelectQueueGroup* queueGroup);

    // The snapshot of `level` when one is on disk and fits the board freshly built for it and the
    // cleared tray; none otherwise. A file that cannot be read, or a snapshot of this level that
    // does not fit, is deleted (with one log line saying why) so that it is not tried again on
    // every start; a snapshot of another level is left alone.
    std::optional<SaveInfo> ResumableSaveData(int level, const Board& board, const SelectQueueGroup& queueGroup,
                                              std::size_t patternCount);
    // Why the snapshot cannot be put back on this board and tray with that many pattern
    // pictures, or none when it fits. Looks at everything before anything is changed.
    static std::optional<std::string> FindMisfit(const SaveInfo& info, const Board& board,
                                                 const SelectQueueGroup& queueGroup, std::size_t patternCount);
    // Puts a fitting snapshot back: tiles without an entry leave the board, the others take their
    // saved pattern and picture (and the saved list order), the slots their lock, the tray its
    // tiles (in slot order, at once); then the board recomputes its free tiles. The board must be
    // the play controller's current one, shown at full size, and the tray shown and cleared.
    static void ApplySaveData(const SaveInfo& info, Board* board, SelectQueueGroup* queueGroup);
};

}  // namespace Lumiq
