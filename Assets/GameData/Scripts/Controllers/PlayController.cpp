// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/PlayController.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/TutorialController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/ClearEvent.h"
#include "GameData/Scripts/InGame/ComboCue.h"
#include "GameData/Scripts/InGame/ConfettiBurst.h"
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

Board* PlayController::CurrentBoard() const { return currentBoard_.Get(); }

SelectQueueGroup* PlayController::QueueGroup() const { return SelectQueue.Get(); }

int PlayController::ComboCount() const {
    const Board* board = CurrentBoard();
    return board ? board->Model().ComboCount() : 0;
}

// ---- creation and start -------------------------------------------------------------------

void PlayController::Awake() {
    if (TransitionManager* transition = TransitionManager::Instance()) transition->Show(true);
    state_ = PlayState::Waiting;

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
    // The scene opens from the main menu. Every later change of level inside it deals afresh.
    OpenLevel(SelectedLevel(), true);
}

void PlayController::Update() {
    Board* board = CurrentBoard();
    if (board == nullptr || !board->Model().HasPendingJudgement()) return;
    Present(board->Model().Advance(engine::Time::time()));
}

// ---- showing what the rules said ------------------------------------------------------------

void PlayController::Present(const PlayModel::Events& events, bool init) {
    Board* board = CurrentBoard();
    SelectQueueGroup* tray = QueueGroup();
    if (board == nullptr) return;
    using Kind = PlayModel::EventKind;
    bool rowChanged = false;
    auto showRow = [&] {
        if (rowChanged && tray) tray->ShowRow(init);
        rowChanged = false;
    };
    for (const PlayModel::Event& e : events) {
        switch (e.kind) {
            case Kind::Taken:
                if (Tile* tile = board->GetTile(e.ids.front())) {
                    tile->Select();
                    tile->ShowFree(true);  // a tile in the tray is never veiled
                }
                break;
            case Kind::Refused:
                break;
            case Kind::Returned:
                if (Tile* tile = board->GetTile(e.ids.front())) {
                    tile->UnSelect();
                    tile->ReturnOriginPos();
                }
                break;
            case Kind::RowChanged:
                rowChanged = true;
                break;
            case Kind::Freed:
                // A tile uncovered by a take looks free once the taken tile has landed.
                board->RevealLater(e.ids, init ? 0.0f : Tile::kQueueMoveDuration);
                break;
            case Kind::Covered:
                // ...and covered again once an undone tile is back on it.
                board->RevealLater(e.ids, init ? 0.0f : Tile::kReturnDuration);
                break;
            case Kind::Matched: {
                showRow();
                const double now = engine::Time::time();
                streak_ = streak_ > 0 && now - lastSetAt_ <= kStreakWindow ? streak_ + 1 : 1;
                lastSetAt_ = now;
                const std::optional<engine::Vector3> point = board->ProcessMatchTiles(e.ids, streak_);
                if (ComboCue* cue = Combo.Get(); cue && point && streak_ >= 2)
                    cue->Show(*point, streak_, init ? 0.0f : Board::kCollapseDuration);
                SaveLevel();
                PlayAudio(e.count >= 2 ? AudioSourceClip::Combo : AudioSourceClip::Match);
                PlayHaptic(HapticType::UIPOPUP);
                break;
            }
            case Kind::Cleared:
                board->StartRoutine(ClearEvent());
                break;
            case Kind::SlotOffered:
                OfferSlot();
                break;
            case Kind::Lost:
                GameOver();
                break;
            case Kind::Reshuffled:
                // The tiles turn over and show their new pictures halfway (at once with init).
                if (init)
                    board->ShowPatterns(e.ids);
                else
                    board->ShowShuffle(e.ids);
                break;
            case Kind::Unlocked:
                if (tray) tray->ShowLocks(init);
                break;
        }
    }
    showRow();
}

// ---- moves --------------------------------------------------------------------------------

void PlayController::SaveLevel() {
    SaveProcessManager* saves = SaveProcessManager::Instance();
    const Board* board = CurrentBoard();
    if (saves && board) saves->Save(board->Model(), SelectedLevel());
}

