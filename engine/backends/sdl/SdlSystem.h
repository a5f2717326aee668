#pragma once

// The operating system's services through SDL: opening addresses, the clipboard, the preferred
// locales and the platform name. The clipboard needs SDL's video subsystem to be initialized.

#include <string>
#include <vector>

#include "engine/system/SystemServices.h"

namespace engine {

class SdlSystem final : public ISystemServices {
public:
    SdlSystem() = default;

    bool OpenURLUnchecked(const std::string& url) override;
    bool SetClipboardText(const std::string& text) override;
    std::string GetClipboardText() override;
    std::vector<std::string> PreferredLanguages() override;
    std::string DeviceModel() override;
    std::string OperatingSystem() override;
    std::string PlatformName() override;
    bool IsMobilePlatform() override;
    const std::vector<std::string>& OpenedURLs() const override { return none_; }

private:
    std::vector<std::string> none_;
};

}  // namespace engine
