// SPDX-License-Identifier: MIT
#include "tools/soak/SoakPlayer.h"

#include <algorithm>
#include <utility>

#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/Layer.h"
#include "GameData/Scripts/InGame/MovePlanner.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "platform/ads/AdOverlay.h"
#include "tools/soak/PlayInvariants.h"

namespace soak {

using engine::Vector2;
using engine::World;

namespace {

// Also the normal pause after a tap or a play button, so an unhurried move is over before the next
// one starts.
constexpr float kSettle = 0.6f;      // a take, a match or an undo has finished moving by then
// A quick player's gaps between taps, and how often and how long a quick run is.
constexpr float kFastTapMin = 0.05f;
constexpr float kFastTapMax = 0.15f;
constexpr double kQuickRunChance = 0.12;
constexpr int kQuickRunMin = 3;
constexpr int kQuickRunMax = 9;
constexpr float kQuickTap = 0.08f;   // a second tap on the same tile, as an impatient finger makes
constexpr float kButtonPause = 0.6f; // a screen finishes its animation
constexpr float kBoardPopIn = 1.2f;  // the layers of a new board have popped in
// A careless take only with this many slots to spare: a player wastes room, not the level.
constexpr int kRoomForCarelessTake = 4;
// Items used in a row while no take looks good, before any tile has to do.
constexpr int kItemsWhileStuck = 3;

bool PanelShown(const engine::Ref<engine::RectTransform>& panel) {
    const engine::RectTransform* p = panel.Get();
    return p && p->gameObject()->activeInHierarchy() && p->transform()->localScale().x > 0.99f;
}

// A null controller counts as not playing, so callers may use `play` freely once this returned
// true.
bool IsPlaying(const Lumiq::PlayController* play) { return play && !play->IsCleared() && !play->IsGameOver(); }

}  // namespace

// `levels` counts attempts that end cleared or lost, not different levels. Every random choice
// draws from the one generator seeded here, so adding or reordering a draw changes the rest of a
// run with the same seed.
SoakPlayer::SoakPlayer(int levels, std::uint32_t seed, std::function<void(const SoakTally&)> onLevelEnded)
    : levelsToPlay_(levels), random_(seed), onLevelEnded_(std::move(onLevelEnded)) {}

// ---- input --------------------------------------------------------------------------------

void SoakPlayer::Press(Vector2 screen, float pauseAfter) {
    // Only the move and the button-down are fed here. The position is kept in pendingRelease_ and
    // the next Update feeds the button-up there, so the game sees press and release in separate
    // frames.
    auto& input = World::Current().input();
    input.FeedMouseMove(screen);
    input.FeedMouseButton(true, screen);
    pendingRelease_ = screen;
    lastActionAt_ = World::Current().time();
    busyUntil_ = lastActionAt_ + pauseAfter;
}

// False means that nothing was fed: the element is missing, inactive or not on a canvas. Callers
// use this to fall back to another action or to try again in a later frame.
bool SoakPlayer::PressMiddleOf(const engine::Component* element, float pauseAfter) {
    if (!element || !element->gameObject()->activeInHierarchy()) return false;
    auto* rect = element->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return false;
    Press(canvas->CanvasToScreenPoint(rect->CanvasRect().Center()), pauseAfter);
    return true;
}

// Two screens may hold a button of one name (both result popups have "Retry"), so the search
// stays inside `root`.
bool SoakPlayer::PressButtonNamed(engine::Component* root, const std::string& name, float pauseAfter) {
    if (!root) return false;
    // The first button of that name decides: if it can't be pressed, the search does not go on to
    // another.
    for (const Lumiq::ButtonBase* button : root->gameObject()->GetComponentsInChildren<Lumiq::ButtonBase>())
        if (button->gameObject()->name() == name) return PressMiddleOf(button, pauseAfter);
    return false;
}

void SoakPlayer::TapTile(const Lumiq::Tile* tile, float pauseAfter) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !tile) return;
    // Projected at the moment of the tap, so a tile that is still moving is hit where it is now.
    const Vector2 at = camera->WorldToScreenPoint(tile->transform()->position()).xy();
    Press(at, pauseAfter);
    // Counts the tap, whether or not the game takes the tile. Tapping any tile also gives the
    // stuck player a fresh allowance of items.
    ++tally_.moves;
    itemsWhileStuck_ = 0;
    checkDue_ = true;
    // Now and then the finger lands twice.
    if (Chance(0.08)) {
        // Shortens the wait just set by Press to 0.08 s. The second press carries the full pause,
        // so the normal wait starts after it; it lands on the same screen point even if the tile
        // has moved away.
        busyUntil_ = lastActionAt_ + kQuickTap;
        queuedPresses_.emplace_back(at, pauseAfter);
    }
}

