// SPDX-License-Identifier: MIT
#include "platform/ads/DeviceClock.h"

#include "platform/ads/AdsRuntime.h"

namespace platform::ads {

// Adds a shift in seconds, kept in the ads runtime and summed up by Advance, to the system clock;
// when no runtime is found the shift is zero.
DeviceClock::TimePoint DeviceClock::Now() {
    const AdsRuntime* runtime = AdsRuntime::Find();
    const std::chrono::seconds shift{runtime != nullptr ? runtime->clockShiftSeconds : 0};
    return std::chrono::system_clock::now() + shift;
}

void DeviceClock::Advance(std::chrono::seconds by) {
    if (AdsRuntime* runtime = AdsRuntime::Get()) runtime->clockShiftSeconds += by.count();
}

}  // namespace platform::ads
