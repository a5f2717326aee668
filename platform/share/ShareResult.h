// SPDX-License-Identifier: MIT
#pragma once

// What the share sheet reports once the player is done with it.

#include <string>

namespace platform::share {

enum class ShareResult {
    Unknown = 0,    // the sheet cannot tell
    Shared = 1,     // the content went to a target
    NotShared = 2,  // dismissed, or the target refused it
};

inline std::string ToString(ShareResult result) {
    switch (result) {
        case ShareResult::Shared:
            return "Shared";
        case ShareResult::NotShared:
            return "NotShared";
        case ShareResult::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace platform::share