bool PlayController::AcceptsTouches() const {
    if (state_ != PlayState::Playing) return false;
    if (MessageController* messages = MessageController::Instance(); messages && messages->IsOpen()) return false;
    if (OptionController* options = OptionController::Instance(); options && options->IsOpen()) return false;
    return true;
}

void PlayController::AddQueueTile(Tile* tile, bool init) {
    Board* board = CurrentBoard();
    if (!board || !tile) return;
    const PlayModel::Events events = board->Model().Take(tile->UniqueID, engine::Time::time());
    Present(events, init);
    if (init) return;
    // A take, or a take the full tray refused (judged at once): either is the player's move.
    const bool moved = !events.empty() && (events.front().kind == PlayModel::EventKind::Taken ||
                                           events.front().refusal == PlayModel::Refusal::TrayFull);
    if (!moved) return;
    // A refused tile can lose the level on the spot, and a lost level keeps no snapshot.
    if (!IsGameOver()) SaveLevel();
    PlayHaptic(HapticType::MATCH);
}

void PlayController::UpdateMatchQueues(bool isAfterMatch) {
    Board* board = CurrentBoard();
    if (!board) return;
    // A test still pending from the last moves of a level that has already been won or lost
    // must not end it a second time or offer the extra slot again.
    if (state_ != PlayState::Playing) return;
    Present(board->Model().Judge(isAfterMatch, engine::Time::time()));
}

void PlayController::OfferSlot() {
    MessageController* messages = MessageController::Instance();
    // The offer already on screen is still waiting for its answer: a second test of the same full
    // tray does not stack another one.
    if (unlockOfferOpen_ && messages && messages->IsOpen()) return;
    unlockOfferOpen_ = true;
    engine::Ref<PlayController> self(this);
    // Accepting asks for the video that earns the slot; its reward comes back through
    // EnableLockedQueue. Without a reward the full tray stays in play, and the next refused tile
    // offers the slot again. Declining loses the level.
    ShowMessage(
        MessageBoxType::Video, "Comment_UnLockQueue",
        [self] {
            if (PlayController* play = self.Get()) play->unlockOfferOpen_ = false;
            ShowRewardAd(ItemType::Slot);
        },
        [self] {
            PlayController* play = self.Get();
            if (!play) return;
            play->unlockOfferOpen_ = false;
            if (play->State() != PlayState::Playing) return;
            if (Board* board = play->CurrentBoard()) play->Present(board->Model().GiveUp());
        });
    PlayAudio(AudioSourceClip::Warn);
}

void PlayController::UndoQueueTile() {
    Board* board = CurrentBoard();
    if (!board) return;
    const PlayModel::Events events = board->Model().Undo(engine::Time::time());
    if (events.empty()) return;  // nothing in the tray to give back
    Present(events);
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
    ShowMessage(MessageBoxType::Video, "Comment_Charge", [type] { ShowRewardAd(type); });
}

void PlayController::DoUndo() {
    if (state_ != PlayState::Playing) return;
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
    if (state_ != PlayState::Playing) return;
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
    if (Board* board = CurrentBoard()) Present(board->Model().Shuffle());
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
    if (Board* board = CurrentBoard()) Present(board->Model().UnlockSlots());
    SaveLevel();
    PlayAudio(AudioSourceClip::Refill);
    PlayHaptic(HapticType::UIPOPUP);
}

// ---- outcomes -----------------------------------------------------------------------------

