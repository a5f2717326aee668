// SPDX-License-Identifier: MIT
#pragma once

// Starts the engine's online services core once, when its scene starts, for the "production"
// environment, and logs how the start ended. Nothing else depends on it.

#include "engine/core/Component.h"

namespace Nobrin {

class OnlineGameService : public engine::Component {
public:
    static constexpr const char* k_Environment = "production";

    void Start() override;
};

}  // namespace Nobrin
