#include "GameData/Scripts/Controllers/PlayController.h"

#include <string>
#include <utility>

#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/TutorialController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/ClearEvent.h"
#include "GameData/Scripts/InGame/ItemCount.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/AdManager.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/HapticManager.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "GameData/Scripts/Managers/TransitionManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "platform/Localization.h"

namespace Lumiq {

namespace {

void PlayAudio(AudioSourceClip clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(clip);
}

void PlayHaptic(HapticType type) {
    if (HapticManager* haptics = HapticManager::Instance()) haptics->PlayHaptic(type);
}

void ResetSaveData() {
    if (SaveProcessManager* saves = SaveProcessManager::Instance()) saves->ResetSaveData();
}

int SelectedLevel() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->SelectedLevel : 0;
}

int SavedLevel() {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->SavedLevel() : 0;
}

// Opens a dialog of phrase `key`. Without a dialog host there is nobody to answer, so nothing
// happens.
void ShowMessage(MessageBoxType type, std::string_view key, std::function<void()> accept = {},
                 std::function<void()> decline = {}) {
    if (MessageController* messages = MessageController::Instance())
        messages->ShowMessage(type, platform::Localization::Get(key), std::move(accept), std::move(decline));
    else
        engine::Log("No dialog host for " + std::string(key));
}

// Asks the ad facade for the rewarded video that recharges `item`; it shows the video or tells
// the player that none is ready.
void ShowRewardAd(ItemType item) {
    if (AdManager* ads = AdManager::Instance())
        ads->ShowRewardAd(std::string(ToString(item)));
    else
        engine::Log("No ad facade for " + std::string(ToString(item)));
}

// Covers the screen, then runs `then`; at once when the scene has no transition cover.
void CoverScreen(std::function<void()> then) {
    if (TransitionManager* transition = TransitionManager::Instance())
        transition->Show(false, std::move(then));
    else if (then)
        then();
}

}  // namespace

PlayController* PlayController::Instance() { return FindInstance(instance); }

Board* PlayController::CurrentBoard() const { return currentBoard.Get(); }

SelectQueueGroup* PlayController::QueueGroup() const { return SelectQueue.Get(); }

// ---- creation and start -------------------------------------------------------------------

void PlayController::Awake() {
    if (TransitionManager* transition = TransitionManager::Instance()) transition->Show(true);
    isCleared_ = true;
    isGameOver_ = true;

    if (ClearElement) ClearElement->Init();
    if (SelectQueue) SelectQueue->Init();
    if (OptionManager* options = OptionManager::Instance()) {
        if (UndoCount) UndoCount->Init(options->UndoCount());
        if (ShuffleCount) ShuffleCount->Init(options->ShuffleCount());
    }
    if (Tutorial) Tutorial->Init();
    if (GameOverController* gameOver = GameOverController::Instance()) gameOver->Initialize();
    if (LevelClearController* levelClear = LevelClearController::Instance()) levelClear->Initialize();
}

void PlayController::Start() {
    ShuffleTiles.emplace();
    // The scene opens from the main menu. Every later change of level inside it deals afresh.
    OpenLevel(SelectedLevel(), true);
}

// ---- moves --------------------------------------------------------------------------------

void PlayController::SaveLevel() {
    if (SaveProcessManager* saves = SaveProcessManager::Instance()) saves->Save(CurrentBoard(), QueueGroup());
}

void PlayController::AddQueueTile(Tile* tile, bool init) {
    SelectQueueGroup* tray = QueueGroup();
    if (!tray || !tile) return;
    if (init) {
        tray->AddQueue(tile, true);
        return;
    }
    // An admitted tile is tested by the tray itself once it has settled; a refused one means the
    // tray is full, which is judged right away.
    if (!tray->AddQueue(tile, false)) UpdateMatchQueues(false);
    // A refused tile can lose the level on the spot, and a lost level keeps no snapshot.
    if (!IsGameOver()) SaveLevel();
    PlayHaptic(HapticType::MATCH);
}

