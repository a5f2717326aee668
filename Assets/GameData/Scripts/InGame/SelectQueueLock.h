// SPDX-License-Identifier: MIT
#pragma once

// The lock overlay of an extra tray slot: shown (scale 1) while the slot is locked, hidden
// (scale 0) once it is earned.

#include "engine/core/Component.h"

namespace Lumiq {

class SelectQueueLock : public engine::Component {
public:
    // Scale to 1: at once with init, else over 0.3 s, OutBack.
    void Lock(bool init);
    // Scale to 0: at once with init, else over 0.3 s, InBack.
    void UnLock(bool init);
};

}  // namespace Lumiq
