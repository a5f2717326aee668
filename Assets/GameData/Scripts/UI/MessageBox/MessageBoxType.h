#pragma once

// The two kinds of message dialog: one button (an acknowledgement) or two (a confirmation).

#include <string_view>

namespace Lumiq {

enum class MessageBoxType {
    Single = 0,  // one button
    Double = 1,  // two buttons
};

constexpr std::string_view ToString(MessageBoxType type) {
    switch (type) {
        case MessageBoxType::Single: return "Single";
        case MessageBoxType::Double: return "Double";
    }
    return "Unknown";
}

}  // namespace Lumiq
