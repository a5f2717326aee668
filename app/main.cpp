// SPDX-License-Identifier: MIT
// lumiq: plays the game in a window, or headless for bots and checks.

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AssetRoot.h"
#include "app/CommandLine.h"
#include "app/DataFolderLock.h"
#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/InGame/EffectRandom.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "GameData/Scripts/Credits/Credits.h"
#include "Nobrin/Common/Common.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "app/AutoPlayer.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlGraphics.h"
#include "engine/backends/sdl/SdlPaths.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/storage/Storage.h"
#include "engine/system/WindowState.h"
#include "platform/Localization.h"

namespace {

// Read while the program is loaded, before main runs: the process start as near as the program
// itself can tell (start-up figures are measured from here).
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

// --credits: the credits screen's text, in the language the game would play in. A world without
// a window or a data folder is enough to read the phrase tables; its start-up lines stay quiet.
std::string CreditsText(const engine::WorldConfig& gameConfig, const std::string& lang) {
    engine::HeadlessBackend backend;
    engine::WorldConfig config = gameConfig;
    config.dataDir.clear();
    engine::World world(backend, config);
    if (!lang.empty()) platform::Localization::SetLanguage(lang);
    return Lumiq::Credits::Text();
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::ParseCommandLine(args);
    const auto usageError = [](const std::string& error) {
        std::fprintf(stderr, "lumiq: %s\nTry 'lumiq --help'.\n", error.c_str());
        return app::kExitUsage;
    };
    if (!parsed.error.empty()) return usageError(parsed.error);
    const app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(app::HelpText(Lumiq::BannerController::Settings{}.ListURL).c_str(), stdout);
        return app::kExitOk;
    }
    if (options.version) {
        std::fputs(app::VersionText(Nobrin::Common::ApplicationVersion()).c_str(), stdout);
        return app::kExitOk;
    }

    // Where the data was found is said once the command line is known to be right, and not at
    // all when only the credits are printed.
    std::vector<std::string> foundLines;
    engine::WorldConfig config;
    {
        const engine::LogCapture found;
        config.assetRoot = app::FindAssetRoot(argc > 0 ? argv[0] : "");
        foundLines = found.Lines();
    }
    config.resourceRoot = config.assetRoot + "/Resources";
    config.resourceOverlay = options.resources;
    if (!options.lang.empty()) {
        const std::string error =
            app::CheckLanguage(options.lang, app::LanguagesIn({config.resourceOverlay, config.resourceRoot}));
        if (!error.empty()) return usageError(error);
    }
    if (options.credits) {
        const engine::LogCapture quiet;  // the credits' own world, without a window or data folder
        std::fputs(CreditsText(config, options.lang).c_str(), stdout);
        return app::kExitOk;
    }
    for (const std::string& line : foundLines) engine::Log(line);
    config.dataDir = options.dataDir.empty() ? engine::DefaultDataDir("Nobrin", "Lumiq") : options.dataDir;
    if (config.dataDir.empty()) {
        std::fprintf(stderr, "lumiq: no data folder could be found; give one with --data-dir DIR\n");
        return app::kExitFailure;
    }
    // Before anything reads the folder: a second game on it would overwrite this one's progress.
    const app::DataFolderLock lock = app::DataFolderLock::Take(config.dataDir);
    if (lock.outcome() == app::DataFolderLock::Outcome::Busy) {
        const std::string holder = lock.holder() ? " (process " + std::to_string(*lock.holder()) + ")" : "";
        std::fprintf(stderr,
                     "lumiq: another Lumiq%s is already playing on the data folder %s; close it first, or give "
                     "this one another folder with --data-dir DIR\n",
                     holder.c_str(), config.dataDir.c_str());
        return app::kExitFailure;
    }
    if (lock.outcome() == app::DataFolderLock::Outcome::Unavailable)
        engine::Log("lumiq: the data folder could not be locked (" + lock.problem() +
                    "); a second game on it would not be stopped");

    std::unique_ptr<engine::Backend> backend;
    engine::SdlBackend* window = nullptr;
    if (options.headless) {
        backend = std::make_unique<engine::HeadlessBackend>();
    } else {
        // The window opens as the player left it (window.json in the data folder).
        engine::SdlBackendOptions windowOptions;
        if (const auto remembered = engine::WindowState::Load(engine::Storage(config.dataDir))) {
            windowOptions.width = remembered->width;
            windowOptions.height = remembered->height;
            windowOptions.fullscreen = remembered->fullscreen;
        }
        auto sdl = std::make_unique<engine::SdlBackend>(windowOptions);
        if (!sdl->ok()) {
            // One line that says why: no display (over SSH, say), or what SDL said.
            std::fprintf(stderr, "lumiq: %s; try --headless\n", sdl->failure().c_str());
            return app::kExitFailure;
        }
        // Reading a frame back costs time, so only when a screenshot will be written.
        if (!options.screenshot.empty()) sdl->sdlGraphics().SetKeepFramePixels(true);
        window = sdl.get();
        backend = std::move(sdl);
    }

    int exitCode = app::kExitOk;
    {
        engine::World world(*backend, config);
        if (!options.lang.empty()) platform::Localization::SetLanguage(options.lang);
        if (options.seed) {
            // The deals, and the decoration's draws (effects, the title's pictures), so that a
            // seeded run repeats frame for frame.
            Nobrin::ListArray::ArrayControl::Seed(static_cast<int>(*options.seed));
            Lumiq::EffectRandom::Seed(*options.seed);
        }
        // In a window no tap waits on the disk: the snapshot is written by a thread of its own.
        // Headless runs write it at once, on their own clock.
        Lumiq::SaveProcessManager::SetWriteInBackground(window != nullptr);
        if (!options.bannerUrl.empty()) Lumiq::BannerController::SetListAddressOverride(options.bannerUrl);
        Lumiq::BannerController::SetListFetching(app::FetchesBannerList(options));
        Lumiq::Scenes::RegisterGameScenes(world);
        world.LoadScene(Lumiq::Scenes::kSplashScene);
        engine::Ref<app::AutoPlayer> bot;
        if (options.autoplay) {
            engine::GameObject* botObject = engine::GameObject::Create("AutoPlayer");
            botObject->DontDestroyOnLoad();
            bot = botObject->AddComponent<app::AutoPlayer>(*options.autoplay, options.autoplayStyle);
        }
        engine::Log("lumiq: started on the " + backend->Name() + " backend, data in " + config.dataDir);
        // A screen at rest sleeps until its next timer: the end of the run is one.
        if (options.quitAfter) world.WakeAt(*options.quitAfter);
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
        if (window) window->CurrentWindowState().Save(world.storage());
        if (!options.screenshot.empty() && window) {
            if (backend->graphics().SaveScreenshot(options.screenshot)) {
                engine::Log("lumiq: screenshot written to " + options.screenshot);
            } else {
                engine::Log("lumiq: the screenshot could not be written to " + options.screenshot);
                exitCode = app::kExitFailure;
            }
        }
    }
    return exitCode;
}
