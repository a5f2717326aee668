// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Shortcuts/KeyboardShortcuts.h"

#include <vector>

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/Controllers/TutorialController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/TileFocus.h"
#include "GameData/Scripts/UI/Shortcuts/FocusRing.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Affine2D.h"
#include "engine/system/SystemServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "platform/ads/AdOverlay.h"
#include "platform/gameservices/ServicesScreen.h"

namespace Lumiq {

namespace {

using engine::GameObject;
using engine::KeyCode;

engine::GameObject* Parent(const GameObject* g) {
    engine::Transform* p = g->transform()->parent();
    return p != nullptr ? p->gameObject() : nullptr;
}

template <class Handler>
bool HasHandler(const GameObject* g) {
    for (const auto& c : g->components())
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get()) != nullptr) return true;
    return false;
}

// The object that a pointer event of this kind goes to when `hit` is under the pointer: the
// first one from `hit` upwards with an enabled handler (as the UI event system sends them).
template <class Handler>
GameObject* HandlerFor(GameObject* hit) {
    for (GameObject* g = hit; g != nullptr; g = Parent(g))
        if (HasHandler<Handler>(g)) return g;
    return nullptr;
}

// Sends to every enabled handler of the kind on `target`. A handler may destroy objects, so the
// components are held by handle and looked at again before each call.
template <class Handler, class Send>
void SendTo(GameObject* target, Send send) {
    if (target == nullptr) return;
    std::vector<engine::Ref<engine::Component>> handlers;
    for (const auto& c : target->components())
        if (c->IsAlive() && dynamic_cast<Handler*>(c.get()) != nullptr) handlers.emplace_back(c.get());
    for (auto& ref : handlers)
        if (engine::Component* c = ref.Get(); c != nullptr && c->isActiveAndEnabled())
            send(*dynamic_cast<Handler*>(c));
}

// A quick click at `screen`: down, up and click to whatever takes them there.
void ClickAt(engine::Vector2 screen) {
    GameObject* hit = engine::World::Current().events().Raycast(screen);
    if (hit == nullptr) return;
    engine::PointerEventData data;
    data.position = screen;
    data.pressPosition = screen;
    data.pointerCurrentRaycast = hit;
    const engine::Ref<GameObject> down = HandlerFor<engine::IPointerDownHandler>(hit);
    const engine::Ref<GameObject> up = HandlerFor<engine::IPointerUpHandler>(hit);
    const engine::Ref<GameObject> click = HandlerFor<engine::IPointerClickHandler>(hit);
    data.pointerPress = down ? down : click;
    data.eligibleForClick = static_cast<bool>(click);
    SendTo<engine::IPointerDownHandler>(down.Get(), [&](engine::IPointerDownHandler& h) { h.OnPointerDown(data); });
    SendTo<engine::IPointerUpHandler>(up.Get(), [&](engine::IPointerUpHandler& h) { h.OnPointerUp(data); });
    SendTo<engine::IPointerClickHandler>(click.Get(), [&](engine::IPointerClickHandler& h) { h.OnPointerClick(data); });
}

int SortingOrder(GameObject* button) {
    const engine::Canvas* canvas = button->GetComponentInParent<engine::Canvas>();
    return canvas != nullptr ? canvas->sortingOrder() : 0;
}

// Every button that the action could press: the marked ones, and for Back the close buttons of
// the stand-ins' own screens (the video ad, the game services' screen).
std::vector<GameObject*> Candidates(ShortcutAction action) {
    engine::World& world = engine::World::Current();
    std::vector<GameObject*> out;
    for (KeyShortcut* k : world.FindObjectsOfType<KeyShortcut>())
        if (k->action == action && k->isActiveAndEnabled()) out.push_back(k->gameObject());
    if (action == ShortcutAction::Back) {
        for (platform::ads::AdOverlay* ad : world.FindObjectsOfType<platform::ads::AdOverlay>())
            if (engine::Button* close = ad->closeButton.Get()) out.push_back(close->gameObject());
        for (auto* screen : world.FindObjectsOfType<platform::gameservices::ServicesScreen>())
            if (engine::Button* close = screen->closeButton.Get()) out.push_back(close->gameObject());
    }
    return out;
}