// ---- the frame ----------------------------------------------------------------------------

void SoakPlayer::Update() {
    // One frame does at most one thing: release, wait, replay a queued press, or check and then
    // act on the topmost screen.
    if (finished_) return;
    World& world = World::Current();
    // Runs before any input and in waiting frames too, so outcomes and progress are not missed. It
    // may end the run, hence the second test of finished_.
    Observe();
    if (finished_) return;
    // Comes before the busy test, so the button never stays down through the pause, and no new
    // press starts while one is held.
    if (pendingRelease_) {
        world.input().FeedMouseButton(false, *pendingRelease_);
        pendingRelease_.reset();
        return;
    }
    if (world.time() < busyUntil_) return;
    if (!queuedPresses_.empty()) {
        const auto [at, pause] = queuedPresses_.front();
        queuedPresses_.pop_front();
        Press(at, pause);
        return;
    }
    {
        // The full check is due once per action, after 0.6 s of rest. A quick tap with a 0.1 s
        // pause leaves checkDue_ set, so a run of them gets its full check only after the last tap
        // has settled. The millisecond of slack keeps float rounding from refusing a frame that
        // lands right on the limit.
        const bool settledNow = checkDue_ && world.time() - lastActionAt_ >= kSettle - 1e-3;
        if (settledNow) checkDue_ = false;
        CheckInvariants(settledNow);
    }
    // lastProgressAt_ moves only through Progress, so presses that change nothing do not hold this
    // off. A stall ends the run, since further play could not get past it.
    if (world.time() - lastProgressAt_ > kStallSeconds) {
        Lumiq::MessageController* host = Lumiq::MessageController::Instance();
        Break("nothing happened for " + std::to_string(static_cast<int>(kStallSeconds)) + " s in " +
              world.activeScene() + (host && host->IsOpen() ? " with a dialog open" : ""));
        Finish();
        return;
    }
    // The order is by what lies on top. A handler returns true while its screen is up, even if it
    // pressed nothing, so nothing beneath it is touched.
    if (HandleAd()) return;
    if (HandleDialog()) return;
    if (HandleOptions()) return;
    if (world.activeScene() == "MainScene") {
        HandleMainMenu();
    } else if (world.activeScene() == "PlayScene") {
        // Popups come first; once an attempt is over, HandlePlay does nothing while a popup is
        // still opening.
        if (!HandleResultPopups()) HandlePlay();
    }
}

void SoakPlayer::Progress() { lastProgressAt_ = World::Current().time(); }

