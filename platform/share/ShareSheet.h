// SPDX-License-Identifier: MIT
#pragma once

// The device's share sheet, as the desktop offers it: the text goes to the clipboard and a short
// toast in the window says so. Like the phone's sheet, the result comes back later, on the main
// thread (at the next frame), never inside Share itself.
//
//   platform::share::ShareSheet().SetText(text).SetCallback([](ShareResult r, const std::string& target) {
//       ...
//   }).Share();
//
// The chosen target is "Clipboard". A subject has nowhere to go on the clipboard and is left out.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "platform/share/ShareResult.h"

namespace platform::share {

class ShareSheet {
public:
    using Callback = std::function<void(ShareResult result, const std::string& target)>;

    // The name of the only target this sheet offers.
    static constexpr const char* kClipboardTarget = "Clipboard";
    // Longest text the sheet accepts; a longer one is not shared (NotShared).
    static constexpr std::size_t kMaxTextBytes = 64u << 10;

    ShareSheet& SetText(std::string text) {
        text_ = std::move(text);
        return *this;
    }
    ShareSheet& SetSubject(std::string subject) {
        subject_ = std::move(subject);
        return *this;
    }
    ShareSheet& SetCallback(Callback callback) {
        callback_ = std::move(callback);
        return *this;
    }

    const std::string& text() const { return text_; }
    const std::string& subject() const { return subject_; }

    // Opens the sheet. Without a running world nothing happens (and the callback never runs).
    // An empty text is NotShared, as a sheet with nothing to share would be dismissed. (Each
    // backend has its own: ShareSheet.cpp on the desktop, platform/web/ShareSheetWeb.cpp.)
    void Share();

    // The toast's words, in the player's language: "Copied to the clipboard", "Could not copy to
    // the clipboard", "Nothing to share", "Too long to share".
    static std::string CopiedText(bool copied);
    static std::string NotSharedText(bool empty);

private:
    std::string text_;
    std::string subject_;
    Callback callback_;
};

}  // namespace platform::share
