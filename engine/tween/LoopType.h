// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// How a looping tween begins its next round: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

}  // namespace engine
