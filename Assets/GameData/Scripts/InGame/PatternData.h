// SPDX-License-Identifier: MIT
#pragma once

// One entry of the shuffle's tally: a pattern and how many board tiles still show it.

namespace Lumiq {

class PatternData {
public:
    PatternData() = default;
    PatternData(int index, int remainCount) : Index(index), RemainCount(remainCount) {}

    int Index = -1;
    int RemainCount = 0;
};

}  // namespace Lumiq
