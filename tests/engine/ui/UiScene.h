// SPDX-License-Identifier: MIT
#pragma once

// Building blocks for UI scene tests: a canvas, elements placed in canvas units, buttons that
// count their clicks, and the screen point of a canvas point.

#include <stdexcept>
#include <string>

#include "engine/backends/headless/HeadlessGraphics.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace engine::testing {

inline GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<RectTransform>();
    g->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    return g;
}

// An element anchored at the canvas's bottom-left corner of its parent, pivot at its centre:
// `centre` and `size` are canvas units.
inline GameObject* MakeElement(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent->transform());
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition(centre);
    rt->SetSizeDelta(size);
    return g;
}

inline Image* MakeImage(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
    return MakeElement(name, parent, centre, size)->AddComponent<Image>();
}

struct CountedButton {
    Button* button = nullptr;
    int clicks = 0;
};

inline void MakeButton(CountedButton& out, const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
    Image* image = MakeImage(name, parent, centre, size);
    out.button = image->gameObject()->AddComponent<Button>();
    out.button->onClick.Add([&out] { ++out.clicks; });
}

// The component of type T on an object; a test that finds none fails with an exception.
template <class T>
T& Require(const GameObject* g) {
    T* c = g->GetComponent<T>();
    if (!c) throw std::logic_error("missing component on " + g->name());
    return *c;
}

// Window pixels (bottom-left origin) of a canvas point in the current world.
inline Vector2 Screen(Vector2 canvasPoint) { return CanvasSpace::Current().CanvasToScreen(canvasPoint); }

}  // namespace engine::testing