// Turns changes since the last frame into progress and attempt events; the game sends no notice of
// its own to the player.
void SoakPlayer::Observe() {
    World& world = World::Current();
    if (world.activeScene() != lastScene_) {
        lastScene_ = world.activeScene();
        Progress();
    }
    Lumiq::MessageController* host = Lumiq::MessageController::Instance();
    const bool dialogOpen = host && host->IsOpen();
    if (dialogOpen != lastDialogOpen_) {
        lastDialogOpen_ = dialogOpen;
        Progress();
    }

    // Outside PlayScene the board reads as null, so going to the menu counts as a board change and
    // closes an open attempt below.
    Lumiq::PlayController* play = world.activeScene() == "PlayScene" ? Lumiq::PlayController::Instance() : nullptr;
    Lumiq::Board* board = play ? play->CurrentBoard() : nullptr;
    if (board != board_.Get()) {
        // Only an attempt without an outcome is still open here. After a win or a loss EndAttempt
        // has already closed it, so the next board does not add a "left".
        if (attemptOpen_) EndAttempt(&SoakTally::left);
        board_ = board;
        boardPending_ = board != nullptr;
        // Planned ids belong to the old board and mean nothing on the new one.
        plan_.clear();
        planFailed_ = false;
        Progress();
    }
    // A board replaces the last one before its level begins (while the last one's outcome still
    // stands): the attempt opens once play begins on it.
    if (boardPending_ && IsPlaying(play)) {
        boardPending_ = false;
        attemptOpen_ = true;
        attemptLevel_ = Lumiq::LevelManager::Instance() ? Lumiq::LevelManager::Instance()->SelectedLevel : 0;
        // Fixed at the start of the attempt: the reference for the check that gone tiles come in
        // threes.
        levelTiles_ = LevelTileCount(attemptLevel_);
        // Counted from the start of play, not from the board's creation; HandlePlay waits out the
        // pop-in from here.
        boardSince_ = world.time();
    }
    if (board) {
        const std::size_t tiles = board->TileList().size();
        const std::size_t inTray = static_cast<std::size_t>(board->Model().UsedCount());
        // Either number will do: a take or an undo changes the tray, a match changes it too. A tap
        // with no effect changes neither and lets the stall clock run on.
        if (tiles != lastTileCount_ || inTray != lastTrayCount_) {
            lastTileCount_ = tiles;
            lastTrayCount_ = inTray;
            Progress();
        }
    }
    if (attemptOpen_ && play) {
        // Exactly one flag must stand. With both or neither the attempt stays open and is looked
        // at again next frame.
        if (play->IsCleared() && !play->IsGameOver()) EndAttempt(&SoakTally::cleared);
        else if (play->IsGameOver() && !play->IsCleared()) EndAttempt(&SoakTally::lost);
    }
}

// The outcome is a pointer to the tally's counter to raise, so callers name the result and the
// bookkeeping stays here. The flag is cleared first, so an attempt is counted once.
void SoakPlayer::EndAttempt(int SoakTally::*outcome) {
    attemptOpen_ = false;
    ++(tally_.*outcome);
    Progress();
    // An abandoned level is counted but not reported, and does not by itself end the run.
    if (outcome == &SoakTally::left) return;
    // Reported before Finish, so the callback also gets the tally of the last level.
    if (onLevelEnded_) onLevelEnded_(tally_);
    if (tally_.played() >= levelsToPlay_) Finish();
}

// Records and goes on: one broken rule does not stop the run. The time is cut to whole seconds, so
// 83.9 reads as 83.
void SoakPlayer::Break(const std::string& what) {
    tally_.breaks.push_back("level " + std::to_string(attemptLevel_) + ", t=" +
                            std::to_string(static_cast<long>(World::Current().time())) + " s: " + what);
}

void SoakPlayer::Finish() {
    if (finished_) return;
    finished_ = true;
    engine::Application::Quit();
}

// Sums the tiles over the layers of the level data: layers of 12, 9 and 6 give 27. Kept per level,
// so a retry does not read the data again; a level without data is kept as 0.
int SoakPlayer::LevelTileCount(int level) {
    if (const auto it = tileCounts_.find(level); it != tileCounts_.end()) return it->second;
    int count = 0;
    if (Lumiq::LevelManager* levels = Lumiq::LevelManager::Instance())
        if (const auto data = levels->GetLevelJSonData(level))
            for (const auto& layer : data->l) count += static_cast<int>(layer.t.size());
    tileCounts_[level] = count;
    return count;
}

// ---- checks -------------------------------------------------------------------------------

