// SPDX-License-Identifier: MIT
// "PlayScene": one level at a time. World space holds the board (placed under the play area at
// the origin) and the tray below it; the canvas holds the level bar, the item buttons, the
// tutorial, the celebration and the two result popups.

#include <string>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scenes/KeyboardFocus.h"
#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scenes/Templates.h"
#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/Controllers/TutorialController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/CameraSize.h"
#include "GameData/Scripts/InGame/ClearElement.h"
#include "GameData/Scripts/InGame/ClearEvent.h"
#include "GameData/Scripts/InGame/ComboCue.h"
#include "GameData/Scripts/InGame/ConfettiBurst.h"
#include "GameData/Scripts/InGame/ItemCount.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/SelectQueueLock.h"
#include "GameData/Scripts/Themes/CameraColor.h"
#include "GameData/Scripts/Themes/ImageClearColor.h"
#include "GameData/Scripts/Themes/ImageSprite.h"
#include "GameData/Scripts/Themes/SpriteClearColor.h"
#include "GameData/Scripts/UI/Buttons/ImageButton.h"
#include "GameData/Scripts/UI/Shortcuts/KeyShortcut.h"
#include "GameData/Scripts/UI/Title/TitleBase.h"
#include "GameData/Scripts/UI/TutorialElement.h"
#include "Nobrin/Layout/HorizontalGroup.h"
#include "Nobrin/Layout/LayoutElm.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Lumiq::Scenes {

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr int kOrdinarySlots = 7;
constexpr float kSlotSize = 0.95f;      // world units; the tiles stand at this scale in the tray
constexpr float kTrayY = -6.2f;         // below every shipped board (boards stand above y = -4)
constexpr int kPopupCanvasOrder = 400;
// The confetti falls over the level-cleared popup (and under the options and the transition).
constexpr int kConfettiCanvasOrder = 450;
constexpr int kConfettiPieces = 72;
constexpr engine::Color kAccent = engine::Color::Hex(0xE8684A);  // the coral of the main actions and badges

SelectQueueGroup* BuildTray(engine::Transform* parent) {
    GameObject* trayObject = GameObject::Create("Tray", parent);
    trayObject->transform()->SetLocalPosition({0.0f, kTrayY, 0.0f});
    auto* row = trayObject->AddComponent<HorizontalGroup>();
    row->elementSize = kSlotSize;
    auto* tray = trayObject->AddComponent<SelectQueueGroup>();

    const int slots = kOrdinarySlots + 1;
    GameObject* bar = GameObject::Create("Bar", trayObject->transform());
    auto* barRenderer = bar->AddComponent<engine::SpriteRenderer>();
    barRenderer->SetSize({kSlotSize * static_cast<float>(slots) + 0.42f, kSlotSize + 0.42f});
    barRenderer->SetSortingOrder(2);
    barRenderer->SetSprite(Art("tray_bar"));
    bar->AddComponent<SpriteClearColor>(true);
    // The warning rim lies on the bar, under the slots.
    GameObject* rim = GameObject::Create("Warning", trayObject->transform());
    auto* rimRenderer = rim->AddComponent<engine::SpriteRenderer>();
    rimRenderer->SetSize(barRenderer->size());
    rimRenderer->SetSortingOrder(3);
    rimRenderer->SetSprite(Art("tray_warning"));
    rimRenderer->SetColor(SelectQueueGroup::kWarningColor.WithAlpha(0.0f));
    tray->warning = rimRenderer;

    for (int i = 0; i < slots; ++i) {
        GameObject* slotObject = GameObject::Create("Slot_" + std::to_string(i), trayObject->transform());
        const float x = kSlotSize * static_cast<float>(i) + 0.5f * kSlotSize - 0.5f * kSlotSize * static_cast<float>(slots);
        slotObject->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        slotObject->AddComponent<engine::SpriteRenderer>()->SetSize({kSlotSize * 0.94f, kSlotSize * 0.94f});
        slotObject->GetComponent<engine::SpriteRenderer>()->SetSprite(Art("tray_slot"));
        row->elements.push_back(slotObject->AddComponent<LayoutElm>());
        auto* slot = slotObject->AddComponent<SelectQueue>();
        if (i == kOrdinarySlots) {
            slot->IsAdditionQueue = true;
            GameObject* lockObject = GameObject::Create("Lock", slotObject->transform());
            lockObject->AddComponent<engine::SpriteRenderer>()->SetSize({kSlotSize * 0.94f, kSlotSize * 0.94f});
            slot->locker = lockObject->AddComponent<SelectQueueLock>();
            lockObject->GetComponent<engine::SpriteRenderer>()->SetSprite(Art("slot_lock"));
        }
        tray->QueueList.push_back(slot);
    }
    return tray;
}

