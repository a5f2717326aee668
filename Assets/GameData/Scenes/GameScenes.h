#pragma once

// The game's three scenes, registered with the world by name: the splash scene (loaded at
// launch), "MainScene" and "PlayScene".

#include "engine/core/World.h"

namespace Lumiq::Scenes {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainScene = "MainScene";
inline constexpr const char* kPlayScene = "PlayScene";

// Sorting orders of the persistent canvases: dialogs above popups, the transition cover above all.
inline constexpr int kOptionsCanvasOrder = 600;
inline constexpr int kDialogCanvasOrder = 700;
inline constexpr int kTransitionCanvasOrder = 900;

void RegisterGameScenes(engine::World& world);

void BuildSplashScene();
void BuildMainScene();
void BuildPlayScene();

}  // namespace Lumiq::Scenes
