// SPDX-License-Identifier: MIT
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/CanvasTree.h"

namespace engine {
namespace {

// The parent's layout rect in canvas units (layout only), or the whole canvas at the top.
Rect ParentCanvasRect(const RectTransform& rt, const CanvasSpace& space) {
    const GameObject* g = rt.gameObject();
    if (CanvasTree::IsCanvasRoot(g) || !g->transform()->parent()) return space.CanvasRect();
    GameObject* parent = g->transform()->parent()->gameObject();
    // CanvasRect calls back into this function, so each query resolves the layout recursively up
    // to the canvas; no result is cached.
    if (const auto* prt = parent->GetComponent<RectTransform>()) return prt->CanvasRect();
    // A parent without a RectTransform fills its own parent.
    Rect r = space.CanvasRect();
    // If the walk meets the canvas root or the top of the tree first, r stays the whole canvas.
    for (GameObject* p = parent; p; p = p->transform()->parent() ? p->transform()->parent()->gameObject() : nullptr) {
        if (CanvasTree::IsCanvasRoot(p)) break;
        if (const auto* above = p->GetComponent<RectTransform>()) {
            r = above->CanvasRect();
            break;
        }
    }
    return r;
}

}  // namespace

void RectTransform::Stretch() {
    anchorMin_ = {0.0f, 0.0f};
    anchorMax_ = {1.0f, 1.0f};
    anchoredPosition_ = {};
    sizeDelta_ = {};
}

// Example in x: a parent from 0 to 800, anchors 0 and 1, pivot 0.5, sizeDelta -20 and no offset
// give w = 780, the pivot at 400 and x = 400 - 390 = 10, a margin of 10 on both sides.
Rect RectTransform::Layout(const Rect& p) const {
    const float w = (anchorMax_.x - anchorMin_.x) * p.w + sizeDelta_.x;
    const float h = (anchorMax_.y - anchorMin_.y) * p.h + sizeDelta_.y;
    const float ax = p.x + Lerp(anchorMin_.x, anchorMax_.x, pivot_.x) * p.w;
    const float ay = p.y + Lerp(anchorMin_.y, anchorMax_.y, pivot_.y) * p.h;
    const float px = ax + anchoredPosition_.x;
    const float py = ay + anchoredPosition_.y;
    return {px - pivot_.x * w, py - pivot_.y * h, w, h};
}

Rect RectTransform::rect() const {
    const Rect r = CanvasRect();
    return {-pivot_.x * r.w, -pivot_.y * r.h, r.w, r.h};
}

Rect RectTransform::CanvasRect() const {
    const CanvasSpace space = CanvasSpace::Current();
    // The canvas root covers the whole canvas whatever its own anchors and size say.
    if (CanvasTree::IsCanvasRoot(gameObject())) return space.CanvasRect();
    return Layout(ParentCanvasRect(*this, space));
}

Vector2 RectTransform::CanvasPosition() const {
    const Rect r = CanvasRect();
    return {r.x + pivot_.x * r.w, r.y + pivot_.y * r.h};
}

void RectTransform::SetCanvasPosition(Vector2 canvasPoint) {
    // Adding the difference is enough because anchoredPosition moves the pivot one for one,
    // whatever the anchors and size are.
    anchoredPosition_ += canvasPoint - CanvasPosition();
}

Vector3 RectTransform::WorldPosition() const {
    const CanvasSpace space = CanvasSpace::Current();
    const Vector2 screen = space.CanvasToScreen(CanvasPosition());
    const Camera* camera = Camera::main();
    // Without a main camera the result is the screen point in pixels, while SetWorldPosition
    // leaves the element where it is.
    if (!camera) return Vector3(screen);
    return camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.0f));
}

void RectTransform::SetWorldPosition(Vector3 world) {
    const Camera* camera = Camera::main();
    if (!camera) return;
    const CanvasSpace space = CanvasSpace::Current();
    SetCanvasPosition(space.ScreenToCanvas(camera->WorldToScreenPoint(world).xy()));
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    const CanvasSpace space = CanvasSpace::Current();
    UIElement e;
    if (!CanvasTree::Locate(gameObject(), space.CanvasRect(), e)) return false;
    Affine2D inverse;
    // A matrix without an inverse, such as one with a zero scale, leaves no area to hit.
    if (!e.matrix.Inverse(inverse)) return false;
    // The point goes back through the drawing matrix, so it can be tested against the unrotated,
    // unscaled layout rect.
    return e.rect.Contains(inverse.Apply(space.ScreenToCanvas(screen)));
}

Canvas* RectTransform::canvas() const {
    // The search starts at this object itself and gives null when no canvas root is found up to
    // the top.
    for (Transform* t = gameObject()->transform(); t; t = t->parent())
        if (CanvasTree::IsCanvasRoot(t->gameObject())) return t->gameObject()->GetComponent<Canvas>();
    return nullptr;
}

}  // namespace engine
