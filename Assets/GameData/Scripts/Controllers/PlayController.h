// SPDX-License-Identifier: MIT
#pragma once

// The controller of the play scene. It owns the level in play: it hands the player's moves to
// the level's rules (the board's PlayModel), shows what the rules say happened (through the board,
// the tiles and the tray), plays the sounds and haptics, saves the snapshot, runs the Undo,
// Shuffle and extra-slot items, loads and places levels behind the transition cover and moves
// between levels.
//
// Play state: Waiting while a level is being brought in (no input), Playing, Cleared, Lost. Only
// Playing takes board touches, items and the previous/next level buttons.

#include <cstdint>
#include <memory>
#include <vector>

#include "GameData/Scripts/InGame/ItemType.h"
#include "GameData/Scripts/InGame/PlayModel.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class Board;
class ClearEvent;
class ComboCue;
class ConfettiBurst;
class ItemCount;
class SelectQueueGroup;
class Tile;
class TutorialController;

enum class PlayState : std::uint8_t { Waiting, Playing, Cleared, Lost };

class PlayController : public engine::Component {
public:
    // Seconds from the losing judgement to the tumble, and from the tumble to the popup.
    static constexpr float kGameOverDelay = 0.3f;
    static constexpr float kGameOverScreenDelay = 2.0f;
    // The clear sequence: the clip after 0.2 s, the popup 1.5 s after that.
    static constexpr float kClearSoundDelay = 0.2f;
    static constexpr float kClearScreenDelay = 1.5f;
    // A fresh deal the solver proves lost is dealt again, at most this many deals in all and
    // within this many search states (at most about 50 ms of search on a busy desktop core; counted
    // in states, not time, so that a seeded run deals the same on every machine).
    static constexpr int kMaxDeals = 20;
    static constexpr std::size_t kDealCheckBudget = 60000;
    // Sets that leave within this many seconds of the one before make a streak: the burst grows
    // and the streak badge counts it. It changes only what is shown.
    static constexpr double kStreakWindow = 1.0;

    // The play scene's controller (not persistent).
    static PlayController* Instance();
    static inline engine::Ref<PlayController> instance;

    // Set by the scene builder.
    engine::Ref<TutorialController> Tutorial;
    engine::Ref<engine::GameObject> PlayArea;  // its transform is the parent of the current board
    engine::Ref<engine::Text> CurrentLevel;   // shows the level number
    engine::Ref<SelectQueueGroup> SelectQueue;
    engine::Ref<Lumiq::ClearEvent> ClearElement;
    engine::Ref<ItemCount> UndoCount;
    engine::Ref<ItemCount> ShuffleCount;
    engine::Template BreakEffect;  // builds a TilePieceGroup
    std::vector<std::shared_ptr<const engine::Sprite>> Patterns;
    // The colours each picture of Patterns is made of, main first (for the match bursts).
    std::vector<std::vector<engine::Color>> PatternColors;
    engine::Ref<ComboCue> Combo;            // the streak badge (may be absent)
    engine::Ref<ConfettiBurst> Confetti;    // thrown over the screen when a level is cleared (may be absent)

    Board* CurrentBoard() const;
    SelectQueueGroup* QueueGroup() const;
    PlayState State() const { return state_; }
    // The level was cleared (or none has begun yet).
    bool IsCleared() const { return state_ == PlayState::Cleared || state_ == PlayState::Waiting; }
    // The level was lost (or none has begun yet).
    bool IsGameOver() const { return state_ == PlayState::Lost || state_ == PlayState::Waiting; }
    int ComboCount() const;
    // Sets in a row that left within kStreakWindow of each other, the last one included (0 before
    // the first set of a level).
    int Streak() const { return streak_; }

    // Covers the screen, blocks input and prepares the tray, counters, celebration, tutorial and
    // the two popups.
    void Awake() override;
    // Loads the selected level; coming from the main menu, a level left unfinished when the game
    // was closed goes on from its snapshot.
    void Start() override;
    // The tray's settling tests that have fallen due.
    void Update() override;

    // --- moves and outcomes ---

    // A tile the player took (init false), or placed at once without saving or feedback (init true).
    void AddQueueTile(Tile* tile, bool init);
    // The tray's settling test, now: a match goes to the board, a full tray is judged.
    void UpdateMatchQueues(bool isAfterMatch);
    void DoUndo();
    void DoShuffle();
    // Recharges, run when a rewarded video of that item's name earned its reward.
    void ChargeUndoCount();
    void ChargeShuffleCount();
    void EnableLockedQueue();
    // The level is lost: the tiles tumble 0.3 s later and the game-over screen opens 2 s after that.
    void GameOver();

    // --- loading and navigation ---

    // Deals the level fresh.
    void LoadLevel(int level);
    void ProcessPrevLevel();
    void ProcessNextLevel();
    void ProcessRetryLevel();
    void DoRestart();
    void DoRetryLevel();
    void DoPrevLevel();
    void DoNextLevel();
    void DoNext();
    void DoExit();
    void DoOption();
    void DoShare();

private:
    // Shows what the rules said happened; with init, at once (no flight).
    void Present(const PlayModel::Events& events, bool init = false);
    void UndoQueueTile();
    void ShufflePatterns();
    void GameOverDelay();
    void ShowGameOverScreen();
    // The clear sequence, run on the board's object (it ends with the board) once the last set
    // has collapsed.
    engine::Routine ClearEvent();
    // The offer of the locked slots for a video, once per full tray.
    void OfferSlot();
    // Loads a level behind the cover; with `resumeSaved`, a fitting snapshot of it is put back.
    void OpenLevel(int level, bool resumeSaved);
    void PlaceLevel(Board* board);
    void UpdateCurrentLevel(int level);
    // Puts the snapshot of `level` back on the freshly placed board; false when there is none or
    // it does not fit (the board stays as dealt).
    bool ResumeSavedLevel(int level, Board* board);
    // Deals again while the solver proves the deal lost with the ordinary slots and no items.
    void MakeDealFair(Board& board, int level);
    // Hands the level in play to the snapshot writer.
    void SaveLevel();
    // Covers the screen, then runs the given level choice.
    void FadeInThen(void (PlayController::*process)());
    // The two-button offer of a rewarded video that recharges the item.
    void OpenChargeDialog(ItemType type);
    // Whether a touch may pick a tile up now.
    bool AcceptsTouches() const;

    engine::Ref<Board> currentBoard_;
    PlayState state_ = PlayState::Waiting;
    // The extra-slot offer is on screen, waiting for its answer.
    bool unlockOfferOpen_ = false;
    int streak_ = 0;
    double lastSetAt_ = 0.0;
};

}  // namespace Lumiq
