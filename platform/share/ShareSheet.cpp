// SPDX-License-Identifier: MIT
#include "platform/share/ShareSheet.h"

#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/system/SystemServices.h"
#include "platform/share/ShareToast.h"

namespace platform::share {

// Tries to put the text on the clipboard and shows a toast with the outcome. Empty text, text over
// the limit and a clipboard that refuses all end as NotShared with an empty target; the toast then
// delivers result and target to the callback.
void ShareSheet::Share() {
    if (!engine::World::HasCurrent()) return;
    ShareResult result = ShareResult::NotShared;
    std::string message;
    if (text_.empty()) {
        message = NotSharedText(true);
    } else if (text_.size() > kMaxTextBytes) {
        engine::Log("Share sheet: the text is too long to share (" + std::to_string(text_.size()) + " bytes)");
        message = NotSharedText(false);
    } else if (engine::World::Current().backend().system().SetClipboardText(text_)) {
        result = ShareResult::Shared;
        message = CopiedText(true);
    } else {
        engine::Log("Share sheet: the clipboard did not take the text");
        message = CopiedText(false);
    }
    const std::string target = result == ShareResult::Shared ? kClipboardTarget : "";
    // The callback is copied into the closure, so the sheet may be a temporary that is gone before
    // the answer runs.
    ShareToast::Show(message, [cb = callback_, result, target] {
        if (cb) cb(result, target);
    });
}

}  // namespace platform::share
