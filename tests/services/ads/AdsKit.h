// SPDX-License-Identifier: MIT
#pragma once

// Helpers for the ad tests: the stand-in's settings of the running world, the full-screen ad on
// screen, and taps on its buttons as a player makes them.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdsRuntime.h"
#include "support/TestWorld.h"

namespace ads_test {

inline platform::ads::AdsStandInSettings& StandIn() { return platform::ads::AdsRuntime::Get()->settings(); }

inline platform::ads::AdOverlay* Showing() {
    platform::ads::AdsRuntime* runtime = platform::ads::AdsRuntime::Find();
    return runtime != nullptr ? runtime->Overlay() : nullptr;
}

// A click in the middle of a UI element, through the window as a player makes it.
inline void ClickOn(engine::testing::TestWorld& tw, const engine::Component* element) {
    ASSERT_NE(element, nullptr);
    const auto* rect = element->gameObject()->GetComponent<engine::RectTransform>();
    ASSERT_NE(rect, nullptr);
    const engine::Canvas* canvas = rect->canvas();
    ASSERT_NE(canvas, nullptr);
    tw.Click(canvas->CanvasToScreenPoint(rect->CanvasRect().Center()));
}

inline void CloseAd(engine::testing::TestWorld& tw) {
    platform::ads::AdOverlay* overlay = Showing();
    ASSERT_NE(overlay, nullptr) << "no ad on screen";
    ClickOn(tw, overlay->closeButton.Get());
}

inline std::string CountdownText() {
    platform::ads::AdOverlay* overlay = Showing();
    return overlay && overlay->countdownText ? overlay->countdownText->text() : std::string();
}

}  // namespace ads_test
