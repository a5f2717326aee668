// SPDX-License-Identifier: MIT
#pragma once

// Settings for a UI subtree: `alpha` multiplies the colours of everything below (groups nest by
// multiplying), `blocksRaycasts` false lets touches pass through the subtree, `interactable`
// false makes its buttons ignore pointers.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }

private:
    float alpha_ = 1.0f;
    bool blocksRaycasts_ = true;
    bool interactable_ = true;
};

}  // namespace engine
