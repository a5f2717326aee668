// SPDX-License-Identifier: MIT
#include "app/AutoPlayer.h"

#include <algorithm>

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
#include "platform/ads/AdOverlay.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"

namespace app {

using engine::Vector2;
using engine::World;

namespace {

constexpr float kTapPause = 0.3f;      // lets the tray settle (its test runs 0.2 s after a take)
constexpr float kButtonPause = 0.6f;   // lets a screen finish its animation
// A quick player's gaps between taps.
constexpr float kFastTapMin = 0.05f;
constexpr float kFastTapMax = 0.15f;

// The button of that name inside `root`: both result popups have a "Retry", so a search by name
// over the whole scene may find the other one.
const Lumiq::ButtonBase* ButtonUnder(engine::Component* root, const std::string& name) {
    if (!root) return nullptr;
    for (const Lumiq::ButtonBase* button : root->gameObject()->GetComponentsInChildren<Lumiq::ButtonBase>())
        if (button->gameObject()->name() == name) return button;
    return nullptr;
}

bool PanelShown(const engine::Ref<engine::RectTransform>& panel) {
    const engine::RectTransform* p = panel.Get();
    return p && p->gameObject()->activeInHierarchy() && p->transform()->localScale().x > 0.99f;
}

}  // namespace

void AutoPlayer::Press(Vector2 screen, float pauseAfter) {
    auto& input = World::Current().input();
    input.FeedMouseMove(screen);
    input.FeedMouseButton(true, screen);
    pendingRelease_ = screen;
    busyUntil_ = World::Current().time() + pauseAfter;
}

bool AutoPlayer::PressButton(const Lumiq::ButtonBase* button, float pauseAfter) {
    if (!button) return false;
    auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return false;
    Press(canvas->CanvasToScreenPoint(rect->CanvasRect().Center()), pauseAfter);
    return true;
}

bool AutoPlayer::PressNamedButton(const std::string& objectName, float pauseAfter) {
    engine::GameObject* go = World::Current().Find(objectName);
    return go && PressButton(go->GetComponent<Lumiq::ButtonBase>(), pauseAfter);
}

void AutoPlayer::Finish(int code, const std::string& why) {
    if (finished_) return;
    finished_ = true;
    exitCode_ = code;
    engine::Log("Autoplay: " + why);
    engine::Application::Quit();
}

void AutoPlayer::Update() {
    if (finished_) return;
    World& world = World::Current();
    if (pendingRelease_) {
        world.input().FeedMouseButton(false, *pendingRelease_);
        pendingRelease_.reset();
        return;
    }
    if (world.time() < busyUntil_) return;
    if (HandleAd()) return;
    if (HandleDialog()) return;
    if (world.activeScene() == "MainScene") {
        HandleMainMenu();
        return;
    }
    if (world.activeScene() == "PlayScene") {
        if (HandleResultPopups()) return;
        HandlePlay();
    }
}

bool AutoPlayer::HandleAd() {
    engine::GameObject* overlayObject = World::Current().Find("AdOverlay");
    auto* overlay = overlayObject ? overlayObject->GetComponentInChildren<platform::ads::AdOverlay>() : nullptr;
    if (!overlay) return false;
    // Watch the video to its end, then close it as a player would.
    if (overlay->finished() && overlay->closeButton) {
        auto* rect = overlay->closeButton->gameObject()->GetComponent<engine::RectTransform>();
        if (engine::Canvas* canvas = rect ? rect->canvas() : nullptr)
            Press(canvas->CanvasToScreenPoint(rect->CanvasRect().Center()), kButtonPause);
    }
    return true;
}

bool AutoPlayer::HandleDialog() {
    Lumiq::MessageController* host = Lumiq::MessageController::Instance();
    if (!host || !host->IsOpen()) return false;
    Lumiq::MessageDialog* dialog = host->CurrentMessage();
    if (!dialog) return false;
    const std::string text = dialog->comment ? dialog->comment->text() : std::string();
    // A rewarded video is worth watching once per offer kind and attempt; an offer that came back
    // (no video could be shown, or it gave nothing) is declined, so the bot never circles.
    // ends the level, which the bot then retries).
    bool decline = false;
    for (const char* offer : {"Comment_UnLockQueue", "Comment_Charge"}) {
        if (text != platform::Localization::Get(offer)) continue;
        decline = !acceptedOffers_.insert(offer).second;
    }
    const Lumiq::ButtonBase* button = decline && dialog->button2 ? dialog->button2.Get() : dialog->button1.Get();
    if (text == platform::Localization::Get("Comment_LoadLevelFailed")) {
        Finish(1, "level " + std::to_string(Lumiq::LevelManager::Instance()->SelectedLevel) + " could not be loaded");
        return true;
    }
    return PressButton(button, kButtonPause);
}

bool AutoPlayer::HandleMainMenu() { return PressNamedButton("Start", kButtonPause); }

bool AutoPlayer::HandleResultPopups() {
    Lumiq::LevelClearController* clear = Lumiq::LevelClearController::Instance();
    if (clear && PanelShown(clear->paddingArea)) {
        ++levelsCleared_;
        const int level = Lumiq::LevelManager::Instance()->SelectedLevel;
        engine::Log("Autoplay: level " + std::to_string(level) + " cleared (attempt " + std::to_string(attempts_) + ")");
        attempts_ = 0;
        lastLevel_ = -1;
        if (levelsCleared_ >= levelsToPlay_) {
            Finish(0, "done, " + std::to_string(levelsCleared_) + (levelsCleared_ == 1 ? " level" : " levels") +
                          " cleared");
            return true;
        }
        if (Lumiq::LevelManager::Instance()->IsLastLevel()) {
            Finish(0, "done, every level cleared");
            return true;
        }
        return PressButton(ButtonUnder(clear, "Next"), kButtonPause);
    }
    Lumiq::GameOverController* over = Lumiq::GameOverController::Instance();
    if (over && PanelShown(over->paddingArea)) {
        const int level = Lumiq::LevelManager::Instance()->SelectedLevel;
        engine::Log("Autoplay: level " + std::to_string(level) + " lost (attempt " + std::to_string(attempts_) + ")");
        if (attempts_ >= kMaxAttemptsPerLevel) {
            Finish(1, "gave up on level " + std::to_string(level));
            return true;
        }
        lastLevel_ = -1;
        return PressButton(ButtonUnder(over, "Retry"), kButtonPause);
    }
    return false;
}

float AutoPlayer::TapPause() {
    if (style_ != AutoplayStyle::Fast) return kTapPause;
    return std::uniform_real_distribution<float>(kFastTapMin, kFastTapMax)(pace_);
}

bool AutoPlayer::Stalled(const Lumiq::Board& board) {
    // What the player sees: a tile shown free (its veil off) and still on the board.
    bool shownFree = false;
    for (const auto& ref : board.TileList())
        if (const Lumiq::Tile* t = ref.Get(); t && t->IsActivated && !t->IsSelected()) shownFree = true;
    const Lumiq::PlayModel& model = board.Model();
    const bool stuck = !shownFree && model.BoardCount() > 0 && !model.IsTrayFull();
    const double now = World::Current().time();
    if (!stuck) {
        noFreeTileSince_ = -1.0;
        return false;
    }
    if (noFreeTileSince_ < 0.0) noFreeTileSince_ = now;
    if (now - noFreeTileSince_ < kStallSeconds) return false;
    Finish(1, "level " + std::to_string(Lumiq::LevelManager::Instance()->SelectedLevel) + " stalled: " +
                  std::to_string(model.BoardCount()) + " tiles on the board, none shown free, " +
                  std::to_string(model.UsedCount()) + " of " + std::to_string(model.AllowedCount()) +
                  " slots used");
    return true;
}

bool AutoPlayer::HandlePlay() {
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    if (!play || play->IsCleared() || play->IsGameOver()) return false;
    if (Lumiq::OptionController* options = Lumiq::OptionController::Instance(); options && options->IsOpen()) return false;
    Lumiq::Board* board = play->CurrentBoard();
    Lumiq::SelectQueueGroup* tray = play->QueueGroup();
    if (!board || !tray) return false;
    if (Stalled(*board)) return true;

    const int level = Lumiq::LevelManager::Instance()->SelectedLevel;
    if (level != lastLevel_) {  // a fresh board: a new level or a retry
        lastLevel_ = level;
        ++attempts_;
        undosThisLevel_ = 0;
        shufflesThisLevel_ = 0;
        plan_.clear();
        planFailed_ = false;
        acceptedOffers_.clear();
        noFreeTileSince_ = -1.0;
    }

    const Lumiq::PlayModel& model = board->Model();
    const std::vector<int> free = model.FreeTiles();
    if (free.empty()) return false;

    Lumiq::Tile* tile = style_ != AutoplayStyle::Thumb ? PlannedTile() : nullptr;
    if (!tile) tile = ChooseTile();
    const int used = tray->GetUsedQueueCount();
    Lumiq::OptionManager* options = Lumiq::OptionManager::Instance();
    if (!tile) {
        // Nothing good to take: with a nearly full tray, undo or shuffle while stocks last.
        plan_.clear();
        planFailed_ = false;  // the board is about to change: look ahead again afterwards
        if (used > 0 && undosThisLevel_ < 6 && options->UndoCount() > 0) {
            ++undosThisLevel_;
            return PressNamedButton("Undo", TapPause());
        }
        if (shufflesThisLevel_ < 3 && options->ShuffleCount() > 0) {
            ++shufflesThisLevel_;
            return PressNamedButton("Shuffle", TapPause());
        }
        // Take any free tile: the level may still work out.
        tile = board->GetTile(free.front());
        if (!tile) return false;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const Vector2 screen = camera->WorldToScreenPoint(tile->transform()->position()).xy();
    // Look before tapping: while the board pops in, its layers are still growing into place (and
    // overshoot a little), so the point over one tile may be over another a frame later. A quick
    // player does not wait for that.
    if (style_ != AutoplayStyle::Fast && (BoardMoving(*board) || TopTileAt(screen) != tile) && aimWaits_ < kMaxAimWaits) {
        ++aimWaits_;
        return true;
    }
    aimWaits_ = 0;
    Press(screen, TapPause());
    return true;
}

bool AutoPlayer::BoardMoving(const Lumiq::Board& board) {
    for (const auto& ref : board.LayerList)
        if (const Lumiq::Layer* layer = ref.Get(); layer && engine::tween::IsTweening(layer->transform())) return true;
    return false;
}

const Lumiq::Tile* AutoPlayer::TopTileAt(Vector2 screen) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0.0f));
    for (engine::BoxCollider2D* hit : World::Current().physics().RaycastAll(world.xy(), Vector2(0, 0), 0.0f))
        if (const Lumiq::Tile* t = hit->gameObject()->GetComponent<Lumiq::Tile>()) return t;
    return nullptr;
}

