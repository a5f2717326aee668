// SPDX-License-Identifier: MIT
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Follows a single pointer, the first touch on mobile or mouse button 0 elsewhere, and turns it
// into down, up and click calls. Process compares the input with pressing_ and calls PointerDown
// or PointerUp. PointerDown picks the receivers by raycast and keeps them by handle until the
// release, since handlers may destroy objects in between. PointerUp raycasts again to decide
// whether the press ends in a click.
template <class Handler>
bool HasHandler(const GameObject* g) {
    for (const auto& c : g->components())
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
    return false;
}

// The first object from `hit` upwards with an enabled handler of the kind.
template <class Handler>
GameObject* FindHandler(GameObject* hit) {
    // Climbs to the top of the tree, so a hit on a label reaches the button that holds it. Each
    // handler kind is searched on its own and may end at a different object.
    for (GameObject* g = hit; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (HasHandler<Handler>(g)) return g;
    return nullptr;
}

// Calls `send` on every enabled handler of the kind on `target`. A handler may destroy things:
// the components are held by handle and looked up again before each call.
template <class Handler, class Send>
void Dispatch(GameObject* target, Send&& send) {
    if (!target) return;
    std::vector<Ref<Component>> handlers;
    // Enabled state is left out here and tested right before each call, so a handler that disables
    // a later one stops it from being called.
    for (const auto& c : target->components())
        if (c->IsAlive() && dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        send(*dynamic_cast<Handler*>(c));
    }
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

GameObject* EventSystem::Raycast(Vector2 screen) const {
    RenderSystem& render = world_.render();
    const CanvasSpace space = CanvasSpace::ForViewport(render.Viewport(), render.OutputHeight());
    const Vector2 point = space.ScreenToCanvas(screen);
    const Rect canvasRect = space.CanvasRect();
    GameObject* hit = nullptr;
    // Canvases in draw order; within each, the walk is in draw order too: the last hit is on top.
    for (Canvas* canvas : render.CanvasesInDrawOrder()) {
        CanvasTree::Walk(*canvas, canvasRect, [&](const UIElement& e) {
            // Skips this element only; the walk still visits its children, which may reach outside
            // its rect.
            if (!e.blocksRaycasts || e.rect.w <= 0.0f || e.rect.h <= 0.0f) return;
            bool target = false;
            for (const auto& c : e.object->components()) {
                auto* graphic = dynamic_cast<Graphic*>(c.get());
                // Testing enabled() is enough because the walk only visits active objects.
                if (graphic && graphic->IsAlive() && graphic->enabled() && graphic->raycastTarget()) {
                    target = true;
                    break;
                }
            }
            if (!target) return;
            Affine2D inverse;
            // A matrix without an inverse, such as one with a scale of 0, covers no area that
            // could be hit.
            if (!e.matrix.Inverse(inverse)) return;
            // The point is taken into the element's frame, where the rect is unrotated. With a
            // scale of 2 about x 200, canvas x 240 becomes 220 there.
            if (e.rect.Contains(inverse.Apply(point))) hit = e.object;
        });
    }
    return hit;
}

void EventSystem::Process() {
    const InputState& input = world_.input();
    if (Input::isMobilePlatform()) {
        if (input.touchCount() == 0) {
            overUI_ = false;
            if (pressing_) PointerUp(data_.position, false);  // the finger vanished: a cancel
            return;
        }
        const Touch touch = input.GetTouch(0);
        overUI_ = Raycast(touch.position) != nullptr;
        // Another finger has become the first touch, so the old press is cancelled before the new
        // touch is handled; if it has just begun, the next line can start its press in the same
        // call.
        if (pressing_ && touch.fingerId != data_.pointerId) PointerUp(data_.position, false);
        if (touch.phase == TouchPhase::Began && !pressing_) PointerDown(touch.fingerId, touch.position);
        if (pressing_) data_.position = touch.position;
        // Without a press in progress both target handles are empty, so this calls no handler.
        if (touch.phase == TouchPhase::Ended) PointerUp(touch.position, true);
        if (touch.phase == TouchPhase::Canceled) PointerUp(touch.position, false);
        return;
    }
    const Vector2 mouse = input.mousePosition();
    overUI_ = Raycast(mouse) != nullptr;
    // The press is handled before the release, so a button that goes down and up within one call
    // still gives a full click.
    if (input.GetMouseButtonDown(0) && !pressing_) PointerDown(-1, mouse);
    if (pressing_) data_.position = mouse;
    if (input.GetMouseButtonUp(0) && pressing_) PointerUp(mouse, true);
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    GameObject* hit = Raycast(position);
    data_ = {};
    data_.pointerId = pointerId;
    data_.position = position;
    data_.pressPosition = position;
    data_.pointerCurrentRaycast = hit;
    pressing_ = true;
    upTarget_.Reset();
    clickTarget_.Reset();
    if (!hit) return;  // pressed on nothing: the release will be ignored too
    GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // Both targets are stored before any handler runs. The release then goes to the object that
    // was pressed, even when the pointer has moved off it.
    upTarget_ = FindHandler<IPointerUpHandler>(hit);
    clickTarget_ = clickTarget;
    // An object that handles only clicks still counts as the pressed one.
    data_.pointerPress = downTarget ? downTarget : clickTarget;
    data_.eligibleForClick = clickTarget != nullptr;
    Dispatch<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::PointerUp(Vector2 position, bool allowClick) {
    // Cleared before the handlers run, so the press already counts as over while they do.
    pressing_ = false;
    data_.position = position;
    GameObject* hit = Raycast(position);
    data_.pointerCurrentRaycast = hit;
    GameObject* clickTarget = clickTarget_.Get();
    // Compares the click handlers found, not the objects hit: pressing a button's icon and
    // releasing on its label still clicks. Sliding onto another button doesn't, and neither does a
    // cancel, which passes allowClick as false.
    const bool click = allowClick && clickTarget && hit && FindHandler<IPointerClickHandler>(hit) == clickTarget;
    data_.eligibleForClick = click;
    Dispatch<IPointerUpHandler>(upTarget_.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    // The up handler may have destroyed the clicked object: look it up again.
    if (click && clickTarget_.Get())
        Dispatch<IPointerClickHandler>(clickTarget_.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    upTarget_.Reset();
    clickTarget_.Reset();
}

}  // namespace engine
