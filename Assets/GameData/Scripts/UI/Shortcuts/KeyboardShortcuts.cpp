#include "GameData/Scripts/UI/Shortcuts/KeyboardShortcuts.h"

#include <vector>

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

}  // namespace

void KeyboardShortcuts::Update() {
    const engine::InputState& input = engine::World::Current().input();
    if (input.GetKeyDown(KeyCode::F11)) ToggleFullscreen();
    // One press a frame: the first one changes what the others would find.
    if (input.GetKeyDown(KeyCode::Escape)) {
        Perform(ShortcutAction::Back);
    } else if ((input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::KeypadEnter)) && !input.alt()) {
        Perform(ShortcutAction::Confirm);
    } else if (input.GetKeyDown(KeyCode::Z) && input.control() && !input.shift() && !input.alt()) {
        Perform(ShortcutAction::Undo);
    }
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
    GameObject* hit = engine::World::Current().events().Raycast(point);
    if (hit == nullptr || HandlerFor<engine::IPointerClickHandler>(hit) != button) return std::nullopt;
    return point;
}

}  // namespace Lumiq
