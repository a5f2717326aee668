// SPDX-License-Identifier: MIT
#include "platform/StandInLook.h"
#include "platform/share/ShareSheet.h"

namespace platform::share {

// Chooses the toast's words for each share outcome, handing StandInText a key with the English
// wording.
std::string ShareSheet::CopiedText(bool copied) {
    return copied ? StandInText("Share_Copied", "Copied to the clipboard")
                  : StandInText("Share_CopyFailed", "Could not copy to the clipboard");
}

// False for `empty` means the text exceeded the byte limit.
std::string ShareSheet::NotSharedText(bool empty) {
    return empty ? StandInText("Share_Nothing", "Nothing to share") : StandInText("Share_TooLong", "Too long to share");
}

}  // namespace platform::share