ItemCount* MakeItemButton(engine::Transform* canvas, const std::string& name, const std::string& glyph,
                          Vector2 position, PlayController* play, void (PlayController::*handler)()) {
    ImageButton* button = MakeIconButton(canvas, name, glyph, {0.5f, 0.0f}, position, 190.0f);
    button->onClick().Add(Bind(play, handler));
    // The count badge at the button's upper right.
    engine::Image* badge = MakeImage(button->transform(), "Count", Art("toggle_knob"), {1.0f, 1.0f}, {-22.0f, -22.0f},
                                     {84.0f, 84.0f}, kAccent);
    badge->SetRaycastTarget(false);
    auto* counter = badge->gameObject()->AddComponent<ItemCount>();
    engine::Text* text = MakeLabel(badge->transform(), "Text", "", "", 44.0f, {0.5f, 0.5f}, {0.0f, 2.0f},
                                   {84.0f, 70.0f}, engine::FontStyle::Bold, engine::TextAlign::MiddleCenter, false);
    text->SetColor(engine::Color::White());
    return counter;
}

TutorialController* BuildTutorial(engine::Transform* canvas) {
    // No backdrop of its own: the pages and their arrows fade away together when it is hidden.
    // Room for five lines of the longest page (the German, French, Spanish and Portuguese ones)
    // between the arrows, clear of the level bar above and of the board below.
    engine::RectTransform* panel = MakeRect(canvas, "Tutorial", {0.5f, 1.0f}, {0.0f, -405.0f}, {1000.0f, 340.0f});
    auto* tutorial = panel->gameObject()->AddComponent<TutorialController>();
    for (int page = 1; page <= 3; ++page) {
        engine::Text* text = MakeLabel(panel->transform(), "Page" + std::to_string(page),
                                       "Tutorial_Page" + std::to_string(page), "", 44.0f, {0.5f, 0.5f},
                                       {0.0f, 0.0f}, {770.0f, 320.0f}, engine::FontStyle::Regular);
        text->gameObject()->AddComponent<TutorialElement>();
    }
    auto makeArrow = [&](const char* name, const char* glyph, float x) {
        const std::string stem = "icon_" + std::string(glyph);
        engine::Image* image = MakeImage(panel->transform(), name, Art(stem + "_dark"), {0.5f, 0.5f}, {x, 0.0f},
                                         {96.0f, 96.0f});
        image->gameObject()->AddComponent<ImageSprite>(Art(stem + "_dark"), Art(stem + "_white"), false);
        return image->gameObject()->AddComponent<engine::Button>();
    };
    tutorial->PrevButton = makeArrow("PrevPage", "previous", -445.0f);
    tutorial->NextButton = makeArrow("NextPage", "next", 445.0f);
    return tutorial;
}

