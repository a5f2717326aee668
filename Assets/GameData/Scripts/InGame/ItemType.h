// SPDX-License-Identifier: MIT
#pragma once

// The three helping items. The name of a value is also the name of the rewarded video that
// recharges the item.

#include <string_view>

namespace Lumiq {

enum class ItemType {
    Undo = 0,     // give back the last taken tile
    Shuffle = 1,  // redistribute the pictures of the tiles on the board
    Slot = 2,     // unlock the extra tray slot
};

constexpr std::string_view ToString(ItemType type) {
    switch (type) {
        case ItemType::Undo: return "Undo";
        case ItemType::Shuffle: return "Shuffle";
        case ItemType::Slot: return "Slot";
    }
    return "Unknown";
}

}  // namespace Lumiq
