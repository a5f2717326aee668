// SPDX-License-Identifier: MIT
#pragma once

// What a board needs from the play scene that shows it, handed down when the level is built: the
// pattern pictures (a tile's pattern indexes this list) with the colours each is made of, the
// break effect spawned where a matched set collapses, and the tray's slots (left to right, true
// for an extra slot) for the rules.

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Sprite.h"

namespace Lumiq {

struct BoardSetup {
    std::vector<std::shared_ptr<const engine::Sprite>> patterns;
    // By pattern index, main colour first; may be shorter than `patterns` (a picture without
    // colours bursts in the effect's own).
    std::vector<std::vector<engine::Color>> patternColors;
    engine::Template breakEffect;
    std::vector<bool> extraSlots;

    // Seven slots and one extra slot, the play scene's tray.
    static std::vector<bool> DefaultSlots() {
        std::vector<bool> slots(8, false);
        slots.back() = true;
        return slots;
    }
};

}  // namespace Lumiq
