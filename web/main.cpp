// SPDX-License-Identifier: MIT
// Lumiq in the browser: the page (web/site/page.js) unpacks the game's data into /game and the
// player's saved files from the browser's storage into /data, then calls main, which starts the
// game in the page's animation frames and returns.

#include <memory>

#include "GameData/Scenes/GameScenes.h"
#include "engine/backends/web/WebBackend.h"
#include "engine/backends/web/WebLoop.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

int main() {
    engine::WorldConfig config;
    config.assetRoot = "/game";
    config.resourceRoot = "/game/Resources";
    config.dataDir = "/data";

    auto backend = std::make_unique<engine::WebBackend>();
    auto world = std::make_unique<engine::World>(*backend, config);
    Lumiq::Scenes::RegisterGameScenes(*world);
    world->LoadScene(Lumiq::Scenes::kSplashScene);
    engine::Log("lumiq: started on the " + backend->Name() + " backend, data in " + config.dataDir);
    engine::WebLoop::Start(std::move(backend), std::move(world));
    return 0;
}
