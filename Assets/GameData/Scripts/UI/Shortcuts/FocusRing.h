// SPDX-License-Identifier: MIT
#pragma once

// The keyboard's focus over the buttons: Tab and Shift+Tab move a ring over the buttons of the
// topmost screen, in reading order (top to bottom, then left to right), and Space or Enter press
// the one under it (KeyboardShortcuts does the pressing). The buttons it visits are the ones a
// click on their middle would reach now, so a dialog's backdrop keeps the ring on the dialog, a
// popup's on the popup, and a transition shows no ring at all.
//
// The ring follows its button every frame (a popup that grows in, a panel that slides) and is
// hidden while the button cannot be reached; it comes back when the button can be reached again
// (a dialog over it answered), unless the player moved it elsewhere meanwhile. The pointer and
// the arrow keys hide it.
//
// The scene builder gives it the image that draws the ring, on a canvas above every screen, and
// the ring's pictures by shape (their width to height); the picture nearest in shape to the
// button and its margin is the one drawn.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace Lumiq {

class FocusRing : public engine::Component {
public:
    // Canvas units between a button's edge and the ring's outer edge.
    static constexpr float kMargin = 26.0f;

    struct Shape {
        float aspect = 1.0f;  // width / height
        std::shared_ptr<const engine::Sprite> sprite;
    };
    engine::Ref<engine::Image> image;
    std::vector<Shape> shapes;

    static FocusRing* Instance();
    static inline engine::Ref<FocusRing> instance;

    // Every button a click could reach now, in reading order.
    static std::vector<engine::GameObject*> Reachable();

    // Tab (+1) or Shift+Tab (-1): on to the next or previous reachable button, round the end;
    // the first (or the last) when the ring is hidden or its button cannot be reached. False
    // when no button can be reached.
    bool Step(int step);
    void Hide();
    // The button under the ring while it is shown and a click could reach it.
    engine::GameObject* Focused() const;

    void Awake() override;
    void Update() override;

private:
    void Show();

    engine::Ref<engine::GameObject> focused_;
    bool shown_ = false;
};

}  // namespace Lumiq
