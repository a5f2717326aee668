// SPDX-License-Identifier: MIT
#pragma once

// Base of the light single-instance components: found, never created or kept.

#include "engine/core/Component.h"

namespace Nobrin::Singleton {

class TinySingleton : public engine::Component {
public:
    virtual void Initialize();
};

}  // namespace Nobrin::Singleton
