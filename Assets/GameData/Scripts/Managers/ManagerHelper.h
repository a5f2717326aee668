// SPDX-License-Identifier: MIT
#pragma once

// Sits on the persistent start-up object with every manager and runs their start-up, in order.
// The first one created registers itself in Instance and keeps its object across scene loads.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class ManagerHelper : public engine::Component {
public:
    // Set by the first ManagerHelper when it is created.
    static inline engine::Ref<ManagerHelper> Instance;

    void Awake() override;

    // Haptics, game identity, theme, audio, options, the level list (read over the next frames)
    // and the snapshot manager, in that order.
    void Initialize();
};

}  // namespace Lumiq
