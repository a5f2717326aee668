// SPDX-License-Identifier: MIT
#pragma once

// The level-cleared popup of the play scene: opened by the play controller at the end of the clear
// sequence; offers the next level, retry, exit, share, feedback and more games (ResultPopup).
// Next, retry and exit close the popup first and act once its panel has shrunk away.

#include "GameData/Scripts/Controllers/ResultPopup.h"
#include "engine/core/Object.h"

namespace Lumiq {

class LevelClearController : public ResultPopup {
public:
    // The play scene's popup (not persistent: each play scene has its own).
    static LevelClearController* Instance();
    static inline engine::Ref<LevelClearController> instance;

    // Declared here rather than on ResultPopup so that the buttons bind to this class.
    void DoNext();
    void DoRetry();
    void DoExit();
};

}  // namespace Lumiq
