// SPDX-License-Identifier: MIT
#pragma once

// Base of the maker's single-instance components: an Initialize that says so in the log.

#include "engine/core/Component.h"

namespace Nobrin::Singleton {

class Singleton : public engine::Component {
public:
    // Writes "Nobr:: Initialize <object name>...". Derived classes extend it.
    virtual void Initialize();
};

}  // namespace Nobrin::Singleton
