// SPDX-License-Identifier: MIT
#pragma once

// The soak's player: plays level after level as a careless person would, through the same input
// a person has (mouse presses on tiles, on the real buttons of the screens, the dialogs and the
// video stand-in). Part of the time it takes the move the game's own search (MovePlanner) would
// take, otherwise any free tile; it uses Undo and Shuffle at random, accepts or declines the
// offers of a video at random, watches the video to its end or closes it early, answers every
// dialog at random, switches the theme and the other options, goes to the previous or next level,
// restarts, and leaves for the main menu and comes back.
//
// Now and then it plays a quick run of taps, 50-150 ms apart, as a fast player does, without
// waiting for anything to land.
//
// After every frame it checks the level's rules and what the board shows of them
// (PlayInvariants), the checks of a settled tray once the tray has settled, and that no tile the
// rules free stays veiled; it keeps every break with the level and the game time. It also counts
// a stretch of game time in which nothing at all happens as a break (the game stopped answering).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Lumiq {
class Board;
class MessageDialog;
class Tile;
}  // namespace Lumiq

namespace platform::ads {
class AdOverlay;
}

namespace soak {

struct SoakTally {
    int cleared = 0;
    int lost = 0;
    int left = 0;  // levels left unfinished (previous, next, restart, exit)
    int moves = 0;
    int plannedMoves = 0;
    int fastMoves = 0;  // taps of a quick run
    int checks = 0;
    int undos = 0;
    int shuffles = 0;
    int offersAccepted = 0;
    int offersDeclined = 0;
    int videosWatched = 0;
    int videosClosedEarly = 0;
    int themeSwitches = 0;
    int optionSwitches = 0;
    int previousLevel = 0;
    int nextLevel = 0;
    int restarts = 0;
    int menuExits = 0;
    int pastTheLastLevel = 0;  // the level after the last one asked for (it does not exist)
    std::vector<std::string> breaks;

    int played() const { return cleared + lost; }
};

class SoakPlayer : public engine::Component {
public:
    // Game seconds without anything happening before the game counts as stuck.
    static constexpr double kStallSeconds = 600.0;
    // A tile the rules have freed shows free by then (its cover has long landed in the tray).
    static constexpr double kRevealSeconds = 0.5;

    // Plays until `levels` levels were cleared or lost. `onLevelEnded` runs after each one.
    SoakPlayer(int levels, std::uint32_t seed, std::function<void(const SoakTally&)> onLevelEnded);

    const SoakTally& tally() const { return tally_; }
    bool finished() const { return finished_; }

    void Update() override;

private:
    // Follows the level in play: a new board starts an attempt; cleared, lost or left ends it.
    void Observe();
    void EndAttempt(int SoakTally::*outcome);
    void Break(const std::string& what);
    void Finish();
    void Progress();

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(random_) < p; }
    template <class T>
    T& Pick(std::vector<T>& items) {
        return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random_)];
    }

    // One press now, its release in the next frame, then a pause.
    void Press(engine::Vector2 screen, float pauseAfter);
    // A press in the middle of a UI element (a button of the game, the video's close button).
    bool PressMiddleOf(const engine::Component* element, float pauseAfter);
    bool PressButtonNamed(engine::Component* root, const std::string& name, float pauseAfter);
    void TapTile(const Lumiq::Tile* tile, float pauseAfter);

    bool HandleAd();
    bool HandleDialog();
    bool HandleOptions();
    void HandleMainMenu();
    bool HandleResultPopups();
    void HandlePlay();
    void CheckInvariants(bool settled);
    // No tile stays veiled long after the rules freed it.
    void CheckReveals(const Lumiq::Board& board);

    Lumiq::Tile* PlannedTile(Lumiq::Board& board);
    Lumiq::Tile* SensibleTile(Lumiq::Board& board) const;
    std::vector<Lumiq::Tile*> FreeTiles(Lumiq::Board& board) const;
    int LevelTileCount(int level);

    int levelsToPlay_;
    std::mt19937 random_;
    std::function<void(const SoakTally&)> onLevelEnded_;
    SoakTally tally_;
    bool finished_ = false;

    // Input.
    std::optional<engine::Vector2> pendingRelease_;
    std::deque<std::pair<engine::Vector2, float>> queuedPresses_;
    double busyUntil_ = 0.0;
    double lastActionAt_ = 0.0;
    bool checkDue_ = false;

    // The attempt in play.
    engine::Ref<Lumiq::Board> board_;
    bool boardPending_ = false;  // a new board whose level has not begun yet
    bool attemptOpen_ = false;
    int attemptLevel_ = 0;
    int levelTiles_ = 0;
    double boardSince_ = 0.0;
    std::map<int, int> tileCounts_;
    std::vector<int> plan_;
    bool planFailed_ = false;
    int itemsWhileStuck_ = 0;
    int quickTapsLeft_ = 0;  // taps still to come in the current quick run
    std::map<int, double> veiledSince_;  // tiles free by the rules but shown covered, since when

    // The dialog answered last (one answer per dialog is counted).
    engine::Ref<Lumiq::MessageDialog> dialogSeen_;

    // The video on screen and what to do with it.
    engine::Ref<platform::ads::AdOverlay> ad_;
    bool watchAd_ = true;
    double closeAdAt_ = 0.0;

    // Stall watch: something a person would notice changing.
    std::string lastScene_;
    std::size_t lastTileCount_ = 0;
    std::size_t lastTrayCount_ = 0;
    bool lastDialogOpen_ = false;
    double lastProgressAt_ = 0.0;
};

}  // namespace soak
