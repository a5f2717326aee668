// SPDX-License-Identifier: MIT
#pragma once

// The --autoplay bot: plays a number of levels from the selected one through the same input a
// player has (mouse presses on tiles and on the real buttons of the screens and dialogs), then
// quits. It plays as a careful player would: it completes or extends the tray's patterns first,
// looking ahead for an order of takes that clears the board (and otherwise takes the picture with
// the most free copies), uses Undo or Shuffle when the tray is about to fill, watches a rewarded
// video when one is offered and declines an offer that comes back. After a loss it retries.
//
// Styles: `plan` lets every take settle before the next (0.3 s); `thumb` plays by rules of thumb
// only, as a casual player would; `fast` follows the plan at a quick human pace, 50-150 ms between
// taps, any tile the rules say is free, never waiting for an animation. Whatever the style, the
// bot gives up with exit code 1 when the level stalls: the board shows no free tile while tiles
// are left and the tray has room.

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Lumiq {
class Board;
class ButtonBase;
class Tile;
}  // namespace Lumiq

namespace app {

class AutoPlayer : public engine::Component {
public:
    static constexpr int kMaxAttemptsPerLevel = 12;
    // Game seconds the board may show no free tile, with tiles left and room in the tray, before
    // the level counts as stalled.
    static constexpr double kStallSeconds = 2.0;

    AutoPlayer(int levels, AutoplayStyle style) : levelsToPlay_(levels), style_(style) {}

    int levelsCleared() const { return levelsCleared_; }
    // 0 when the bot finished its levels; 1 when it gave up.
    int exitCode() const { return exitCode_; }

    void Update() override;

private:
    // One press now, its release in the next frame, then a pause before the next decision.
    void Press(engine::Vector2 screen, float pauseAfter);
    bool PressButton(const Lumiq::ButtonBase* button, float pauseAfter);
    bool PressNamedButton(const std::string& objectName, float pauseAfter);
    void Finish(int code, const std::string& why);

    bool HandleAd();
    bool HandleDialog();
    bool HandleMainMenu();
    bool HandleResultPopups();
    bool HandlePlay();
    Lumiq::Tile* ChooseTile() const;
    // The next tile of a clearing line found by looking ahead, or none.
    Lumiq::Tile* PlannedTile();
    // The tile a tap at that screen point would take (the topmost tile under it), or nullptr.
    static const Lumiq::Tile* TopTileAt(engine::Vector2 screen);
    // True while a layer of the board is still animating into place.
    static bool BoardMoving(const Lumiq::Board& board);
    // The pause after a tap: the tray settles, or a quick finger's 50-150 ms.
    float TapPause();
    // Gives up when the board shows no free tile while tiles are left and the tray has room.
    bool Stalled(const Lumiq::Board& board);

    int levelsToPlay_;
    AutoplayStyle style_;
    std::mt19937 pace_{0x5EEDu};  // the fast style's gaps between taps, the same on every run
    double noFreeTileSince_ = -1.0;
    int levelsCleared_ = 0;
    int attempts_ = 0;      // on the current level
    int undosThisLevel_ = 0;
    int shufflesThisLevel_ = 0;
    int lastLevel_ = -1;
    int exitCode_ = 0;
    bool finished_ = false;
    std::set<std::string> acceptedOffers_;  // video offers taken on this attempt
    std::optional<engine::Vector2> pendingRelease_;
    double busyUntil_ = 0.0;
    std::vector<int> plan_;  // UniqueIDs still to take, in order
    bool planFailed_ = false;  // the last search found no line: play by rules of thumb until the board changes
    // Frames spent waiting for the chosen tile to be the one under its own centre.
    static constexpr int kMaxAimWaits = 120;
    int aimWaits_ = 0;
};

}  // namespace app