void SoakPlayer::CheckInvariants(bool settled) {
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    // Won, lost or between levels: the tiles are celebrating, tumbling or not there yet.
    if (!IsPlaying(play) || !attemptOpen_) {
        // Forgetting the times here keeps a veil seen in one attempt from being aged into the
        // next.
        veiledSince_.clear();
        return;
    }
    Lumiq::Board* board = play->CurrentBoard();
    Lumiq::SelectQueueGroup* tray = play->QueueGroup();
    if (!board || !tray) return;
    // Settled: the last move has finished moving, no test is pending, and the board and the tray
    // stand at full size (a quick run goes on into the next level while it pops in).
    settled = settled && !board->Model().HasPendingJudgement() && !engine::tween::IsTweening(tray->transform());
    for (const auto& layer : board->LayerList)
        if (layer && engine::tween::IsTweening(layer->transform())) settled = false;
    ++tally_.checks;
    for (const std::string& broken : PlayInvariants::Check(*board, *tray, levelTiles_, settled)) Break(broken);
    CheckReveals(*board);
}

// Measures how long each free tile has stayed veiled, which a single look can't judge because a
// veil needs time to lift.
void SoakPlayer::CheckReveals(const Lumiq::Board& board) {
    const double now = World::Current().time();
    // Rebuilt on each call, so a tile that was uncovered, covered again or taken drops out, and
    // its time starts afresh if it comes back.
    std::map<int, double> still;
    for (int id : board.Model().FreeTiles()) {
        const Lumiq::Tile* tile = board.GetTile(id);
        if (!tile || tile->IsActivated) continue;
        const auto seen = veiledSince_.find(id);
        const double since = seen != veiledSince_.end() ? seen->second : now;
        // True only in the frame where the age passes the limit, so a stuck tile isn't reported
        // again and again. With frames of 0.02 s, an age 0.01 s over the limit reports; the next,
        // 0.03 s over, is still 0.01 s over without its frame and stays silent.
        if (now - since > kRevealSeconds && now - since - World::Current().deltaTime() <= kRevealSeconds)
            Break("tile " + std::to_string(id) + " is free but still shown covered " +
                  std::to_string(kRevealSeconds) + " s later");
        still[id] = since;
    }
    veiledSince_ = std::move(still);
}

// ---- screens ------------------------------------------------------------------------------

bool SoakPlayer::HandleAd() {
    auto* overlay = engine::FindObjectOfType<platform::ads::AdOverlay>();
    if (!overlay) return false;
    const double now = World::Current().time();
    // The choice is drawn once per overlay. Drawing it each frame would soon close nearly every
    // video early.
    if (overlay != ad_.Get()) {
        ad_ = overlay;
        watchAd_ = Chance(0.6);
        closeAdAt_ = now + std::uniform_real_distribution<double>(0.3, 10.0)(random_);
    }
    // A finished video is closed in either case; an unfinished one only if the player chose not to
    // watch and its moment, 0.3 to 10 s in, has come.
    const bool close = overlay->finished() || (!watchAd_ && now >= closeAdAt_);
    // Tallied only if the press was made. While the close button is not active this is false, and
    // the next free frame tries again.
    if (close && PressMiddleOf(overlay->closeButton.Get(), kButtonPause))
        ++(overlay->finished() ? tally_.videosWatched : tally_.videosClosedEarly);
    return true;
}

