#pragma once

// The engine's sample scene: a few stacked tiles with pictures, a title and a hint. Tapping a
// free-standing tile makes it hop. It shows that drawing, text, tweens and touches work until
// the game's own scenes take over.

#include "engine/core/World.h"

namespace app {

inline constexpr const char* kSampleSceneName = "EngineSample";

void RegisterSampleScene(engine::World& world);

}  // namespace app