ClearEvent* BuildCelebration(engine::Transform* canvas) {
    engine::RectTransform* area = MakeStretched(canvas, "Celebration");
    const Vector2 spots[] = {{-330.0f, 420.0f}, {300.0f, 520.0f}, {-120.0f, 700.0f},
                             {360.0f, 180.0f}, {-380.0f, 120.0f}, {80.0f, 330.0f}};
    int n = 0;
    for (Vector2 spot : spots) {
        const float size = 150.0f + static_cast<float>((n * 37) % 90);
        // Gold stars between confetti in the game's accent colours.
        const engine::Color confetti[] = {engine::Color::Hex(0xE8684A), engine::Color::Hex(0x3FA7A0),
                                          engine::Color::Hex(0x8E6CCF)};
        const bool isStar = n % 2 == 0;
        engine::Image* star = MakeImage(area->transform(), "Piece" + std::to_string(n),
                                        Art(isStar ? "star" : (n % 4 == 1 ? "confetti_ribbon" : "confetti_square")),
                                        {0.5f, 0.5f}, spot, {size, size},
                                        isStar ? engine::Color::White() : confetti[(n / 2) % 3]);
        star->SetRaycastTarget(false);
        star->gameObject()->AddComponent<ClearElement>();
        ++n;
    }
    return area->gameObject()->AddComponent<ClearEvent>();
}

// The confetti: paper squares, discs, triangles and ribbons in the game's colours, on a canvas of
// their own over the popups.
ConfettiBurst* BuildConfetti() {
    GameObject* canvas = MakeCanvas("Confetti", kConfettiCanvasOrder);
    canvas->SetActive(false);  // woken once its pieces are in place
    auto* burst = canvas->AddComponent<ConfettiBurst>();
    const std::shared_ptr<const engine::Sprite> shapes[] = {Art("confetti_square"), Art("confetti_circle"),
                                                            Art("confetti_triangle"), Art("confetti_ribbon")};
    for (int n = 0; n < kConfettiPieces; ++n) {
        const int shape = n % 4;
        const float size = 46.0f + static_cast<float>((n * 29) % 26);
        engine::Image* piece =
            MakeImage(canvas->transform(), "Piece" + std::to_string(n), shapes[shape], {0.0f, 0.0f}, {0.0f, 0.0f},
                      shape == 3 ? Vector2{size * 0.55f, size * 1.1f} : Vector2{size, size});
        piece->SetRaycastTarget(false);
        burst->pieces.emplace_back(piece);
    }
    burst->colors = {engine::Color::Hex(0xE8684A), engine::Color::Hex(0x3FA7A0), engine::Color::Hex(0xFFC83D),
                     engine::Color::Hex(0x8E6CCF), engine::Color::Hex(0xF47FA4), engine::Color::Hex(0x4F9BE8),
                     engine::Color::Hex(0x7CC26B)};
    return burst;
}

// The streak badge: a coral disc with "×2" in white, over the place a set left.
ComboCue* BuildComboCue(engine::Transform* canvas) {
    engine::RectTransform* rect = MakeRect(canvas, "Streak", {0.0f, 0.0f}, {0.0f, 0.0f}, {150.0f, 150.0f});
    auto* cue = rect->gameObject()->AddComponent<ComboCue>();
    cue->group = rect->gameObject()->AddComponent<engine::CanvasGroup>();
    cue->group->SetBlocksRaycasts(false);
    engine::Image* disc = MakeImage(rect->transform(), "Badge", Art("toggle_knob"), {0.5f, 0.5f}, {0.0f, 0.0f},
                                    {150.0f, 150.0f}, kAccent);
    disc->SetRaycastTarget(false);
    cue->label = MakeLabel(rect->transform(), "Text", "", "", 66.0f, {0.5f, 0.5f}, {0.0f, 6.0f}, {150.0f, 110.0f},
                           engine::FontStyle::Bold, engine::TextAlign::MiddleCenter, false);
    cue->label->SetColor(engine::Color::White());
    return cue;
}