bool SoakPlayer::HandleDialog() {
    Lumiq::MessageController* host = Lumiq::MessageController::Instance();
    if (!host || !host->IsOpen()) return false;
    Lumiq::MessageDialog* dialog = host->CurrentMessage();
    if (!dialog || dialog->IsClosing()) return true;  // wait for it to finish closing
    // A dialog is counted once, however many presses it takes.
    const bool firstLook = dialogSeen_.Get() != dialog;
    dialogSeen_ = dialog;
    const std::string text = dialog->comment ? dialog->comment->text() : std::string();
    // Dialogs are known by their shown text, compared with the localized string of a key, so this
    // works in whichever language is set. Keys with equal texts could not be told apart.
    auto is = [&](const char* key) { return text == platform::Localization::Get(key); };
    if (firstLook && is("Comment_LoadLevelFailed")) {
        // The next-level button on the last level, once every level is cleared, asks for the
        // level after it, which the game answers with this dialog; any other level must load.
        const Lumiq::LevelManager* levels = Lumiq::LevelManager::Instance();
        const int asked = levels ? levels->SelectedLevel : 0;
        // With 50 levels, a request for 51 is the expected refusal, while a failure on 50 or below
        // is a break.
        if (levels && asked > levels->Count())
            ++tally_.pastTheLastLevel;
        else
            Break("level " + std::to_string(asked) + " of the shipped levels could not be loaded");
    }
    // A dialog with one button must be accepted, which also means that button2 is set whenever
    // `accept` is false.
    const bool accept = !dialog->button2 || Chance(0.5);
    if (firstLook) {
        if (is("Comment_UnLockQueue") || is("Comment_Charge")) ++(accept ? tally_.offersAccepted : tally_.offersDeclined);
        if (accept && is("Comment_Restart")) ++tally_.restarts;
        if (accept && is("Comment_LoadPrevLevel")) ++tally_.previousLevel;
        if (accept && is("Comment_LoadNextLevel")) ++tally_.nextLevel;
        if (accept && is("Comment_ExitGame")) ++tally_.menuExits;
    }
    // The answer may change the tray, its slots or the level, so the line found before it can't be
    // relied on.
    plan_.clear();
    planFailed_ = false;
    PressMiddleOf(accept ? dialog->button1.Get() : dialog->button2.Get(), kButtonPause);
    return true;
}

bool SoakPlayer::HandleOptions() {
    Lumiq::OptionController* options = Lumiq::OptionController::Instance();
    if (!options || !options->IsOpen()) return false;
    if (!PanelShown(options->paddingArea)) return true;  // still opening or closing
    const bool inPlay = World::Current().activeScene() == "PlayScene";
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    // One draw, in bands: 45% theme, 15% a toggle, 30% close, 10% exit. Outside play the exit band
    // goes to "Close", making it 40%.
    if (r < 0.45) {
        ++tally_.themeSwitches;
        PressButtonNamed(options, "Dark", kButtonPause);
    } else if (r < 0.6) {
        std::vector<std::string> toggles = {"Music", "Sound", "Haptic"};
        ++tally_.optionSwitches;
        PressButtonNamed(options, Pick(toggles), kButtonPause);
    } else if (r < 0.9 || !inPlay) {
        PressButtonNamed(options, "Close", kButtonPause);
    } else {
        // Not tallied here: HandleDialog counts the exit when the question is accepted.
        PressButtonNamed(options, "Exit", kButtonPause);  // asks first
    }
    return true;
}

void SoakPlayer::HandleMainMenu() {
    engine::GameObject* menu = World::Current().Find("MenuCanvas");
    if (!menu) return;
    auto* canvas = menu->GetComponent<engine::Canvas>();
    if (Chance(0.85)) {
        // The result is ignored: a button that can't be pressed yet is tried again next frame, and
        // the stall limit catches one that never can.
        PressButtonNamed(canvas, "Start", kButtonPause);
    } else {
        PressButtonNamed(canvas, "Options", kButtonPause);
    }
}

bool SoakPlayer::HandleResultPopups() {
    Lumiq::LevelClearController* clear = Lumiq::LevelClearController::Instance();
    if (clear && PanelShown(clear->paddingArea)) {
        // 80% next, 10% retry, 10% exit.
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
        if (r >= 0.9) ++tally_.menuExits;
        PressButtonNamed(clear, r < 0.8 ? "Next" : r < 0.9 ? "Retry" : "Exit", kButtonPause);
        return true;
    }
    Lumiq::GameOverController* over = Lumiq::GameOverController::Instance();
    if (over && PanelShown(over->paddingArea)) {
        const bool retry = Chance(0.85);
        if (!retry) ++tally_.menuExits;
        PressButtonNamed(over, retry ? "Retry" : "Exit", kButtonPause);
        return true;
    }
    return false;
}

