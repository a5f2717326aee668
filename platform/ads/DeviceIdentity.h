// SPDX-License-Identifier: MIT
#pragma once

// The unique identifier of this device, as ad networks see it: 32 lower-case hexadecimal digits
// made once at random and kept in the data folder ("ads_device_id"), so the same desktop is the
// same device on every run. A file that does not hold such an identifier is replaced by a new
// one, with a log line.

#include <string>
#include <string_view>

namespace platform::ads {

class DeviceIdentity {
public:
    DeviceIdentity() = delete;

    static constexpr std::string_view kFileName = "ads_device_id";

    // Empty when no world runs.
    static std::string UniqueIdentifier();
    // Makes this running world's device report `id` as it stands (tests, or a desktop that must
    // pose as a registered test device).
    static void SetUniqueIdentifier(std::string id);
};

}  // namespace platform::ads
