// SPDX-License-Identifier: MIT
#pragma once

// The strip a banner view draws: its own canvas (sorting order 4000, kept across scene loads)
// with a panel of the banner's size at the banner's position, labelled "Banner ad" ("Test ad" on
// a test device). A tap on it reports a click to the view.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform::ads {

class BannerView;

class BannerPanel : public engine::Component {
public:
    static BannerPanel* Create(const std::shared_ptr<BannerView>& view, bool testAd);

    engine::Ref<engine::RectTransform> strip;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Button> button;

    // Canvas units per density-independent pixel (the 1080-wide canvas spans 360 of them).
    static constexpr float kUnitsPerDp = 3.0f;

private:
    std::weak_ptr<BannerView> view_;
};

}  // namespace platform::ads
