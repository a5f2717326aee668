// SPDX-License-Identifier: MIT
#pragma once

// The small number on the Undo and Shuffle buttons: uses left, or "x" when none; "99+" past what
// the badge holds.

#include "engine/core/Component.h"

namespace Lumiq {

class ItemCount : public engine::Component {
public:
    static constexpr int kMostShown = 99;

    void Init(int count);
    // Shows "x" for 0 or less, otherwise the count in decimal digits (kMostShown and "+" above it),
    // in the first UI text among this object and its children.
    void UpdateCount(int count);
};

}  // namespace Lumiq
