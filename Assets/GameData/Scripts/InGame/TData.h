// SPDX-License-Identifier: MIT
#pragma once

// A tile record of a level file: its position relative to its layer, the layer index and the
// free flag as authored (both recomputed when the board initializes).

#include "engine/core/Math.h"
#include "engine/json/JsonRecord.h"

namespace Lumiq {

struct TData {
    engine::Vector3 p;  // position relative to the layer's origin
    int i = 0;          // layer index as authored
    bool a = false;     // free flag as authored
};
ENGINE_JSON_RECORD(TData, p, i, a)

}  // namespace Lumiq
