// SPDX-License-Identifier: MIT
#pragma once

// What the browser offers the game besides drawing and sound: links open in a new tab (mail
// addresses in the mail program), the clipboard through the page (the browser copies later, so a
// copy that the browser refuses is logged then), the player's languages, and what kind of device
// the page runs on. A page is never fullscreen by the game's asking: the installed app is.

#include <string>
#include <vector>

#include "engine/system/SystemServices.h"

namespace engine {

class WebSystem final : public ISystemServices {
public:
    WebSystem();

    bool OpenURLUnchecked(const std::string& url) override;
    bool SetClipboardText(const std::string& text) override;
    // The browser reads the clipboard only after asking the player: this is what the game copied.
    std::string GetClipboardText() override { return clipboard_; }
    std::vector<std::string> PreferredLanguages() override;
    std::string DeviceModel() override { return model_; }
    std::string OperatingSystem() override { return os_; }
    std::string PlatformName() override { return "Web"; }
    bool IsMobilePlatform() override { return mobile_; }
    const std::vector<std::string>& OpenedURLs() const override { return none_; }

private:
    std::string clipboard_;
    std::string model_;
    std::string os_;
    bool mobile_ = false;
    std::vector<std::string> none_;
};

}  // namespace engine
