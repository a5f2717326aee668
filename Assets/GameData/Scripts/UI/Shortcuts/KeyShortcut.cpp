#include "GameData/Scripts/UI/Shortcuts/KeyShortcut.h"

namespace Lumiq {

const char* ToString(ShortcutAction action) {
    switch (action) {
        case ShortcutAction::Back: return "Back";
        case ShortcutAction::Confirm: return "Confirm";
        case ShortcutAction::Undo: return "Undo";
    }
    return "Back";
}

}  // namespace Lumiq
