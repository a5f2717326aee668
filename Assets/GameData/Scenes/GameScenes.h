// SPDX-License-Identifier: MIT
#pragma once

// The game's three scenes, registered with the world by name: the splash scene (loaded at
// launch), "MainScene" and "PlayScene".

#include "engine/core/World.h"

namespace Lumiq::Scenes {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainScene = "MainScene";
inline constexpr const char* kPlayScene = "PlayScene";

// Sorting orders of the persistent canvases: the transition cover above the popups, the dialogs
// above all. A dialog can open while the screen is covered (a level that cannot be loaded asks
// its question behind a cover that stays up) and must stay within reach of a tap.
inline constexpr int kOptionsCanvasOrder = 600;
inline constexpr int kTransitionCanvasOrder = 900;
inline constexpr int kDialogCanvasOrder = 950;

void RegisterGameScenes(engine::World& world);

void BuildSplashScene();
void BuildMainScene();
void BuildPlayScene();

}  // namespace Lumiq::Scenes