void PlayController::UpdateMatchQueues(bool isAfterMatch) {
    SelectQueueGroup* tray = QueueGroup();
    if (!tray) return;
    // A test still pending from the last moves of a level that has already been won or lost
    // must not end it a second time or offer the extra slot again.
    if (IsCleared() || IsGameOver()) return;

    const std::vector<engine::Ref<Tile>> matched = tray->UpdateMatch();
    if (!matched.empty()) {
        if (Board* board = CurrentBoard()) board->ProcessMatchTiles(matched);
        SaveLevel();
        ++comboCount_;
        PlayAudio(comboCount_ >= 2 ? AudioSourceClip::Combo : AudioSourceClip::Match);
        PlayHaptic(HapticType::UIPOPUP);
        return;
    }

    if (tray->GetUsedQueueCount() >= tray->GetAllowQueueCount()) {
        if (tray->IsExistLockedQueue()) {
            MessageController* messages = MessageController::Instance();
            // The offer already on screen is still waiting for its answer: a second test of the
            // same full tray does not stack another one.
            if (!(unlockOfferOpen_ && messages && messages->IsOpen())) {
                unlockOfferOpen_ = true;
                engine::Ref<PlayController> self(this);
                // Accepting asks for the video that earns the slot; its reward comes back through
                // EnableLockedQueue. Without a reward the full tray stays in play, and the next
                // refused tile offers the slot again. Declining loses the level.
                ShowMessage(
                    MessageBoxType::Double, "Comment_UnLockQueue",
                    [self] {
                        if (PlayController* play = self.Get()) play->unlockOfferOpen_ = false;
                        ShowRewardAd(ItemType::Slot);
                    },
                    [self] {
                        PlayController* play = self.Get();
                        if (!play) return;
                        play->unlockOfferOpen_ = false;
                        if (!play->IsCleared() && !play->IsGameOver()) play->GameOver();
                    });
                PlayAudio(AudioSourceClip::Warn);
            }
        } else {
            GameOver();
        }
    }

    if (!isAfterMatch) comboCount_ = 0;
}

void PlayController::UndoQueueTile() {
    SelectQueueGroup* tray = QueueGroup();
    if (!tray || !tray->UndoQueue()) return;
    if (SelectedLevel() == 1) return;  // the first level never uses up an Undo
    if (OptionManager* options = OptionManager::Instance()) {
        const int left = options->UndoCount() - 1;
        options->SetUndoCount(left);
        if (UndoCount) UndoCount->UpdateCount(left);
    }
}

void PlayController::OpenChargeDialog(ItemType type) {
    // Accepting asks for the rewarded video of the item; its reward comes back through
    // ChargeUndoCount or ChargeShuffleCount. Declining changes nothing.
    ShowMessage(MessageBoxType::Double, "Comment_Charge", [type] { ShowRewardAd(type); });
}

void PlayController::DoUndo() {
    if (IsCleared() || IsGameOver()) return;
    OptionManager* options = OptionManager::Instance();
    if (options && options->UndoCount() > 0) {
        UndoQueueTile();
        PlayAudio(AudioSourceClip::Item);
        SaveLevel();
    } else {
        OpenChargeDialog(ItemType::Undo);
    }
}

void PlayController::DoShuffle() {
    if (IsCleared() || IsGameOver()) return;
    OptionManager* options = OptionManager::Instance();
    if (!options || options->ShuffleCount() <= 0) {
        OpenChargeDialog(ItemType::Shuffle);
        return;
    }
    ShufflePatterns();
    if (SelectedLevel() != 1) {
        const int left = options->ShuffleCount() - 1;
        options->SetShuffleCount(left);
        if (ShuffleCount) ShuffleCount->UpdateCount(left);
    }
    PlayAudio(AudioSourceClip::Item);
    SaveLevel();
}

void PlayController::ShufflePatterns() {
    Board* board = CurrentBoard();
    if (!board) return;
    if (!ShuffleTiles) ShuffleTiles.emplace();
    ShuffleTiles->Reset();
    ShuffleTiles->UpdatePatternList(board->TileList());
    if (SelectQueueGroup* tray = QueueGroup()) ShuffleTiles->DecreaseSelectGroupTiles(tray->TileList);
    Nobrin::ListArray::ArrayControl::Shuffle(board->TileList());
    ShuffleTiles->ApplyShuffle(board->TileList());
}

// ---- recharges ----------------------------------------------------------------------------

void PlayController::ChargeUndoCount() {
    if (OptionManager* options = OptionManager::Instance()) {
        const int count = options->UndoCount() + options->DefaultUndoCount;
        options->SetUndoCount(count);
        if (UndoCount) UndoCount->UpdateCount(count);
    }
    PlayAudio(AudioSourceClip::Refill);
    PlayHaptic(HapticType::UIPOPUP);
}

void PlayController::ChargeShuffleCount() {
    if (OptionManager* options = OptionManager::Instance()) {
        const int count = options->ShuffleCount() + options->DefaultShuffleCount;
        options->SetShuffleCount(count);
        if (ShuffleCount) ShuffleCount->UpdateCount(count);
    }
    PlayAudio(AudioSourceClip::Refill);
    PlayHaptic(HapticType::UIPOPUP);
}

