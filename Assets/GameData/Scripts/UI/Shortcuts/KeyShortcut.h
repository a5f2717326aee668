// SPDX-License-Identifier: MIT
#pragma once

// Marks an on-screen button that a key of the keyboard presses. The scene builders put one on
// the buttons that have a key: Esc (Back) on the close or cancel button of every dialog and
// popup and on the options buttons of the menu and the play screen, Enter (Confirm) on the main
// answer of a dialog or popup and on the menu's start button, Ctrl+Z or U (Undo) on the Undo
// button, S (Shuffle) on the Shuffle button, R (Restart) on the Restart button.
// KeyboardShortcuts does the pressing; a button may carry more than one.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Lumiq {

enum class ShortcutAction { Back, Confirm, Undo, Shuffle, Restart };

const char* ToString(ShortcutAction action);

class KeyShortcut : public engine::Component {
public:
    explicit KeyShortcut(ShortcutAction a = ShortcutAction::Back) : action(a) {}

    ShortcutAction action;

    // Puts the shortcut on the button's object and gives the button back, so a scene builder can
    // write it inside the line that makes the button.
    template <class Button>
    static Button* Add(Button* button, ShortcutAction action) {
        if (button != nullptr) button->gameObject()->template AddComponent<KeyShortcut>(action);
        return button;
    }
};

}  // namespace Lumiq
