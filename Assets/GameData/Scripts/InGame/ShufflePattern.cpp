#include "GameData/Scripts/InGame/ShufflePattern.h"

#include <string>

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"  // PlayController.h reads Board inline
#include "GameData/Scripts/InGame/SelectQueueGroup.h"  // and the tray
#include "GameData/Scripts/InGame/Tile.h"
#include "engine/log/Log.h"

namespace Lumiq {

void ShufflePattern::Reset() { PatternList.clear(); }

void ShufflePattern::UpdatePatternList(const std::vector<engine::Ref<Tile>>& tiles) {
    for (const auto& ref : tiles) {
        const Tile* tile = ref.Get();
        if (tile == nullptr) continue;
        PatternData* data = GetData(tile->PatternIndex);
        if (data == nullptr) data = &PatternList.emplace_back(tile->PatternIndex, 0);
        ++data->RemainCount;
    }
}

void ShufflePattern::DecreaseSelectGroupTiles(const std::vector<engine::Ref<Tile>>& tiles) {
    for (const auto& ref : tiles) {
        const Tile* tile = ref.Get();
        if (tile == nullptr) continue;
        if (PatternData* data = GetData(tile->PatternIndex)) --data->RemainCount;
    }
}

void ShufflePattern::ApplyShuffle(const std::vector<engine::Ref<Tile>>& tiles) {
    const PlayController* play = PlayController::Instance();
    for (const auto& ref : tiles) {
        Tile* tile = ref.Get();
        if (tile == nullptr || tile->IsSelected()) continue;
        PatternData* data = GetData();
        if (data == nullptr) {
            // Only when the tray's tiles were not the taken tiles of this list: the rest keep theirs.
            engine::Log("ShufflePattern: no pattern left to deal, tile " + std::to_string(tile->UniqueID) +
                        " keeps its picture");
            continue;
        }
        tile->PatternIndex = data->Index;
        --data->RemainCount;
        if (play != nullptr && data->Index >= 0 && static_cast<std::size_t>(data->Index) < play->Patterns.size()) {
            tile->UpdateIcon(play->Patterns[static_cast<std::size_t>(data->Index)]);
        } else {
            engine::Log("ShufflePattern: no picture for pattern " + std::to_string(data->Index));
        }
    }
}

PatternData* ShufflePattern::GetData(int index) {
    for (PatternData& data : PatternList)
        if (data.Index == index) return &data;
    return nullptr;
}

PatternData* ShufflePattern::GetData() {
    for (PatternData& data : PatternList)
        if (data.RemainCount > 0) return &data;
    return nullptr;
}

}  // namespace Lumiq