void SoakPlayer::HandlePlay() {
    World& world = World::Current();
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    if (!IsPlaying(play)) return;
    Lumiq::Board* board = play->CurrentBoard();
    Lumiq::SelectQueueGroup* tray = play->QueueGroup();
    if (!board || !tray) return;
    // A quick run goes on whatever moves; otherwise the board's pop-in is let finish first.
    if (quickTapsLeft_ == 0 && world.time() - boardSince_ < kBoardPopIn) return;
    const std::vector<Lumiq::Tile*> free = FreeTiles(*board);
    if (free.empty()) return;
    // Drawn only between runs, so a run of 3 to 9 taps is neither extended nor restarted while it
    // lasts.
    if (quickTapsLeft_ == 0 && Chance(kQuickRunChance))
        quickTapsLeft_ = std::uniform_int_distribution<int>(kQuickRunMin, kQuickRunMax)(random_);
    const bool quick = quickTapsLeft_ > 0;
    const float pause = quick ? std::uniform_real_distribution<float>(kFastTapMin, kFastTapMax)(random_) : kSettle;

    engine::GameObject* canvasObject = world.Find("PlayCanvas");
    engine::Component* canvas = canvasObject ? canvasObject->GetComponent<engine::Canvas>() : nullptr;
    // One draw for at most one button. The bounds add up: 4% undo, 3% shuffle, 0.8% options, 0.2%
    // each for the previous and next level, 0.1% restart. The remaining 91.7% goes on to a take.
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
    // For buttons that may change the position: the plan is dropped and a full check falls due.
    // False means the button could not be pressed, and the player then takes a tile in the same
    // frame instead.
    auto other = [&](const char* button) {
        plan_.clear();
        planFailed_ = false;
        checkDue_ = true;
        return PressButtonNamed(canvas, button, kSettle);
    };
    if (quick) {
        // A quick run is taps only.
    } else if (r < 0.04 && !tray->TileList().empty()) {
        // With an empty tray this branch is skipped and its draws fall into the next band, so a
        // shuffle then has 7% instead of 3%.
        ++tally_.undos;
        if (other("Undo")) return;
    } else if (r < 0.07) {
        ++tally_.shuffles;
        if (other("Shuffle")) return;
    } else if (r < 0.078) {
        if (other("Options")) return;
    } else if (r < 0.080) {
        if (other("PrevLevel")) return;
    } else if (r < 0.082) {
        if (other("NextLevel")) return;
    } else if (r < 0.083) {
        if (other("Restart")) return;
    }

    Lumiq::Tile* tile = nullptr;
    // With 7 slots allowed and 2 used, room is 5 and a careless take may happen; with 4 used it is
    // 3 and may not.
    const int room = tray->GetAllowQueueCount() - tray->GetUsedQueueCount();
    if (room >= kRoomForCarelessTake && Chance(0.15)) {
        std::vector<Lumiq::Tile*> anyFree = free;
        tile = Pick(anyFree);
        // The take leaves the planned line, so a new one must be sought from the position it leads
        // to.
        plan_.clear();
        planFailed_ = false;
    } else {
        tile = PlannedTile(*board);
        if (tile) ++tally_.plannedMoves;
        if (!tile) tile = SensibleTile(*board);
    }
    if (!tile && itemsWhileStuck_ < kItemsWhileStuck) {
        // Every take would crowd the tray: an item helps (a few times), or else any tile will do.
        ++itemsWhileStuck_;
        Lumiq::OptionManager* options = Lumiq::OptionManager::Instance();
        if (!tray->TileList().empty() && options && options->UndoCount() > 0) {
            ++tally_.undos;
            if (other("Undo")) return;
        }
        if (options && options->ShuffleCount() > 0) {
            ++tally_.shuffles;
            if (other("Shuffle")) return;
        }
    }
    // The last resort, so a player out of ideas and items still moves and may lose the level,
    // rather than stalling.
    if (!tile) {
        std::vector<Lumiq::Tile*> anyFree = free;
        tile = Pick(anyFree);
    }
    if (quick) {
        // Lowered only with a tap, so frames that return earlier do not use up the run.
        --quickTapsLeft_;
        ++tally_.fastMoves;
    }
    TapTile(tile, pause);
}