// The level-cleared and game-over popups share their look: backdrop, panel, title, buttons. The
// title stands on the panel's top edge and belongs to the panel, so it grows in and shrinks away
// with it (its tile keeps popping while the popup is closed, unseen at scale 0). Title and panel
// together are centred on the screen; the panel is as tall as its buttons need.
template <class Popup>
Popup* BuildResultPopup(const std::string& name, const std::string& titleKey, bool withNext) {
    constexpr float kTitleWidth = 760.0f;
    constexpr float kTitleGap = 30.0f;
    constexpr float kButtonPitch = 215.0f;
    const float panelHeight = withNext ? 1190.0f : 980.0f;
    const float titleHeight = kTitleWidth * 0.42f;
    // Centre of the panel so that title, gap and panel are centred as one block.
    const float panelY = -(titleHeight + kTitleGap) * 0.5f;

    GameObject* canvas = MakeCanvas(name, kPopupCanvasOrder);
    canvas->SetActive(false);
    auto* popup = canvas->AddComponent<Popup>();
    popup->window = canvas->GetComponent<engine::RectTransform>();
    MakeOverlay(canvas->transform(), "Backdrop");
    engine::Image* panel = MakePanel(canvas->transform(), "Panel", withNext ? "panel_level_clear" : "panel_game_over",
                                     {0.5f, 0.5f}, {0.0f, panelY}, {900.0f, panelHeight});
    popup->paddingArea = panel->gameObject()->GetComponent<engine::RectTransform>();
    engine::Transform* p = panel->transform();
    popup->title = MakeTitle(p, {0.5f, 1.0f}, {0.0f, kTitleGap + titleHeight * 0.5f}, kTitleWidth);
    auto enter = [&](engine::Component* part, float from) {
        popup->entrance.push_back({part->gameObject()->template GetComponent<engine::RectTransform>(), from});
    };
    enter(MakeLabel(p, "Heading", titleKey, "", 88.0f, {0.5f, 1.0f}, {0.0f, -115.0f}, {820.0f, 130.0f}), 0.5f);
    // The level played, in the accent colour under the heading.
    engine::Text* level = MakeLabel(p, "Level", "", "", 62.0f, {0.5f, 1.0f}, {0.0f, -220.0f}, {700.0f, 90.0f},
                                    engine::FontStyle::Bold, engine::TextAlign::MiddleCenter, false);
    level->SetColor(kAccent);
    popup->levelLabel = level;
    enter(level, 0.0f);

    const Vector2 pill{540.0f, 180.0f};
    float y = -390.0f;
    if constexpr (requires { &Popup::DoNext; }) {
        if (withNext) {
            ImageButton* next = MakePillButton(p, "Next", "Button_Next", {0.5f, 1.0f}, {0.0f, y}, pill, true);
            KeyShortcut::Add(next, ShortcutAction::Confirm)->onClick().Add(Bind(popup, &Popup::DoNext));
            enter(next, 0.6f);
            y -= kButtonPitch;
        }
    }
    // After a lost level, trying again is the main action.
    ImageButton* retry = MakePillButton(p, "Retry", "Button_Retry", {0.5f, 1.0f}, {0.0f, y}, pill, !withNext);
    retry->onClick().Add(Bind(popup, &Popup::DoRetry));
    if (!withNext) KeyShortcut::Add(retry, ShortcutAction::Confirm);
    enter(retry, 0.6f);
    y -= kButtonPitch;
    // Neither popup has a close button: Esc goes home, as the home button does.
    ImageButton* home = MakePillButton(p, "Exit", "Button_Home", {0.5f, 1.0f}, {0.0f, y}, pill);
    KeyShortcut::Add(home, ShortcutAction::Back)->onClick().Add(Bind(popup, &Popup::DoExit));
    enter(home, 0.6f);
    y -= kButtonPitch - 15.0f;
    const struct {
        const char* name;
        const char* glyph;
        void (Popup::*handler)();
    } actions[] = {{"Share", "share", &Popup::DoShare}, {"Feedback", "feedback", &Popup::DoFeedback},
                   {"More", "more", &Popup::DoMore}};
    float x = -220.0f;
    for (const auto& a : actions) {
        ImageButton* b = MakeIconButton(p, a.name, a.glyph, {0.5f, 1.0f}, {x, y}, 150.0f);
        b->onClick().Add(Bind(popup, a.handler));
        enter(b, 0.6f);
        x += 220.0f;
    }
    return popup;
}

}  // namespace