Lumiq::Tile* AutoPlayer::PlannedTile() {
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    Lumiq::Board* board = play->CurrentBoard();
    Lumiq::SelectQueueGroup* tray = play->QueueGroup();
    const Lumiq::PlayModel& model = board->Model();
    auto freeTile = [&](int id) -> Lumiq::Tile* { return model.IsFree(id) ? board->GetTile(id) : nullptr; };
    // A step of the line is done once its tile has left the board for the tray (or the tray has
    // already cleared it); until then it is tapped again, since a tap can be lost (the board
    // ignores touches while a screen covers it, e.g. the scene's fade-in, and a full tray refuses
    // a quick tap before its set has left).
    while (!plan_.empty() && !model.IsOnBoard(plan_.front())) plan_.erase(plan_.begin());
    if (!plan_.empty()) {
        if (Lumiq::Tile* next = freeTile(plan_.front())) return next;
        plan_.clear();  // the board went another way (a shuffle, an undo): look again
    }
    if (planFailed_) return nullptr;
    const auto line = Lumiq::MovePlanner::FindClearingLine(model, tray->GetAllowQueueCount());
    if (!line || line->empty()) {
        planFailed_ = true;
        return nullptr;
    }
    plan_ = *line;
    return freeTile(plan_.front());
}

Lumiq::Tile* AutoPlayer::ChooseTile() const {
    // The rules of thumb are the planner's, so the level solver can play them too.
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    Lumiq::Board* board = play->CurrentBoard();
    Lumiq::SelectQueueGroup* tray = play->QueueGroup();
    const std::optional<int> id = Lumiq::MovePlanner::ThumbChoice(board->Model(), tray->GetAllowQueueCount());
    if (!id || !board->Model().IsFree(*id)) return nullptr;
    return board->GetTile(*id);
}

}  // namespace app
