// lumiq: plays the game in a window, or headless for bots and checks.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetRoot.h"
#include "app/CommandLine.h"
#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "app/AutoPlayer.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/backends/sdl/SdlPaths.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "platform/Localization.h"

namespace {

// Read while the program is loaded, before main runs: the process start as near as the program
// itself can tell (start-up figures are measured from here).
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "lumiq: %s\nTry 'lumiq --help'.\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    for (const std::string& name : parsed.notYetAvailable)
        engine::Log("lumiq: " + name + " is not available yet (it comes with a later part of the game); ignored");
    if (options.headless && !options.screenshot.empty())
        engine::Log("lumiq: --screenshot needs the window backend; no screenshot in a headless run");

    engine::WorldConfig config;
    config.assetRoot = app::FindAssetRoot(argc > 0 ? argv[0] : "");
    config.resourceRoot = config.assetRoot + "/Resources";
    config.resourceOverlay = options.resources;
    config.dataDir = options.dataDir.empty() ? engine::DefaultDataDir("Nobrin", "Lumiq") : options.dataDir;
    if (config.dataDir.empty()) {
        std::fprintf(stderr, "lumiq: no data folder could be found; give one with --data-dir DIR\n");
        return 1;
    }

    std::unique_ptr<engine::Backend> backend;
    if (options.headless) {
        backend = std::make_unique<engine::HeadlessBackend>();
    } else {
        auto sdl = std::make_unique<engine::SdlBackend>();
        if (!sdl->ok()) {
            std::fprintf(stderr, "lumiq: the window could not be opened (try --headless)\n");
            return 1;
        }
        // Reading a frame back costs time, so only when a screenshot will be written.
        if (!options.screenshot.empty()) sdl->sdlGraphics().SetKeepFramePixels(true);
        backend = std::move(sdl);
    }

    int exitCode = 0;
    {
        engine::World world(*backend, config);
        if (!options.lang.empty()) platform::Localization::SetLanguage(options.lang);
        if (options.seed) Nobrin::ListArray::ArrayControl::Seed(static_cast<int>(*options.seed));
        if (!options.bannerUrl.empty()) Lumiq::BannerController::SetListAddressOverride(options.bannerUrl);
        Lumiq::Scenes::RegisterGameScenes(world);
        world.LoadScene(Lumiq::Scenes::kSplashScene);
        engine::Ref<app::AutoPlayer> bot;
        if (options.autoplay) {
            engine::GameObject* botObject = engine::GameObject::Create("AutoPlayer");
            botObject->DontDestroyOnLoad();
            bot = botObject->AddComponent<app::AutoPlayer>(*options.autoplay);
        }
        engine::Log("lumiq: started on the " + backend->Name() + " backend, data in " + config.dataDir);
        bool firstFrameReported = false;
        while (world.Step()) {
            if (!firstFrameReported) {
                firstFrameReported = true;
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - g_processStart);
                engine::Log("lumiq: first frame drawn after " + std::to_string(ms.count()) + " ms");
            }
            if (options.quitAfter && world.time() >= *options.quitAfter) break;
        }
        if (bot) exitCode = bot->exitCode();
        if (!options.screenshot.empty() && !options.headless) {
            if (backend->graphics().SaveScreenshot(options.screenshot)) {
                engine::Log("lumiq: screenshot written to " + options.screenshot);
            } else {
                engine::Log("lumiq: the screenshot could not be written to " + options.screenshot);
                exitCode = 1;
            }
        }
    }
    return exitCode;
}
