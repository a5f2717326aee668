// SPDX-License-Identifier: MIT
#pragma once

// The device's wall clock as the ads stand-in reads it: the system clock, shifted by whatever
// Advance added in this running world (a test ages a loaded ad by hours without waiting).

#include <chrono>

namespace platform::ads {

class DeviceClock {
public:
    DeviceClock() = delete;
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    static void Advance(std::chrono::seconds by);
};

}  // namespace platform::ads