void PlayController::EnableLockedQueue() {
    if (SelectQueueGroup* tray = QueueGroup()) tray->UnLockQueue();
    SaveLevel();
    PlayAudio(AudioSourceClip::Refill);
    PlayHaptic(HapticType::UIPOPUP);
}

// ---- outcomes -----------------------------------------------------------------------------

void PlayController::GameOver() {
    engine::Log("GameOver!");
    isCleared_ = false;
    isGameOver_ = true;
    Invoke(&PlayController::GameOverDelay, kGameOverDelay);
    if (Tutorial) Tutorial->HideTutorial(true);
    ResetSaveData();
    PlayAudio(AudioSourceClip::GameOver);
}

void PlayController::GameOverDelay() {
    if (Board* board = CurrentBoard()) board->GameOverEvent();
    Invoke(&PlayController::ShowGameOverScreen, kGameOverScreenDelay);
    PlayHaptic(HapticType::CLEAR);
}

void PlayController::ShowGameOverScreen() {
    if (GameOverController* gameOver = GameOverController::Instance()) gameOver->Show();
}

engine::Routine PlayController::ClearEvent() {
    // The board runs this on its own object; the controller may be gone by a later step.
    engine::Ref<PlayController> self(this);
    isCleared_ = true;
    isGameOver_ = false;
    const int level = SelectedLevel();
    engine::Log("Level cleared: " + std::to_string(level));
    if (LevelManager* levels = LevelManager::Instance()) levels->SetSavedLevel(level);
    if (ClearElement) ClearElement->Show();
    if (Tutorial) Tutorial->HideTutorial(true);
    ResetSaveData();
    PlayHaptic(HapticType::CLEAR);
    if (AudioManager* audio = AudioManager::Instance()) audio->TinyMusicVolume();
    co_await engine::WaitForSeconds{kClearSoundDelay};
    if (!self) co_return;
    PlayAudio(AudioSourceClip::Clear);
    co_await engine::WaitForSeconds{kClearScreenDelay};
    if (!self) co_return;
    if (LevelClearController* levelClear = LevelClearController::Instance()) levelClear->Show();
}

// ---- loading ------------------------------------------------------------------------------

void PlayController::LoadLevel(int level) { OpenLevel(level, false); }

void PlayController::OpenLevel(int level, bool resumeSaved) {
    // The game-over steps still pending from the level being replaced belong to it alone.
    CancelInvoke();
    unlockOfferOpen_ = false;
    if (SelectQueueGroup* tray = QueueGroup()) tray->Hide(true);
    comboCount_ = 0;
    if (Tutorial) Tutorial->HideTutorial(true);

    UpdateCurrentLevel(level);
    if (SelectQueueGroup* tray = QueueGroup()) tray->ClearQueue();

    LevelManager* levels = LevelManager::Instance();
    Board* board = levels ? levels->GetBoardFromJSon(level) : nullptr;
    if (!board) {
        // Both answers leave for the main menu; accepting sends the feedback mail first.
        engine::Ref<PlayController> self(this);
        ShowMessage(
            MessageBoxType::Double, "Comment_LoadLevelFailed",
            [self] {
                if (OptionController* options = OptionController::Instance()) options->DoFeedback();
                if (PlayController* play = self.Get()) play->DoExit();
            },
            [self] {
                if (PlayController* play = self.Get()) play->DoExit();
            });
        return;
    }

    UpdateCurrentLevel(level);
    PlaceLevel(board);
    const bool resumed = resumeSaved && CurrentBoard() == board && ResumeSavedLevel(level, board);

    engine::Ref<PlayController> self(this);
    auto begin = [self, level, resumed] {
        PlayController* play = self.Get();
        if (!play) return;
        if (SelectQueueGroup* tray = play->QueueGroup()) tray->Show();
        // A resumed board already stands as it was left.
        if (Board* current = play->CurrentBoard(); current && !resumed) current->Show(false);
        play->isCleared_ = false;
        play->isGameOver_ = false;
        PlayHaptic(HapticType::CLEAR);
        if (resumed) {
            // The game may have closed between a take and the tray's settling test: three alike
            // match now and a full tray is judged now, as they would have been then.
            play->UpdateMatchQueues(false);
        } else if (level == 1 && play->Tutorial) {
            // The tutorial opens a level 1 that starts; a resumed one is already under way.
            play->Tutorial->ShowTutorial();
        }
    };
    if (TransitionManager* transition = TransitionManager::Instance())
        transition->Hide(false, std::move(begin));
    else
        begin();
}

