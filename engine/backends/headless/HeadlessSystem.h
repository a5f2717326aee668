// SPDX-License-Identifier: MIT
#pragma once

// The operating system of the headless backend: opened addresses are recorded instead of opened,
// the clipboard lives in memory, and the device facts and preferred languages are whatever a test
// sets (a desktop that prefers English unless told otherwise). Fullscreen requests are recorded
// and followed, as a window would follow them.

#include <string>
#include <vector>

#include "engine/system/SystemServices.h"

namespace engine {

class HeadlessSystem final : public ISystemServices {
public:
    HeadlessSystem() = default;

    bool OpenURLUnchecked(const std::string& url) override;
    bool SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() override { return clipboard_; }
    std::vector<std::string> PreferredLanguages() override { return languages_; }
    std::string DeviceModel() override { return deviceModel_; }
    std::string OperatingSystem() override { return operatingSystem_; }
    std::string PlatformName() override { return platformName_; }
    bool IsMobilePlatform() override { return mobile_; }
    const std::vector<std::string>& OpenedURLs() const override { return opened_; }
    bool IsFullscreen() const override { return fullscreen_; }
    bool SetFullscreen(bool fullscreen) override;

    void SetPreferredLanguages(std::vector<std::string> languages) { languages_ = std::move(languages); }
    void SetMobilePlatform(bool mobile) { mobile_ = mobile; }
    void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }
    void SetOperatingSystem(std::string os) { operatingSystem_ = std::move(os); }
    void SetPlatformName(std::string name) { platformName_ = std::move(name); }
    // Makes the next OpenURLUnchecked calls fail, as when no program handles the address.
    void SetOpenURLFails(bool fails) { openFails_ = fails; }
    void ClearOpenedURLs() { opened_.clear(); }
    // Every SetFullscreen request so far, in order.
    const std::vector<bool>& FullscreenRequests() const { return fullscreenRequests_; }

private:
    std::vector<std::string> opened_;
    std::string clipboard_;
    std::vector<std::string> languages_{"en"};
    std::string deviceModel_ = "Headless";
    std::string operatingSystem_ = "Headless";
    std::string platformName_ = "Headless";
    bool mobile_ = false;
    bool openFails_ = false;
    bool fullscreen_ = false;
    std::vector<bool> fullscreenRequests_;
};

}  // namespace engine
