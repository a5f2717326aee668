// SPDX-License-Identifier: MIT
#pragma once

// The kinds of message dialog: one button (an acknowledgement), two (a confirmation), or two whose
// first watches a rewarded video (an offer).

#include <string_view>

namespace Lumiq {

enum class MessageBoxType {
    Single = 0,  // one button
    Double = 1,  // two buttons
    Video = 2,   // two buttons, the first marked as watching a video; a two-button dialog when
                 // the host has no template of its own for it
};

constexpr std::string_view ToString(MessageBoxType type) {
    switch (type) {
        case MessageBoxType::Single: return "Single";
        case MessageBoxType::Double: return "Double";
        case MessageBoxType::Video: return "Video";
    }
    return "Unknown";
}

}  // namespace Lumiq
