// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Shortcuts/KeyShortcut.h"

namespace Lumiq {

// Maps each action to a string literal, so the caller has nothing to free; a value outside the
// enumerators comes out as "Back".
const char* ToString(ShortcutAction action) {
    switch (action) {
        case ShortcutAction::Back: return "Back";
        case ShortcutAction::Confirm: return "Confirm";
        case ShortcutAction::Undo: return "Undo";
        case ShortcutAction::Shuffle: return "Shuffle";
        case ShortcutAction::Restart: return "Restart";
    }
    return "Back";
}

}  // namespace Lumiq
