// SPDX-License-Identifier: MIT
#pragma once

// A screen of the game service drawn in the window: a canvas above the game (sorting order
// ServicesRuntime::kScreenSortingOrder) with a backdrop that takes every touch, and on a panel a
// title, a list of lines and a close button, in the look the game gives the stand-ins
// (StandInLook) and in the player's language. The leaderboard screen lists each leaderboard with its scores, the
// local player's marked; the achievements screen lists the achievements with their progress.
// Opening a screen replaces the one on display; it stays across scene loads until closed.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace platform::gameservices {

class ServicesScreen : public engine::Component {
public:
    struct Line {
        std::string text;      // left: a heading, a rank and name, an achievement
        std::string value;     // right: a score, a percentage
        bool heading = false;  // a leaderboard's or section's title
        bool highlight = false;  // the local player's own line
    };

    // Lines beyond this are left out (the screen shows no more).
    static constexpr std::size_t kMaxLines = 14;

    static ServicesScreen* Open(const std::string& title, const std::vector<Line>& lines);

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Button> closeButton;
    std::vector<engine::Ref<engine::Text>> lineTexts;   // left parts, in order
    std::vector<engine::Ref<engine::Text>> valueTexts;  // right parts, in order

    const std::string& title() const { return title_; }
    const std::vector<Line>& lines() const { return lines_; }

    // What the close button does.
    void Close();

private:
    std::string title_;
    std::vector<Line> lines_;
};

}  // namespace platform::gameservices
