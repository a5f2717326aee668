// SPDX-License-Identifier: MIT
#include "engine/ui/CanvasTree.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Computes each element's rect, matrix and group settings from its parent's finished UIElement, so
// work runs strictly from the top down. Root starts the chain at a canvas and Child adds one
// level. Locate climbs to the top first and then comes back down through Child, which gives the
// same result as the walk.
bool CanvasTree::IsCanvasRoot(const GameObject* object) {
    const Canvas* c = object->GetComponent<Canvas>();
    return c && c->enabled();
}

// The object's own flag is enough: Root has checked the whole hierarchy above, and the walk
// doesn't descend into inactive objects.
bool CanvasTree::IsActive(const GameObject* object) { return object->activeSelf(); }

std::size_t CanvasTree::ChildCount(const GameObject* object) { return object->transform()->children().size(); }

GameObject* CanvasTree::ChildAt(const GameObject* object, std::size_t i) {
    return object->transform()->children()[i]->gameObject();
}

void CanvasTree::ApplyGroup(GameObject* object, UIElement& e) {
    for (const auto& c : object->components()) {
        auto* group = dynamic_cast<CanvasGroup*>(c.get());
        if (!group || !group->IsAlive() || !group->enabled()) continue;
        // Each factor is clamped before multiplying, so a group can't brighten its subtree: 0.5
        // inside 0.5 gives 0.25, and 2 counts as 1.
        e.alpha *= Clamp01(group->alpha());
        // Once false, a flag stays false for the whole subtree; a group further down can't turn it
        // on again.
        e.blocksRaycasts = e.blocksRaycasts && group->blocksRaycasts();
        e.interactable = e.interactable && group->interactable();
    }
}

bool CanvasTree::Root(Canvas& canvas, const Rect& canvasRect, UIElement& out) {
    GameObject* g = canvas.gameObject();
    if (!g->activeInHierarchy()) return false;
    out = {};
    out.object = g;
    out.rectTransform = g->GetComponent<RectTransform>();
    out.rect = canvasRect;  // a canvas always covers the whole game area
    ApplyGroup(g, out);
    return true;
}

UIElement CanvasTree::Child(const UIElement& parent, GameObject* child) {
    UIElement e;
    e.object = child;
    e.alpha = parent.alpha;
    e.blocksRaycasts = parent.blocksRaycasts;
    e.interactable = parent.interactable;
    e.rectTransform = child->GetComponent<RectTransform>();
    Vector2 pivot{0.5f, 0.5f};
    if (e.rectTransform) {
        e.rect = e.rectTransform->Layout(parent.rect);
        pivot = e.rectTransform->pivot();
    } else {
        e.rect = parent.rect;
    }
    const Transform* t = child->transform();
    const Vector3 s = t->localScale();
    // The pivot is a fraction of the rect: x 100, width 200 and pivot 0.5 put it at 100 + 0.5 *
    // 200 = 200.
    const Vector2 pivotPoint{e.rect.x + pivot.x * e.rect.w, e.rect.y + pivot.y * e.rect.h};
    const Affine2D local = Affine2D::AboutPivot(pivotPoint, t->localRotation(), s.x, s.y);
    // The element's own turn and scale apply first, then the parent's map. Swapping the factors
    // would misplace children of rotated or scaled parents.
    e.matrix = local.IsIdentity() ? parent.matrix : parent.matrix * local;
    ApplyGroup(child, e);
    return e;
}

bool CanvasTree::Locate(GameObject* object, const Rect& canvasRect, UIElement& out) {
    if (!object || !object->activeInHierarchy()) return false;
    std::vector<GameObject*> chain;  // the object up to its canvas (or the top of its tree)
    for (GameObject* g = object; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        chain.push_back(g);
        if (IsCanvasRoot(g)) break;
    }
    GameObject* top = chain.back();
    UIElement e;
    // The climb ends at a canvas root or at an object without a parent, so which one it was has to
    // be tested here.
    if (auto* canvas = top->GetComponent<Canvas>(); canvas && canvas->enabled()) {
        // The result needs no check: the object is active in the hierarchy, so its canvas is too.
        Root(*canvas, canvasRect, e);
    } else {
        // Not under a canvas: the top object is laid out in the canvas rect like a child would be.
        UIElement area;
        area.rect = canvasRect;
        e = Child(area, top);
    }
    // Starts one past rbegin because the top is already in e. For a chain of label, panel, canvas
    // it computes the panel, then the label.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) e = Child(e, *it);
    out = e;
    return true;
}

}  // namespace engine