void PlayController::GameOver() {
    engine::Log("GameOver!");
    state_ = PlayState::Lost;
    // Lost by the rules too when a caller ends the level itself.
    if (Board* board = CurrentBoard()) board->Model().GiveUp();
    if (SelectQueueGroup* tray = QueueGroup()) tray->FollowWarning(false);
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
    // The board is empty by the rules at once; the sequence begins once the last set has
    // collapsed on screen.
    co_await engine::WaitForSeconds{Board::kCollapseDuration};
    if (!self) co_return;
    state_ = PlayState::Cleared;
    const int level = SelectedLevel();
    engine::Log("Level cleared: " + std::to_string(level));
    if (LevelManager* levels = LevelManager::Instance()) levels->SetSavedLevel(level);
    if (ClearElement) ClearElement->Show();
    if (ConfettiBurst* confetti = Confetti.Get()) confetti->Burst();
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
    streak_ = 0;
    if (ComboCue* cue = Combo.Get()) cue->Hide();
    if (ConfettiBurst* confetti = Confetti.Get()) confetti->Stop();
    if (SelectQueueGroup* tray = QueueGroup()) tray->Hide(true);
    if (Tutorial) Tutorial->HideTutorial(true);

    UpdateCurrentLevel(level);
    if (SelectQueueGroup* tray = QueueGroup()) tray->ClearQueue();

    LevelManager* levels = LevelManager::Instance();
    BoardSetup setup;
    setup.patterns = Patterns;
    setup.patternColors = PatternColors;
    setup.breakEffect = BreakEffect;
    if (SelectQueueGroup* tray = QueueGroup()) setup.extraSlots = tray->SlotKinds();
    Board* board = levels ? levels->GetBoardFromJSon(level, std::move(setup)) : nullptr;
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
    // A resumed level goes on as it was dealt.
    if (!resumed && CurrentBoard() == board) MakeDealFair(*board, level);

    engine::Ref<PlayController> self(this);
    auto begin = [self, level, resumed] {
        PlayController* play = self.Get();
        if (!play) return;
        if (SelectQueueGroup* tray = play->QueueGroup()) tray->Show();
        // A resumed board already stands as it was left.
        if (Board* current = play->CurrentBoard(); current && !resumed) current->Show(false);
        play->state_ = PlayState::Playing;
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
    const std::optional<SaveInfo> saved = saves->ResumableSaveData(level, board->Model(), Patterns.size());
    if (!saved) return false;

    // The saved tray tiles go to their slots at once and stay children of their layers, so the
    // board and the tray stand at full size from here on instead of popping in after the cover.
    board->Show(true);
    engine::tween::Kill(tray->transform());
    tray->transform()->SetLocalScale(engine::Vector3::One());
    SaveProcessManager::ApplySaveData(*saved, board, tray);

    const std::size_t inTray = static_cast<std::size_t>(board->Model().UsedCount());
    engine::Log("Resumed level " + std::to_string(level) + ": " + std::to_string(board->Model().BoardCount()) +
                " tiles on the board, " + std::to_string(inTray) + " in the tray");
    return true;
}

void PlayController::MakeDealFair(Board& board, int level) {
    // The genre's oldest complaint is the deal that cannot be won. The solver looks at the fresh
    // deal as a player would start it (the ordinary slots, no items); a deal it proves lost is
    // dealt again, within a budget of search states, so that opening a level stays quick and a
    // seeded run deals the same every time.
    const auto started = std::chrono::steady_clock::now();
    const Board::FairDeal deal = board.MakeDealFair(kMaxDeals, kDealCheckBudget);
    if (deal.provenLost == 0) return;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    engine::Log("Level " + std::to_string(level) + ": " + std::to_string(deal.provenLost) +
                (deal.provenLost == 1 ? " deal" : " deals") + " could not be cleared, dealt again (" +
                std::to_string(deal.deals) + " deals, " + std::to_string(ms.count()) + " ms)");
}

void PlayController::PlaceLevel(Board* board) {
    if (Board* old = CurrentBoard()) engine::Destroy(old->gameObject());
    currentBoard_.Reset();
    if (!board) return;
    if (!PlayArea) {
        // Left where it was built, it would lie outside the play screen and answer taps
        // nobody handles.
        engine::Log("PlayController: no PlayArea set, the level cannot be placed");
        engine::Destroy(board->gameObject());
        return;
    }
    currentBoard_ = board;
    board->transform()->SetParent(PlayArea->transform(), false);
    // The board asks the controller before it picks a tile up and hands it the tiles tapped.
    engine::Ref<PlayController> self(this);
    board->acceptsTouches = [self] {
        const PlayController* play = self.Get();
        return play != nullptr && play->AcceptsTouches();
    };
    board->onTileTapped = [self](Tile& tile) {
        if (PlayController* play = self.Get()) play->AddQueueTile(&tile, false);
    };
    if (SelectQueueGroup* tray = QueueGroup()) tray->SetBoard(board);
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
    if (state_ != PlayState::Playing) return;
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
    if (state_ != PlayState::Playing) return;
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
