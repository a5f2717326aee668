// SPDX-License-Identifier: MIT
#pragma once

// The game's keys on a desktop. Persistent: it sits on the start-up object with the managers.
//
//   Esc          closes what is on top: a dialog answers as its cancel button (or its only button)
//                would, the options popup, the video ad and the leaderboard screen close as their
//                close buttons would, the level-cleared and game-over popups go home as their home
//                button would, the tutorial's pages close; with nothing open it opens the options
//                (main menu and play screen).
//   Enter        the button under the focus ring if there is one, else the main answer of what is
//                on top: Yes or OK in a dialog, Next on the level-cleared popup, Retry on the
//                game-over popup, Start in the main menu; else the tile under the board's focus.
//   Space        the button under the focus ring, else the tile under the board's focus.
//   Arrows       move the board's focus to the nearest free tile that way (TileFocus); the first
//                press shows it.
//   Tab          the focus ring on to the next button of the topmost screen; Shift+Tab back.
//   Ctrl+Z, U    Undo in the play screen.
//   S, R         Shuffle and Restart in the play screen (Restart asks first, as its button does).
//   F1           the tutorial's pages in the play screen, and away again.
//   Ctrl+Q       quits, as closing the window does (not in a browser).
//   F11          desktop fullscreen on and off.
//
// A key presses the on-screen button itself (see KeyShortcut), and only when a click on the
// middle of that button would reach it: while a transition covers the screen, a backdrop lies
// over the button, or the button is scaled away in an animation, the key does nothing, exactly
// as a click would do nothing. Pressing runs the button's own pointer handlers (its sound, its
// checks, its action), so a key and a click can never disagree. A tile is taken through the
// board's own tap, so a key takes exactly what a tap would. Using the pointer hides both focuses.

#include <optional>

#include "GameData/Scripts/UI/Shortcuts/KeyShortcut.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace Lumiq {

class KeyboardShortcuts : public engine::Component {
public:
    void Update() override;

    // Presses the topmost button for the action that a click could reach; false when none.
    bool Perform(ShortcutAction action);
    // A click on the middle of `button`, if a click there would reach it; false otherwise.
    static bool Press(engine::GameObject* button);
    static void ToggleFullscreen();
    // Ctrl+Q: the run ends as when the window is closed (in a browser, where a page cannot
    // close itself, nothing happens).
    static void Quit();
    static constexpr const char* kWebPlatform = "Web";

    // Where a click on the middle of `button` as drawn lands (window pixels, bottom-left
    // origin), if such a click would reach the button and nothing above it; none otherwise (and
    // none off the game area).
    static std::optional<engine::Vector2> ReachablePoint(engine::GameObject* button);

private:
    // Whether the pointer moved, pressed or touched since the last frame.
    bool PointerUsed();
    bool HandleKeys();

    engine::Vector2 lastMouse_;
    bool mouseSeen_ = false;
};

}  // namespace Lumiq