// The tiles a tap would take now: those the rules say are free (a quick player does not wait for
// a veil to lift).
std::vector<Lumiq::Tile*> SoakPlayer::FreeTiles(Lumiq::Board& board) const {
    std::vector<Lumiq::Tile*> free;
    // A free id without a scene object is skipped here; reporting it is left to the invariants.
    for (int id : board.Model().FreeTiles())
        if (Lumiq::Tile* t = board.GetTile(id)) free.push_back(t);
    return free;
}

Lumiq::Tile* SoakPlayer::PlannedTile(Lumiq::Board& board) {
    Lumiq::SelectQueueGroup* tray = Lumiq::PlayController::Instance()->QueueGroup();
    // Asks the model anew at each step, as the position may have changed since the line was found.
    auto freeTile = [&](int id) -> Lumiq::Tile* { return board.Model().IsFree(id) ? board.GetTile(id) : nullptr; };
    if (!plan_.empty()) {
        // Steps are handed out one per call. If the next one is no longer free, the whole rest is
        // dropped and a new line is sought at once.
        if (Lumiq::Tile* next = freeTile(plan_.front())) {
            plan_.erase(plan_.begin());
            return next;
        }
        plan_.clear();
    }
    // Remembers a failed search, so it is not repeated for every move. A new board, a dialog, a
    // play button or a careless take clears it; ordinary takes do not.
    if (planFailed_) return nullptr;
    const auto line = Lumiq::MovePlanner::FindClearingLine(board.Model(), tray->GetAllowQueueCount());
    if (!line || line->empty()) {
        planFailed_ = true;
        return nullptr;
    }
    plan_ = *line;
    // The first step is used right away and the rest stays in plan_ for later calls.
    Lumiq::Tile* next = freeTile(plan_.front());
    if (next) plan_.erase(plan_.begin());
    return next;
}

// Without a line: a take that can be completed from the free tiles with the room the tray has
// (the more of its picture the tray holds, the better; higher layers uncover more), else a take
// that only the spare room excuses; none when every take would crowd the tray.
Lumiq::Tile* SoakPlayer::SensibleTile(Lumiq::Board& board) const {
    Lumiq::SelectQueueGroup* tray = Lumiq::PlayController::Instance()->QueueGroup();
    std::map<int, int> inTray;
    for (const auto& ref : tray->TileList())
        if (const Lumiq::Tile* t = ref.Get()) ++inTray[t->PatternIndex];
    const std::vector<Lumiq::Tile*> free = FreeTiles(board);
    std::map<int, int> freeCount;
    // Includes the tile about to be judged, which is why 1 is taken off below.
    for (const Lumiq::Tile* t : free) ++freeCount[t->PatternIndex];
    // Slots left once this take has used one.
    const int roomAfter = tray->GetAllowQueueCount() - tray->GetUsedQueueCount() - 1;
    Lumiq::Tile* best = nullptr;
    int bestScore = 0;
    for (Lumiq::Tile* t : free) {
        const int have = inTray[t->PatternIndex];
        // Three of a picture make a match: with 1 in the tray and this one taken, 1 more is
        // needed. It must be among the other free tiles, and a slot must be there for it.
        const int stillNeeded = 2 - have;  // after this take
        const bool completable = freeCount[t->PatternIndex] - 1 >= stillNeeded && roomAfter >= stillNeeded;
        // Pictures with 2, 1 or 0 in the tray score 700, 600 or 500. A take that can't be
        // completed scores 50, and only if 4 slots stay free after it; otherwise 0 rules it out.
        int score = completable ? 500 + 100 * have : (roomAfter >= 4 ? 50 : 0);
        if (score == 0) continue;
        // The layer decides between takes of one class; it stays a tie-breaker as long as layer
        // indices are below 100.
        score += t->LayerIndex;
        // Strictly greater, so the first of equal tiles wins and the choice does not vary for the
        // same position.
        if (score > bestScore) {
            bestScore = score;
            best = t;
        }
    }
    return best;
}

}  // namespace soak