// The tutorial of the play screen, while its level is in play.
TutorialController* Tutorial() {
    PlayController* play = PlayController::Instance();
    return play != nullptr && play->State() == PlayState::Playing ? play->Tutorial.Get() : nullptr;
}

// The tutorial's arrows stand on screen exactly while its pages do.
bool IsShown(const TutorialController& tutorial) {
    for (const engine::Ref<engine::Button>& arrow : {tutorial.PrevButton, tutorial.NextButton})
        if (const engine::Button* b = arrow.Get(); b != nullptr && b->gameObject()->activeSelf()) return true;
    return false;
}

// Whether the play screen is the topmost screen where the tutorial stands: a click there would
// reach no screen drawn over it (a popup, a dialog, the transition, a video, the leaderboard).
bool IsOnTop(TutorialController& tutorial) {
    const engine::CanvasSpace space = engine::CanvasSpace::Current();
    engine::UIElement element;
    if (!engine::CanvasTree::Locate(tutorial.gameObject(), space.CanvasRect(), element)) return false;
    return !Board::IsOverAScreenAbove(space.CanvasToScreen(element.matrix.Apply(element.rect.Center())));
}

// F1: the tutorial's pages, as the first level opens them, or away again.
bool ToggleTutorial() {
    TutorialController* tutorial = Tutorial();
    if (tutorial == nullptr || !IsOnTop(*tutorial)) return false;
    if (IsShown(*tutorial))
        tutorial->HideTutorial(false);
    else
        tutorial->ShowTutorial();
    return true;
}

// Esc on the play screen with the tutorial's pages open closes them.
bool CloseTutorial() {
    TutorialController* tutorial = Tutorial();
    if (tutorial == nullptr || !IsShown(*tutorial) || !IsOnTop(*tutorial)) return false;
    tutorial->HideTutorial(false);
    return true;
}

Board* BoardInPlay() {
    PlayController* play = PlayController::Instance();
    return play != nullptr ? play->CurrentBoard() : nullptr;
}

bool MoveTileFocus(FocusDirection direction) {
    TileFocus* focus = TileFocus::instance.Get();
    Board* board = BoardInPlay();
    if (focus == nullptr || board == nullptr || !focus->Move(*board, direction)) return false;
    if (FocusRing* ring = FocusRing::instance.Get()) ring->Hide();  // one focus at a time
    return true;
}

bool StepFocusRing(int step) {
    FocusRing* ring = FocusRing::instance.Get();
    if (ring == nullptr || !ring->Step(step)) return false;
    if (TileFocus* focus = TileFocus::instance.Get()) focus->Hide();
    return true;
}

// Space, or Enter when no button stands for it: the button under the ring, else the focused tile.
bool PressFocused() {
    if (FocusRing* ring = FocusRing::instance.Get())
        if (engine::GameObject* button = ring->Focused()) return KeyboardShortcuts::Press(button);
    return false;
}

bool TakeFocusedTile() {
    TileFocus* focus = TileFocus::instance.Get();
    return focus != nullptr && focus->Take();
}

}  // namespace

void KeyboardShortcuts::Update() {
    if (PointerUsed()) {
        if (FocusRing* ring = FocusRing::instance.Get()) ring->Hide();
        if (TileFocus* focus = TileFocus::instance.Get()) focus->Hide();
    }
    const engine::InputState& input = engine::World::Current().input();
    if (input.GetKeyDown(KeyCode::F11)) ToggleFullscreen();
    // A key may have changed the board (a take, Undo): the board's focus follows in this frame.
    if (HandleKeys())
        if (TileFocus* focus = TileFocus::instance.Get()) focus->Refresh();
}

