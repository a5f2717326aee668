#include "platform/share/ShareSheet.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/system/SystemServices.h"
#include "platform/StandInLook.h"
#include "platform/share/ShareToast.h"

namespace platform::share {

ShareSheet& ShareSheet::SetText(std::string text) {
    text_ = std::move(text);
    return *this;
}

ShareSheet& ShareSheet::SetSubject(std::string subject) {
    subject_ = std::move(subject);
    return *this;
}

ShareSheet& ShareSheet::SetCallback(Callback callback) {
    callback_ = std::move(callback);
    return *this;
}

void ShareSheet::Share() {
    if (!engine::World::HasCurrent()) return;
    ShareResult result = ShareResult::NotShared;
    std::string message;
    if (text_.empty()) {
        message = StandInText("Share_Nothing", "Nothing to share");
    } else if (text_.size() > kMaxTextBytes) {
        engine::Log("Share sheet: the text is too long to share (" + std::to_string(text_.size()) + " bytes)");
        message = StandInText("Share_TooLong", "Too long to share");
    } else if (engine::World::Current().backend().system().SetClipboardText(text_)) {
        result = ShareResult::Shared;
        message = StandInText("Share_Copied", "Copied to the clipboard");
    } else {
        engine::Log("Share sheet: the clipboard did not take the text");
        message = StandInText("Share_CopyFailed", "Could not copy to the clipboard");
    }
    const std::string target = result == ShareResult::Shared ? kClipboardTarget : "";
    ShareToast::Show(message, [cb = callback_, result, target] {
        if (cb) cb(result, target);
    });
}

}  // namespace platform::share
