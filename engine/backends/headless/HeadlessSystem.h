#pragma once

// The operating system of the headless backend: opened addresses are recorded instead of opened,
// the clipboard lives in memory, and the device facts and preferred languages are whatever a test
// sets (a desktop that prefers English unless told otherwise).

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

    void SetPreferredLanguages(std::vector<std::string> languages) { languages_ = std::move(languages); }
    void SetMobilePlatform(bool mobile) { mobile_ = mobile; }
    void SetDeviceModel(std::string model) { deviceModel_ = std::move(model); }
    void SetOperatingSystem(std::string os) { operatingSystem_ = std::move(os); }
    void SetPlatformName(std::string name) { platformName_ = std::move(name); }
    // Makes the next OpenURLUnchecked calls fail, as when no program handles the address.
    void SetOpenURLFails(bool fails) { openFails_ = fails; }
    void ClearOpenedURLs() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
    std::string clipboard_;
    std::vector<std::string> languages_{"en"};
    std::string deviceModel_ = "Headless";
    std::string operatingSystem_ = "Headless";
    std::string platformName_ = "Headless";
    bool mobile_ = false;
    bool openFails_ = false;
};

}  // namespace engine
