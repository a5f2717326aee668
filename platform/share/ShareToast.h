// SPDX-License-Identifier: MIT
#pragma once

// The short message the share sheet leaves in the window: a dark pill at the bottom of the
// screen, on a canvas above everything else, that lets touches through and fades away after
// about two seconds. A new toast replaces the one on screen. It also carries the sheet's answer
// to the caller, at its first frame.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace platform::share {

class ShareToast : public engine::Component {
public:
    // Above the game's canvases and the full-screen ads.
    static constexpr int kSortingOrder = 5500;
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr float kFadeSeconds = 0.3f;

    // Builds a toast showing `message` (replacing any toast on screen); `answer` runs at its
    // first frame.
    static ShareToast* Show(const std::string& message, std::function<void()> answer);
    // The toast on screen, if any.
    static ShareToast* Current();

    engine::Ref<engine::Text> label;
    engine::Ref<engine::CanvasGroup> group;

    const std::string& message() const;

    void Start() override;
    void Update() override;

private:
    std::function<void()> answer_;
    float age_ = 0.0f;
    bool fading_ = false;
};

}  // namespace platform::share
