// SPDX-License-Identifier: MIT
#pragma once

// The click event of the game's buttons: parameterless listeners, bound by the scene builder or
// added in code, called in the order they were added.

#include "engine/core/Event.h"

namespace Lumiq {

using ButtonClickedEvent = engine::Event<>;

}  // namespace Lumiq
