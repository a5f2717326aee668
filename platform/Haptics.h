// SPDX-License-Identifier: MIT
#pragma once

// The haptics package: a global enable switch and three requests (success notification, failure
// notification, one medium impact). This desktop has no vibration motor, so nothing is played:
// every request made while the switch is on is recorded with its kind and the game time, and
// tests read that record (the latest kRecordLimit / 2 to kRecordLimit of them: a long session
// drops the oldest half when the record is full). With the switch off a request does nothing at all.
//
// The record belongs to the running world: when another world takes over (a restart, the next
// test) it starts empty and the switch starts on, as at the launch of the app.

#include <cstddef>
#include <string_view>
#include <vector>

namespace platform {

enum class HapticKind {
    Success,       // the success notification pattern
    Failure,       // the failure notification pattern
    MediumImpact,  // a single medium-strength impact
};

std::string_view ToString(HapticKind kind);

struct HapticRequest {
    HapticKind kind = HapticKind::Success;
    double time = 0.0;  // game time of the request
};

class Haptics {
public:
    Haptics() = delete;

    static void SetEnabled(bool enabled);
    static bool IsEnabled();

    static void Success();
    static void Failure();
    static void MediumImpact();

    // What would have been felt, oldest first.
    static constexpr std::size_t kRecordLimit = 4096;
    static const std::vector<HapticRequest>& Requests();
    static void ClearRequests();
};

}  // namespace platform
