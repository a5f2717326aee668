// SPDX-License-Identifier: MIT
#pragma once

// A banner ad unit. Its banner view is made at construction, at the unit's position and size
// (adaptive: as wide as the screen, as high as suits that width). A loaded banner is hidden at
// once and stays so until someone shows it; IsReady stays true from its first load until Destroy,
// so the ad component does not ask it to load again.
//
// OnShow and OnHide follow the full-screen content that a tapped banner opens and closes, not
// Show and Hide.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/BannerView.h"

namespace Nobrin::AdMob {

class Banner {
public:
    // Logs "Nobr:: Initialize Banner Ad: <name>".
    Banner(std::string name, const std::string& unitId, platform::ads::AdPosition position, platform::ads::AdSize size,
           bool isAdaptive);
    ~Banner();
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    std::string Name;
    std::string UnitID;  // trimmed
    platform::ads::AdRequest request;
    std::shared_ptr<platform::ads::BannerView> View;

    engine::Event<std::string> OnLoaded;
    engine::Event<std::string, std::string> OnLoadFailed;
    engine::Event<std::string> OnShow;
    engine::Event<std::string> OnHide;
    engine::Event<std::string, std::string, std::int64_t> OnPaidEvent;
    engine::Event<std::string> OnImpressionRecord;
    engine::Event<std::string> OnClicked;

    bool IsReady() const { return isReady_; }

    // Requests an ad on the view with the unit's request.
    void Load();
    // Shows or hides the view, if there is one.
    void Show();
    void Hide();
    // Destroys the view and forgets it; not ready from then on.
    void Destroy();

    // ---- the SDK's callbacks; nobody else calls these ----
    void HandleLoaded();
    void HandleLoadFailed(const platform::ads::AdError& error);
    void HandleOpen();
    void HandleClose();
    void HandlePaidEvent(const platform::ads::AdValue& value);
    void HandleImpressionRecorded();
    void HandleClicked();

private:
    bool isReady_ = false;
};

}  // namespace Nobrin::AdMob
