// SPDX-License-Identifier: MIT
#pragma once

// Walks a canvas's object tree the way it is drawn: depth first, parents before children, later
// siblings after (above) earlier ones. For every active object it works out the layout rect, the
// map from the element's frame to canvas units (its Transform's rotation and scale about the
// pivot, composed down the tree) and what the CanvasGroups above it say. The render system draws
// from this walk and the event system raycasts against it, so both always agree.
//
// A canvas below another canvas is not part of the outer walk: it is drawn as a canvas of its own,
// in its own sorting order.

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

struct UIElement {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;  // null: the element fills its parent's rect
    Rect rect;              // layout rect, in the frame of `matrix`
    Affine2D matrix;        // the element's frame to canvas units
    float alpha = 1.0f;     // product of the CanvasGroup alphas from the canvas down
    bool blocksRaycasts = true;
    bool interactable = true;
};

class CanvasTree {
public:
    // Visits every active object under `canvas` (its own object first).
    template <class Visit>
    static void Walk(Canvas& canvas, const Rect& canvasRect, Visit&& visit) {
        UIElement root;
        if (!Root(canvas, canvasRect, root)) return;
        WalkFrom(root, visit);
    }

    // Works out one element from its parent.
    static UIElement Child(const UIElement& parent, GameObject* child);
    // The element for any object of a canvas tree (walking up to its canvas); false when the
    // object is inactive. Objects outside any canvas are laid out in `canvasRect`.
    static bool Locate(GameObject* object, const Rect& canvasRect, UIElement& out);
    // Whether `object` starts a canvas of its own (an enabled Canvas on it).
    static bool IsCanvasRoot(const GameObject* object);

private:
    static bool Root(Canvas& canvas, const Rect& canvasRect, UIElement& out);
    static void ApplyGroup(GameObject* object, UIElement& e);
    static std::size_t ChildCount(const GameObject* object);
    static GameObject* ChildAt(const GameObject* object, std::size_t i);
    static bool IsActive(const GameObject* object);

    template <class Visit>
    static void WalkFrom(const UIElement& e, Visit& visit) {
        visit(e);
        const std::size_t n = ChildCount(e.object);
        for (std::size_t i = 0; i < n; ++i) {
            GameObject* child = ChildAt(e.object, i);
            if (!IsActive(child) || IsCanvasRoot(child)) continue;
            WalkFrom(Child(e, child), visit);
        }
    }
};

}  // namespace engine
