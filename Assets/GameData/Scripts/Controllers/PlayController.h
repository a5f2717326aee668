#pragma once

// The controller of the play scene. It owns the level in play: it feeds taken tiles to the tray,
// hands matches to the board, counts combos, decides between going on, level cleared and game
// over, runs the Undo, Shuffle and extra-slot items, loads and places levels behind the
// transition cover and moves between levels.
//
// Play state (IsCleared, IsGameOver): both true while waiting for a level to appear, both false
// while playing, cleared = (true, false), lost = (false, true). Only the playing state takes
// board touches, items and the previous/next level buttons.

#include <memory>
#include <optional>
#include <vector>

#include "GameData/Scripts/InGame/ItemType.h"
#include "GameData/Scripts/InGame/ShufflePattern.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace Lumiq {

class Board;
class ClearEvent;
class ItemCount;
class SelectQueueGroup;
class Tile;
class TutorialController;

class PlayController : public engine::Component {
public:
    // Seconds from the losing judgement to the tumble, and from the tumble to the popup.
    static constexpr float kGameOverDelay = 0.3f;
    static constexpr float kGameOverScreenDelay = 2.0f;
    // The clear sequence: the clip after 0.2 s, the popup 1.5 s after that.
    static constexpr float kClearSoundDelay = 0.2f;
    static constexpr float kClearScreenDelay = 1.5f;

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

    // Created when the scene starts.
    std::optional<ShufflePattern> ShuffleTiles;

    Board* CurrentBoard() const;
    SelectQueueGroup* QueueGroup() const;
    bool IsCleared() const { return isCleared_; }
    bool IsGameOver() const { return isGameOver_; }
    int ComboCount() const { return comboCount_; }

    // Covers the screen, blocks input and prepares the tray, counters, celebration, tutorial and
    // the two popups.
    void Awake() override;
    // Creates the shuffle tally and loads the selected level; coming from the main menu, a level
    // left unfinished when the game was closed goes on from its snapshot.
    void Start() override;

    // --- moves and outcomes ---

    // A tile the player took (init false), or placed at once without saving or feedback (init true).
    void AddQueueTile(Tile* tile, bool init);
    // The tray's settling test: hand a match to the board, or judge a full tray.
    void UpdateMatchQueues(bool isAfterMatch);
    void UndoQueueTile();
    void DoUndo();
    void DoShuffle();
    void ShufflePatterns();
    // Recharges, run when a rewarded video of that item's name earned its reward.
    void ChargeUndoCount();
    void ChargeShuffleCount();
    void EnableLockedQueue();
    void GameOver();
    void GameOverDelay();
    void ShowGameOverScreen();
    // The clear sequence; the board runs it on its own object once its last tile is gone.
    engine::Routine ClearEvent();

    // --- loading and navigation ---

    // Deals the level fresh.
    void LoadLevel(int level);
    void PlaceLevel(Board* board);
    void UpdateCurrentLevel(int level);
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

    engine::Ref<Board> currentBoard;

private:
    // Loads a level behind the cover; with `resumeSaved`, a fitting snapshot of it is put back.
    void OpenLevel(int level, bool resumeSaved);
    // Puts the snapshot of `level` back on the freshly placed board; false when there is none or
    // it does not fit (the board stays as dealt).
    bool ResumeSavedLevel(int level, Board* board);
    // Saves the level in play through the save manager.
    void SaveLevel();
    // Covers the screen, then runs the given level choice.
    void FadeInThen(void (PlayController::*process)());
    // The two-button offer of a rewarded video that recharges the item.
    void OpenChargeDialog(ItemType type);

    bool isCleared_ = true;
    bool isGameOver_ = true;
    int comboCount_ = 0;
    // The extra-slot offer is on screen, waiting for its answer.
    bool unlockOfferOpen_ = false;
};

}  // namespace Lumiq
