// SPDX-License-Identifier: MIT
#pragma once

// The options popup: four toggles (music, sound, haptics, dark theme) and the leaderboard, share,
// feedback, more-games, credits, exit and close actions. Persistent: set up once in the splash scene and
// opened from the main menu and from the play scene. IsOpen holds from the moment it starts
// opening until its backdrop has faded out after closing; the board ignores touches meanwhile.
//
// Being persistent, the popup's object is a root object: give it a Canvas of its own.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

class Overlay;
class ToggleButton;

class OptionController : public engine::Component {
public:
    // The single popup; the first lookup marks it persistent across scene loads.
    static OptionController* Instance();
    static inline engine::Ref<OptionController> instance;

    engine::Ref<engine::RectTransform> window;       // anchored at (0, 0) by Initialize
    engine::Ref<engine::RectTransform> paddingArea;  // the content panel, scaled in and out
    engine::Ref<ToggleButton> MusicBtn;
    engine::Ref<ToggleButton> SoundBtn;
    engine::Ref<ToggleButton> HapticBtn;
    engine::Ref<ToggleButton> DarkBtn;
    std::vector<engine::Ref<engine::GameObject>> playOnlyElms;  // shown only in the play scene
    engine::Ref<Overlay> overlay;  // the backdrop, the first one among the children

    bool IsOpen() const { return isOpen_; }

    // Also sets up the credits popup, which opens from here.
    void Initialize();
    void Open();
    void Close(bool init, std::function<void()> doneCallback = {});

    void DoToggleMusic();
    void DoToggleSound();
    void DoToggleHaptic();
    void DoToggleDark();
    void DoLeaderboard();
    void DoShare();
    void DoFeedback();
    void DoMore();
    // Opens the credits popup over this one (CreditsController).
    void DoCredits();
    void DoExit();
    void DoClose();

private:
    bool isOpen_ = false;
};

}  // namespace Lumiq
