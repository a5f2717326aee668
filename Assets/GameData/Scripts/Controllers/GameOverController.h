// SPDX-License-Identifier: MIT
#pragma once

// The game-over popup of the play scene: opened by the play controller after a lost level; offers
// retry, exit, share, feedback and more games (ResultPopup). Retry and exit close the popup first
// and act once its panel has shrunk away.

#include "GameData/Scripts/Controllers/ResultPopup.h"
#include "engine/core/Object.h"

namespace Lumiq {

class GameOverController : public ResultPopup {
public:
    // The play scene's popup (not persistent: each play scene has its own).
    static GameOverController* Instance();
    static inline engine::Ref<GameOverController> instance;

    // Declared here rather than on ResultPopup so that the buttons bind to this class.
    void DoRetry();
    void DoExit();
};

}  // namespace Lumiq
