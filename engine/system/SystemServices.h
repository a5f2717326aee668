// SPDX-License-Identifier: MIT
#pragma once

// What the operating system offers the game besides drawing and sound: opening an address,
// the clipboard, device facts, preferred languages, and the window's fullscreen state.

#include <string>
#include <vector>

namespace engine {

class ISystemServices {
public:
    virtual ~ISystemServices() = default;

    // Hands the address to the operating system. The engine's OpenURL checks the scheme first;
    // this is only reached for https, http and mailto.
    virtual bool OpenURLUnchecked(const std::string& url) = 0;
    virtual bool SetClipboardText(const std::string& text) = 0;
    virtual std::string GetClipboardText() = 0;
    // Language codes in order of preference, such as "es" or "pt-BR".
    virtual std::vector<std::string> PreferredLanguages() = 0;
    virtual std::string DeviceModel() = 0;
    virtual std::string OperatingSystem() = 0;
    virtual std::string PlatformName() = 0;   // e.g. "Linux"
    virtual bool IsMobilePlatform() = 0;
    // Addresses opened so far (recorded by the headless backend; empty otherwise).
    virtual const std::vector<std::string>& OpenedURLs() const = 0;

    // Desktop fullscreen (a borderless window over the whole screen at the screen's own
    // resolution) or the ordinary window. Without a window there is nothing to switch: false.
    virtual bool IsFullscreen() const { return false; }
    // True when the window is in the asked state afterwards.
    virtual bool SetFullscreen(bool /*fullscreen*/) { return false; }
};

}  // namespace engine
