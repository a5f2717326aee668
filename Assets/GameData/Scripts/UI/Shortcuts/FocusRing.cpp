// SPDX-License-Identifier: MIT
#include "GameData/Scripts/UI/Shortcuts/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/UI/Shortcuts/KeyboardShortcuts.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Lumiq {

namespace {

// Keeps a ring image over one button at a time. Step gathers the buttons a click could press,
// sorts them, and stores the focused one's neighbour in focused_; Show then measures that button
// and sets the ring's place, size and sprite. Hide clears only shown_, so focused_ outlives it,
// but Focused answers null while shown_ is false or the button is out of reach. Update repeats
// Show, which works everything out afresh from the button.
struct Placed {
    engine::GameObject* button = nullptr;
    engine::Vector2 centre;  // canvas units
    engine::Vector2 size;    // canvas units, as drawn
};

// Where the button is drawn on the canvas, if it is drawn at all.
bool Place(engine::GameObject* button, Placed& out) {
    engine::UIElement element;
    if (!engine::CanvasTree::Locate(button, engine::CanvasSpace::Current().CanvasRect(), element)) return false;
    out.button = button;
    out.centre = element.matrix.Apply(element.rect.Center());
    // The rectangle is in the element's own units, so a width of 200 drawn at scale 0.5 counts as
    // 100.
    out.size = {element.rect.w * element.matrix.ScaleX(), element.rect.h * element.matrix.ScaleY()};
    return true;
}

// A button a click could press: an object with an enabled click handler that is not switched off.
bool IsButton(const engine::GameObject& object) {
    bool clickable = false;
    for (const auto& c : object.components()) {
        if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
        // An enabled Button that is not interactable rules out the whole object, even if another
        // component on it handles clicks.
        if (const auto* button = dynamic_cast<const engine::Button*>(c.get()); button && !button->IsInteractable())
            return false;
        clickable = clickable || dynamic_cast<const engine::IPointerClickHandler*>(c.get()) != nullptr;
    }
    return clickable;
}

// Top to bottom in rows, left to right in a row; a button whose middle lies within half a button's
// height of a row's first one belongs to that row.
void SortInReadingOrder(std::vector<Placed>& buttons) {
    std::sort(buttons.begin(), buttons.end(), [](const Placed& a, const Placed& b) { return a.centre.y > b.centre.y; });
    std::vector<Placed> sorted;
    for (std::size_t row = 0; row < buttons.size();) {
        const Placed& first = buttons[row];
        std::size_t end = row + 1;
        // The scan relies on the descending order made above and compares with the row's first
        // button, not the previous one, so small steps can't chain into one long row. With heights
        // of 100 and middles at 500, 470 and 440, the second joins (30 < 50) and the third starts
        // a new row (60).
        while (end < buttons.size() &&
               first.centre.y - buttons[end].centre.y < 0.5f * std::min(first.size.y, buttons[end].size.y))
            ++end;
        std::sort(buttons.begin() + static_cast<std::ptrdiff_t>(row), buttons.begin() + static_cast<std::ptrdiff_t>(end),
                  [](const Placed& a, const Placed& b) { return a.centre.x < b.centre.x; });
        row = end;
    }
}

}  // namespace

FocusRing* FocusRing::Instance() { return FindInstance(instance); }

void FocusRing::Awake() {
    instance = this;
    if (engine::Image* ring = image.Get()) {
        ring->SetRaycastTarget(false);  // it must never take a click meant for the button
        ring->gameObject()->SetActive(false);
    }
}

std::vector<engine::GameObject*> FocusRing::Reachable() {
    std::set<engine::GameObject*> seen;
    std::vector<Placed> buttons;
    for (engine::Component* c : engine::World::Current().FindObjectsOfType<engine::Component>()) {
        engine::GameObject* object = c->gameObject();
        // One object can carry several click handlers; seen lets it into the list once, otherwise
        // Step would stop on it twice.
        if (dynamic_cast<engine::IPointerClickHandler*>(c) == nullptr || !seen.insert(object).second) continue;
        Placed placed;
        if (IsButton(*object) && KeyboardShortcuts::ReachablePoint(object) && Place(object, placed))
            buttons.push_back(placed);
    }
    SortInReadingOrder(buttons);
    std::vector<engine::GameObject*> out;
    out.reserve(buttons.size());
    for (const Placed& p : buttons) out.push_back(p.button);
    return out;
}

bool FocusRing::Step(int step) {
    const std::vector<engine::GameObject*> buttons = Reachable();
    if (buttons.empty()) return false;
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    // Focused gives null for a hidden ring or an unreachable button, and the list holds no null,
    // so the search then ends at end().
    const auto at = std::find(buttons.begin(), buttons.end(), Focused());
    std::ptrdiff_t next = 0;
    // Adding count keeps the remainder from going negative: of three buttons, stepping back from
    // index 0 gives (0 - 1 + 3) % 3 = 2.
    if (at == buttons.end())
        next = step >= 0 ? 0 : count - 1;
    else
        next = ((at - buttons.begin()) + (step >= 0 ? 1 : -1) + count) % count;
    focused_ = buttons[static_cast<std::size_t>(next)];
    shown_ = true;
    Show();
    return true;
}

void FocusRing::Hide() {
    shown_ = false;
    Show();
}

engine::GameObject* FocusRing::Focused() const {
    engine::GameObject* button = focused_.Get();
    if (!shown_ || button == nullptr || !IsButton(*button) || !KeyboardShortcuts::ReachablePoint(button)) return nullptr;
    return button;
}

void FocusRing::Update() { Show(); }

void FocusRing::Show() {
    engine::Image* ring = image.Get();
    if (ring == nullptr) return;
    Placed placed;
    engine::GameObject* button = Focused();
    const bool visible = button != nullptr && Place(button, placed);
    // Only the image is switched off here; shown_ and focused_ stay, which lets a later call bring
    // the ring back.
    ring->gameObject()->SetActive(visible);
    if (!visible) return;
    const engine::Vector2 size{placed.size.x + 2.0f * kMargin, placed.size.y + 2.0f * kMargin};
    // The picture drawn for the nearest shape: the ratio that differs least, by the factor.
    const float aspect = size.x / size.y;
    // Logarithms compare ratios by factor. A 148 by 48 button gives a ring of 200 by 100, aspect
    // 2; between shapes 1 and 3, the second wins, 1.5 times off against 2. With no shapes the
    // sprite stays as it is.
    const Shape* best = nullptr;
    for (const Shape& shape : shapes)
        if (best == nullptr || std::fabs(std::log(shape.aspect / aspect)) < std::fabs(std::log(best->aspect / aspect)))
            best = &shape;
    if (best != nullptr && ring->sprite() != best->sprite) ring->SetSprite(best->sprite);
    auto* rect = ring->gameObject()->GetComponent<engine::RectTransform>();
    // With both anchors on one point the size delta is the ring's full size, not an addition to
    // its parent's.
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetAnchoredPosition(placed.centre);
    rect->SetSizeDelta(size);
}

}  // namespace Lumiq
