// SPDX-License-Identifier: MIT
// What the page's automated player sees (tests/web and bench/web drive the page through it, with
// real touches): the screen the game shows and where a player would touch next. Nothing here
// changes the game; lumiq_probe only reads.
//
// lumiq_probe(lookAhead) answers one JSON object (valid until the next call); with lookAhead the
// next tile comes from a line that clears the board (the solver's search: quick on small boards),
// else from the casual player's rules of thumb.
//   scene, savedLevel, selectedLevel, cleared, gameOver, dialog, optionsOpen, adShowing,
//   titleTileShown (the menu's title tile stands at its full size),
//   buttons: [{name, x, y, w, h}]   every active button, device pixels from the canvas's top left
//   next:    {x, y, what} | null    the touch a player would make now (a tile of a clearing line,
//                                   Start, Next, Retry, a dialog's answer, a finished ad's close)

#include <emscripten/emscripten.h>

#include <string>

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
#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "GameData/Scripts/UI/Title/TitleTile.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/AdOverlay.h"

namespace {

using engine::Json;
using engine::Vector2;
using engine::World;

// Game screen (pixels, origin bottom left) to the canvas's pixels (origin top left).
Json Point(Vector2 screen, const std::string& what) {
    const float height = static_cast<float>(World::Current().backend().graphics().OutputHeight());
    return Json{{"x", screen.x}, {"y", height - screen.y}, {"what", what}};
}

std::optional<engine::Rect> ScreenRect(const engine::Component* c) {
    auto* rect = c->gameObject()->GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return std::nullopt;
    const engine::Rect r = rect->CanvasRect();
    const Vector2 a = canvas->CanvasToScreenPoint({r.x, r.y});
    const Vector2 b = canvas->CanvasToScreenPoint({r.x + r.w, r.y + r.h});
    return engine::Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Json ButtonAt(const engine::Component* button, const std::string& what) {
    if (!button) return nullptr;
    const auto r = ScreenRect(button);
    return r ? Point({r->x + r->w * 0.5f, r->y + r->h * 0.5f}, what) : Json(nullptr);
}

const Lumiq::ButtonBase* Named(engine::Component* root, const std::string& name) {
    if (!root) return nullptr;
    for (const Lumiq::ButtonBase* b : root->gameObject()->GetComponentsInChildren<Lumiq::ButtonBase>())
        if (b->gameObject()->name() == name) return b;
    return nullptr;
}

bool Shown(const engine::Ref<engine::RectTransform>& panel) {
    const engine::RectTransform* p = panel.Get();
    return p && p->gameObject()->activeInHierarchy() && p->transform()->localScale().x > 0.99f;
}

// The tile a player takes now: the next of a line that clears the board (when asked to look ahead),
// else the rules of thumb;
// none while the board still moves or another tile lies over the chosen one's centre.
Json NextTile(bool lookAhead) {
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    Lumiq::Board* board = play ? play->CurrentBoard() : nullptr;
    Lumiq::SelectQueueGroup* tray = play ? play->QueueGroup() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!board || !tray || !camera || play->IsCleared() || play->IsGameOver()) return nullptr;
    for (const auto& ref : board->LayerList)
        if (const Lumiq::Layer* layer = ref.Get(); layer && engine::tween::IsTweening(layer->transform())) return nullptr;
    const Lumiq::PlayModel& tiles = board->Model();
    std::optional<int> id;
    if (lookAhead) {
        if (const auto line = Lumiq::MovePlanner::FindClearingLine(tiles, tray->GetAllowQueueCount()); line && !line->empty())
            id = line->front();
    }
    if (!id) id = Lumiq::MovePlanner::ThumbChoice(tiles, tray->GetAllowQueueCount());
    const Lumiq::Tile* tile = id ? board->GetTile(*id) : nullptr;
    if (!tile || !tile->IsActivated || tile->IsSelected()) return nullptr;
    const Vector2 screen = camera->WorldToScreenPoint(tile->transform()->position()).xy();
    const engine::Vector3 world = camera->ScreenToWorldPoint(engine::Vector3(screen.x, screen.y, 0.0f));
    for (engine::BoxCollider2D* hit : World::Current().physics().RaycastAll(world.xy(), Vector2(0, 0), 0.0f)) {
        if (const Lumiq::Tile* top = hit->gameObject()->GetComponent<Lumiq::Tile>())
            return top == tile ? Point(screen, "tile " + std::to_string(*id)) : Json(nullptr);
    }
    return nullptr;
}

std::string g_answer;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* lumiq_probe(int lookAhead) {
    Json out = Json::object();
    if (!World::HasCurrent()) return (g_answer = "{}").c_str();
    World& world = World::Current();
    out["scene"] = world.activeScene();
    out["savedLevel"] = world.prefs().GetInt("SAVED_LEVEL", 0);
    Lumiq::LevelManager* levels = Lumiq::LevelManager::Instance();
    out["selectedLevel"] = levels ? levels->SelectedLevel : 0;
    Lumiq::PlayController* play = world.activeScene() == "PlayScene" ? Lumiq::PlayController::Instance() : nullptr;
    out["cleared"] = play && play->IsCleared();
    out["gameOver"] = play && play->IsGameOver();
    Lumiq::MessageController* host = Lumiq::MessageController::Instance();
    Lumiq::MessageDialog* dialog = host && host->IsOpen() ? host->CurrentMessage() : nullptr;
    out["dialog"] = dialog != nullptr;
    Lumiq::OptionController* options = Lumiq::OptionController::Instance();
    out["optionsOpen"] = options && options->IsOpen();
    engine::GameObject* adObject = world.Find("AdOverlay");
    auto* ad = adObject ? adObject->GetComponentInChildren<platform::ads::AdOverlay>() : nullptr;
    out["adShowing"] = ad != nullptr;
    const Lumiq::TitleTile* title = world.activeScene() == "MainScene" ? world.FindObjectOfType<Lumiq::TitleTile>() : nullptr;
    out["titleTileShown"] = title && title->transform()->localScale().x >= title->OriginScale.x * 0.999f;

    Json buttons = Json::array();
    for (const Lumiq::ButtonBase* b : world.FindObjectsOfType<Lumiq::ButtonBase>()) {
        if (!b->gameObject()->activeInHierarchy()) continue;
        if (const auto r = ScreenRect(b)) {
            const float height = static_cast<float>(world.backend().graphics().OutputHeight());
            buttons.push_back({{"name", b->gameObject()->name()}, {"x", r->x}, {"y", height - r->y - r->h},
                               {"w", r->w}, {"h", r->h}});
        }
    }
    out["buttons"] = buttons;

    Json next = nullptr;
    if (ad) {
        if (ad->finished() && ad->closeButton) next = ButtonAt(ad->closeButton.Get(), "close the ad");
    } else if (dialog) {
        // Take what a dialog offers (a video for the extra slot, a retry).
        next = ButtonAt(dialog->button1.Get(), "answer the dialog");
    } else if (world.activeScene() == "MainScene" && !out["optionsOpen"].get<bool>()) {
        engine::GameObject* start = world.Find("Start");
        next = start ? ButtonAt(start->GetComponent<Lumiq::ButtonBase>(), "Start") : Json(nullptr);
    } else if (play) {
        Lumiq::LevelClearController* clear = Lumiq::LevelClearController::Instance();
        Lumiq::GameOverController* over = Lumiq::GameOverController::Instance();
        if (clear && Shown(clear->paddingArea)) {
            out["clearShown"] = true;
            next = ButtonAt(Named(clear, "Next"), "Next");
        } else if (over && Shown(over->paddingArea)) {
            next = ButtonAt(Named(over, "Retry"), "Retry");
        } else if (!out["optionsOpen"].get<bool>()) {
            next = NextTile(lookAhead != 0);
        }
    }
    out["next"] = next;
    g_answer = engine::DumpJson(out);
    return g_answer.c_str();
}
