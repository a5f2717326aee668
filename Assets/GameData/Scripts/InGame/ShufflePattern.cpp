// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/ShufflePattern.h"

namespace Lumiq {

// Keeps a count per pattern, raised by one list and lowered by another, then drawn down one at a
// time. Patterns come out in order of first appearance, each until its count is used up.
void ShufflePattern::Reset() { PatternList.clear(); }

void ShufflePattern::UpdatePatternList(const std::vector<int>& patterns) {
    for (int pattern : patterns) {
        PatternData* data = GetData(pattern);
        if (data == nullptr) data = &PatternList.emplace_back(pattern, 0);
        ++data->RemainCount;
    }
}

void ShufflePattern::DecreaseSelectGroupTiles(const std::vector<int>& patterns) {
    for (int pattern : patterns)
        if (PatternData* data = GetData(pattern)) --data->RemainCount;
}

// Adding 4, 7, 4 and taking off one 4 yields 4, then 7, then none.
std::optional<int> ShufflePattern::TakeNext() {
    PatternData* data = GetData();
    if (data == nullptr) return std::nullopt;
    --data->RemainCount;
    return data->Index;
}

PatternData* ShufflePattern::GetData(int index) {
    for (PatternData& data : PatternList)
        if (data.Index == index) return &data;
    return nullptr;
}

PatternData* ShufflePattern::GetData() {
    // Entries at zero or below stay listed but are passed over.
    for (PatternData& data : PatternList)
        if (data.RemainCount > 0) return &data;
    return nullptr;
}

}  // namespace Lumiq
