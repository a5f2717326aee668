// SPDX-License-Identifier: MIT
#pragma once

// A full-screen ad on screen: a canvas above everything else (sorting order 5000, kept across
// scene loads) with a backdrop that takes every touch, the ad's title, the video's place on a
// panel with a countdown of its length and a bar that fills as it plays, and a close button. It
// wears the look the game gives the stand-ins (StandInLook) and speaks the player's language. The
// countdown runs on game time; when it ends a rewarded ad grants its reward and the countdown
// says so. Closing, early or late, dismisses the ad. Tapping the picture area reports a click.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform::ads {

class FullScreenAd;

class AdOverlay : public engine::Component {
public:
    // Builds the overlay object tree for `ad` and returns its component. `title` is the English
    // title of the ad's format; the player's language replaces it where the phrase exists.
    static AdOverlay* Create(const std::shared_ptr<FullScreenAd>& ad, const std::string& title, bool rewarded,
                             float seconds, bool testAd);

    const std::shared_ptr<FullScreenAd>& ad() const { return ad_; }
    bool rewarded() const { return rewarded_; }
    // Seconds of video left (0 once the countdown has ended).
    float remaining() const { return remaining_; }
    bool finished() const { return finished_; }

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Button> adArea;
    engine::Ref<engine::RectTransform> progress;  // the part of the bar played so far

    // What pressing the close button does.
    void Close();

    void Update() override;

private:
    void ShowRemaining();

    std::shared_ptr<FullScreenAd> ad_;
    // The countdown's phrases, in the player's language: while it runs ("[0]" the seconds left)
    // and once it has ended.
    std::string runningText_;
    std::string endedText_;
    bool rewarded_ = false;
    float length_ = 0.0f;
    float remaining_ = 0.0f;
    bool finished_ = false;
    bool closed_ = false;
};

}  // namespace platform::ads
