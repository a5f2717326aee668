// SPDX-License-Identifier: MIT
#include "engine/backends/headless/HeadlessSystem.h"

namespace engine {

bool HeadlessSystem::OpenURLUnchecked(const std::string& url) {
    // A failed open leaves no record, so OpenedURLs lists successes only.
    if (openFails_) return false;
    opened_.push_back(url);
    return true;
}

bool HeadlessSystem::SetClipboardText(const std::string& text) {
    clipboard_ = text;
    return true;
}

bool HeadlessSystem::SetFullscreen(bool fullscreen) {
    // Recorded even when the state stays the same: true twice gives two entries.
    fullscreenRequests_.push_back(fullscreen);
    fullscreen_ = fullscreen;
    return true;
}

}  // namespace engine
