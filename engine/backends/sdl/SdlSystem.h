// SPDX-License-Identifier: MIT
#pragma once

// The operating system's services through SDL: opening addresses, the clipboard, the preferred
// locales, the platform name and the window's fullscreen state. The clipboard needs SDL's video
// subsystem to be initialized.
//
// It also keeps the size of the ordinary window (neither fullscreen, maximized nor minimized):
// leaving fullscreen gives the window that size back, since not every window system restores it,
// and it is the size remembered for the next run.

#include <string>
#include <vector>

#include "engine/system/SystemServices.h"

struct SDL_Window;

namespace engine {

class SdlSystem final : public ISystemServices {
public:
    // `window` may be null (no window could be opened): then there is no fullscreen to switch.
    // The ordinary window's size starts as the size it was made with (in points).
    explicit SdlSystem(SDL_Window* window = nullptr, int width = 0, int height = 0)
        : window_(window), windowedWidth_(width), windowedHeight_(height) {}

    bool OpenURLUnchecked(const std::string& url) override;
    bool SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() override;
    std::vector<std::string> PreferredLanguages() override;
    std::string DeviceModel() override;
    std::string OperatingSystem() override;
    std::string PlatformName() override;
    bool IsMobilePlatform() override;
    const std::vector<std::string>& OpenedURLs() const override { return none_; }
    bool IsFullscreen() const override;
    bool SetFullscreen(bool fullscreen) override;

    // Takes the window's size as the ordinary window's size, if it is an ordinary window now.
    // Called whenever the window changed size.
    void NoteWindowedSize();
    int windowedWidth() const { return windowedWidth_; }
    int windowedHeight() const { return windowedHeight_; }

private:
    SDL_Window* window_ = nullptr;
    int windowedWidth_ = 0;
    int windowedHeight_ = 0;
    std::vector<std::string> none_;
};

}  // namespace engine
