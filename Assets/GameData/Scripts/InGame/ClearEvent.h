// SPDX-License-Identifier: MIT
#pragma once

// The burst of pieces that grow in one after another when a level is cleared.

#include <vector>

#include "GameData/Scripts/InGame/ClearElement.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Lumiq {

class ClearEvent : public engine::Component {
public:
    // Collects the pieces among this object's children (itself included, hierarchy order) and
    // hides each at once.
    void Init();
    // Starts piece i with a delay of i * 0.2 s.
    void Show();

    std::vector<engine::Ref<ClearElement>> elements;
};

}  // namespace Lumiq
