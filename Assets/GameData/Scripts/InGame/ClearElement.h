// SPDX-License-Identifier: MIT
#pragma once

// One piece of the clear celebration: hidden at scale 0, grows to 1 and vanishes.

#include "engine/core/Component.h"

namespace Lumiq {

class ClearElement : public engine::Component {
public:
    void Awake() override;

    // Stops the piece's scale animation and hides it at once.
    void Init();
    // After `delay` seconds grows from its current scale to 1 over 3 s, then vanishes at once.
    void Show(float delay);
};

}  // namespace Lumiq
