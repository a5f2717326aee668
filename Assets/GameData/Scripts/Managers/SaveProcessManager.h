#pragma once

// The snapshot of the level in play: "saveinfo.json" in the persistent data folder, one compact
// SaveInfo record, replaced whole on every save and deleted when the level ends or is left.
// The manager keeps no state of its own; every call works on the file.
//
// A failed write is logged and play goes on (the move that caused it has already happened); a
// file that cannot be read or parsed counts as no snapshot, with a log line.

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
    // Restores a board freshly built for the saved level and a cleared tray from the snapshot.
    void LoadSaveData(Board* board, SelectQueueGroup* queueGroup);
};

}  // namespace Lumiq
