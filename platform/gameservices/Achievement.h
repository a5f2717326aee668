// SPDX-License-Identifier: MIT
#pragma once

// One achievement of the local player, as a load of achievements delivers it.

#include <string>

namespace platform::gameservices {

struct Achievement {
    std::string id;
    double percentCompleted = 0.0;
    bool completed = false;
};

}  // namespace platform::gameservices