bool KeyboardShortcuts::HandleKeys() {
    const engine::InputState& input = engine::World::Current().input();
    const bool ctrl = input.control();
    const bool alt = input.alt();
    const bool shift = input.shift();
    const bool plain = !ctrl && !alt;
    const bool enter = (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter)) && !alt;
    // One press a frame: the first one changes what the others would find.
    if (input.GetKeyDown(KeyCode::Q) && ctrl && !alt) {
        Quit();
    } else if (input.GetKeyDown(KeyCode::Escape)) {
        if (!CloseTutorial()) Perform(ShortcutAction::Back);
    } else if (enter) {
        if (!PressFocused() && !Perform(ShortcutAction::Confirm)) TakeFocusedTile();
    } else if (input.GetKeyDown(KeyCode::Space) && plain) {
        if (!PressFocused()) TakeFocusedTile();
    } else if (input.GetKeyDown(KeyCode::Tab) && plain) {
        StepFocusRing(shift ? -1 : 1);
    } else if (input.GetKeyDown(KeyCode::LeftArrow)) {
        MoveTileFocus(FocusDirection::Left);
    } else if (input.GetKeyDown(KeyCode::RightArrow)) {
        MoveTileFocus(FocusDirection::Right);
    } else if (input.GetKeyDown(KeyCode::UpArrow)) {
        MoveTileFocus(FocusDirection::Up);
    } else if (input.GetKeyDown(KeyCode::DownArrow)) {
        MoveTileFocus(FocusDirection::Down);
    } else if ((input.GetKeyDown(KeyCode::Z) && ctrl && !shift && !alt) || (input.GetKeyDown(KeyCode::U) && plain)) {
        Perform(ShortcutAction::Undo);
    } else if (input.GetKeyDown(KeyCode::S) && plain) {
        Perform(ShortcutAction::Shuffle);
    } else if (input.GetKeyDown(KeyCode::R) && plain) {
        Perform(ShortcutAction::Restart);
    } else if (input.GetKeyDown(KeyCode::F1) && plain) {
        ToggleTutorial();
    } else {
        return false;
    }
    return true;
}

bool KeyboardShortcuts::PointerUsed() {
    const engine::InputState& input = engine::World::Current().input();
    const engine::Vector2 mouse = input.mousePosition();
    const bool moved = mouseSeen_ && (mouse.x != lastMouse_.x || mouse.y != lastMouse_.y);
    lastMouse_ = mouse;
    mouseSeen_ = true;
    return moved || input.touchCount() > 0 || input.GetMouseButton(0) || input.GetMouseButtonUp(0);
}

void KeyboardShortcuts::Quit() {
    engine::World& world = engine::World::Current();
    // A page in a browser cannot close itself: there the key would only stop the game.
    if (world.backend().system().PlatformName() == kWebPlatform) return;
    world.Quit();
}

bool KeyboardShortcuts::Press(GameObject* button) {
    const std::optional<engine::Vector2> point = ReachablePoint(button);
    if (!point) return false;
    ClickAt(*point);
    return true;
}

bool KeyboardShortcuts::Perform(ShortcutAction action) {
    GameObject* best = nullptr;
    engine::Vector2 bestPoint;
    int bestOrder = 0;
    for (GameObject* button : Candidates(action)) {
        const std::optional<engine::Vector2> point = ReachablePoint(button);
        if (!point) continue;
        const int order = SortingOrder(button);
        if (best == nullptr || order > bestOrder) {
            best = button;
            bestPoint = *point;
            bestOrder = order;
        }
    }
    if (best == nullptr) return false;
    ClickAt(bestPoint);
    return true;
}

void KeyboardShortcuts::ToggleFullscreen() {
    engine::ISystemServices& system = engine::World::Current().backend().system();
    system.SetFullscreen(!system.IsFullscreen());
}

std::optional<engine::Vector2> KeyboardShortcuts::ReachablePoint(GameObject* button) {
    if (button == nullptr || !button->activeInHierarchy()) return std::nullopt;
    const engine::CanvasSpace space = engine::CanvasSpace::Current();
    engine::UIElement element;
    if (!engine::CanvasTree::Locate(button, space.CanvasRect(), element)) return std::nullopt;
    engine::Affine2D inverse;
    if (element.rect.w <= 0.0f || element.rect.h <= 0.0f || !element.matrix.Inverse(inverse)) return std::nullopt;
    const engine::Vector2 point = space.CanvasToScreen(element.matrix.Apply(element.rect.Center()));
    // Off the game area (a panel slid out of sight) nobody can click.
    if (!space.viewport.Contains(point)) return std::nullopt;
    GameObject* hit = engine::World::Current().events().Raycast(point);
    if (hit == nullptr || HandlerFor<engine::IPointerClickHandler>(hit) != button) return std::nullopt;
    return point;
}

}  // namespace Lumiq