bool PlayController::ResumeSavedLevel(int level, Board* board) {
    SaveProcessManager* saves = SaveProcessManager::Instance();
    SelectQueueGroup* tray = QueueGroup();
    if (!saves || !tray || !board) return false;
    const std::optional<SaveInfo> saved = saves->ResumableSaveData(level, *board, *tray, Patterns.size());
    if (!saved) return false;

    // The saved tray tiles go to their slots at once and stay children of their layers, so the
    // board and the tray stand at full size from here on instead of popping in after the cover.
    board->Show(true);
    engine::tween::Kill(tray->transform());
    tray->transform()->SetLocalScale(engine::Vector3::One());
    SaveProcessManager::ApplySaveData(*saved, board, tray);

    const std::size_t inTray = tray->TileList.size();
    engine::Log("Resumed level " + std::to_string(level) + ": " + std::to_string(board->TileList().size() - inTray) +
                " tiles on the board, " + std::to_string(inTray) + " in the tray");
    return true;
}

void PlayController::PlaceLevel(Board* board) {
    if (Board* old = CurrentBoard()) engine::Destroy(old->gameObject());
    currentBoard.Reset();
    if (!board) return;
    if (!PlayArea) {
        // Left where it was built, it would lie outside the play screen and answer taps
        // nobody handles.
        engine::Log("PlayController: no PlayArea set, the level cannot be placed");
        engine::Destroy(board->gameObject());
        return;
    }
    currentBoard = board;
    board->transform()->SetParent(PlayArea->transform(), false);
}

void PlayController::UpdateCurrentLevel(int level) {
    if (LevelManager* levels = LevelManager::Instance()) levels->SelectedLevel = level;
    if (CurrentLevel) CurrentLevel->SetText(std::to_string(level));
}

void PlayController::ProcessRetryLevel() { LoadLevel(SelectedLevel()); }

void PlayController::ProcessPrevLevel() {
    const int previous = SelectedLevel() - 1;
    // Before the first level comes the level after the highest cleared one, within the list
    // (the stored value may be whatever a damaged preferences file held).
    const LevelManager* levels = LevelManager::Instance();
    LoadLevel(previous > 0 ? previous : (levels ? levels->NextOpenLevel() : 1));
}

void PlayController::ProcessNextLevel() {
    LoadLevel(SelectedLevel() > SavedLevel() ? 1 : SelectedLevel() + 1);
}

// ---- navigation ---------------------------------------------------------------------------

void PlayController::FadeInThen(void (PlayController::*process)()) {
    engine::Ref<PlayController> self(this);
    CoverScreen([self, process] {
        if (PlayController* play = self.Get()) (play->*process)();
    });
}

void PlayController::DoRestart() {
    engine::Ref<PlayController> self(this);
    ShowMessage(
        MessageBoxType::Double, "Comment_Restart",
        [self] {
            PlayController* play = self.Get();
            if (!play) return;
            ResetSaveData();
            play->DoRetryLevel();
        });
}

void PlayController::DoRetryLevel() { FadeInThen(&PlayController::ProcessRetryLevel); }

void PlayController::DoPrevLevel() {
    if (IsCleared() || IsGameOver()) return;
    if (SelectedLevel() <= 1) {
        ShowMessage(MessageBoxType::Single, "Comment_IsFirstLevel");
        return;
    }
    engine::Ref<PlayController> self(this);
    ShowMessage(
        MessageBoxType::Double, "Comment_LoadPrevLevel",
        [self] {
            if (PlayController* play = self.Get()) play->FadeInThen(&PlayController::ProcessPrevLevel);
        });
}

void PlayController::DoNextLevel() {
    if (IsCleared() || IsGameOver()) return;
    if (SelectedLevel() > SavedLevel()) {
        ShowMessage(MessageBoxType::Single, "Comment_NotAllowNextLevel");
        return;
    }
    engine::Ref<PlayController> self(this);
    ShowMessage(
        MessageBoxType::Double, "Comment_LoadNextLevel",
        [self] {
            if (PlayController* play = self.Get()) play->FadeInThen(&PlayController::ProcessNextLevel);
        });
}

void PlayController::DoNext() {
    LevelManager* levels = LevelManager::Instance();
    if (levels && levels->SelectedLevel == levels->Count()) {
        engine::Ref<PlayController> self(this);
        ShowMessage(MessageBoxType::Single, "Comment_AllLevelClear", [self] {
            if (PlayController* play = self.Get()) play->DoExit();
        });
        return;
    }
    FadeInThen(&PlayController::ProcessNextLevel);
}

void PlayController::DoExit() {
    CoverScreen([] {
        ResetSaveData();
        engine::World::Current().LoadScene("MainScene");
    });
}

void PlayController::DoOption() {
    if (OptionController* options = OptionController::Instance()) options->Open();
}

void PlayController::DoShare() {
    if (OptionController* options = OptionController::Instance()) options->DoShare();
}

}  // namespace Lumiq