void BuildPlayScene() {
    GameObject* root = InactiveRoot("Play");

    GameObject* camera = GameObject::Create("Main Camera", root->transform());
    camera->AddComponent<engine::Camera>()->SetOrthographicSize(9.5f);
    camera->AddComponent<CameraColor>();
    camera->AddComponent<CameraSize>();

    GameObject* playArea = GameObject::Create("PlayArea", root->transform());  // at the origin, unscaled
    SelectQueueGroup* tray = BuildTray(root->transform());

    // The controller is woken last: its creation steps prepare everything built here.
    GameObject* controllerObject = InactiveRoot("PlayController");
    auto* play = controllerObject->AddComponent<PlayController>();

    GameObject* canvas = MakeCanvas("PlayCanvas", 0, root->transform());
    engine::Transform* c = canvas->transform();
    // The level bar.
    MakeIconButton(c, "PrevLevel", "previous", {0.5f, 1.0f}, {-250.0f, -130.0f}, 120.0f)
        ->onClick().Add(Bind(play, &PlayController::DoPrevLevel));
    MakeIconButton(c, "NextLevel", "next", {0.5f, 1.0f}, {250.0f, -130.0f}, 120.0f)
        ->onClick().Add(Bind(play, &PlayController::DoNextLevel));
    MakeLabel(c, "LevelCaption", "Label_Level", "", 40.0f, {0.5f, 1.0f}, {0.0f, -82.0f}, {300.0f, 60.0f},
              engine::FontStyle::Regular);
    engine::Text* levelNumber = MakeLabel(c, "LevelNumber", "", "", 84.0f, {0.5f, 1.0f}, {0.0f, -152.0f},
                                          {300.0f, 120.0f});
    KeyShortcut::Add(MakeIconButton(c, "Restart", "restart", {0.0f, 1.0f}, {110.0f, -130.0f}, 130.0f),
                     ShortcutAction::Restart)
        ->onClick().Add(Bind(play, &PlayController::DoRestart));
    KeyShortcut::Add(MakeIconButton(c, "Options", "options", {1.0f, 1.0f}, {-110.0f, -130.0f}, 130.0f),
                     ShortcutAction::Back)
        ->onClick().Add(Bind(play, &PlayController::DoOption));
    // The items.
    ItemCount* undo = MakeItemButton(c, "Undo", "undo", {-170.0f, 150.0f}, play, &PlayController::DoUndo);
    KeyShortcut::Add(undo->gameObject()->GetComponentInParent<ImageButton>(), ShortcutAction::Undo);
    ItemCount* shuffle = MakeItemButton(c, "Shuffle", "shuffle", {170.0f, 150.0f}, play, &PlayController::DoShuffle);
    KeyShortcut::Add(shuffle->gameObject()->GetComponentInParent<ImageButton>(), ShortcutAction::Shuffle);
    TutorialController* tutorial = BuildTutorial(c);
    ClearEvent* celebration = BuildCelebration(c);
    ComboCue* streak = BuildComboCue(c);
    ConfettiBurst* confetti = BuildConfetti();

    auto* levelClear = BuildResultPopup<LevelClearController>("LevelClearPopup", "Title_LevelCleared", true);
    auto* gameOver = BuildResultPopup<GameOverController>("GameOverPopup", "Title_GameOver", false);
    BuildTileFocus(root->transform());
    BuildFocusRing(root->transform());

    play->Tutorial = tutorial;
    play->PlayArea = playArea;
    play->CurrentLevel = levelNumber;
    play->SelectQueue = tray;
    play->ClearElement = celebration;
    play->UndoCount = undo;
    play->ShuffleCount = shuffle;
    play->BreakEffect = BreakEffectTemplate();
    play->Patterns = PatternPictures();
    play->PatternColors = PatternPalettes();
    play->Combo = streak;
    play->Confetti = confetti;

    root->SetActive(true);
    confetti->gameObject()->SetActive(true);
    levelClear->gameObject()->SetActive(true);
    gameOver->gameObject()->SetActive(true);
    controllerObject->SetActive(true);
}

void RegisterGameScenes(engine::World& world) {
    world.RegisterScene(kSplashScene, BuildSplashScene);
    world.RegisterScene(kMainScene, BuildMainScene);
    world.RegisterScene(kPlayScene, BuildPlayScene);
}

}  // namespace Lumiq::Scenes
