// SPDX-License-Identifier: MIT
#include "fuzz/FuzzWorld.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "Nobrin/ListArray/ArrayControl.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// A closed port on the loopback address: the banner list fails at once, nothing leaves the machine.
constexpr const char* kNoBannerList = "http://127.0.0.1:9/banner.json";

// The folder of this process, removed at a normal exit (a crash leaves it for the reproducer's
// sake; tools/fuzz.sh runs every target inside a temp folder of its own and removes that).
fs::path& ProcessFolder() {
    // The path is built on the first call, inside the function, so it exists before whatever code
    // asks for it first. It stays empty until MakeProcessFolder() has made the folder.
    static fs::path folder;
    return folder;
}

// Runs from std::atexit. The empty test keeps remove_all away from a path that was never set, and
// the error code overload keeps a failed removal from throwing during exit.
void RemoveProcessFolder() {
    std::error_code ec;
    if (!ProcessFolder().empty()) fs::remove_all(ProcessFolder(), ec);
}

fs::path MakeProcessFolder() {
    std::error_code ec;
    // mkdtemp replaces the six X characters in place, so `pattern` holds the real folder name
    // after the call and each process gets its own.
    std::string pattern = (fs::temp_directory_path(ec) / "lumiq-fuzz-XXXXXX").string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) FailCheck("cannot make a temporary folder under TMPDIR");
    // This call constructs the static path before the handler is registered. Exit work runs in
    // reverse order, so the handler still finds the path alive; registering first would let the
    // path be destroyed before it is read.
    ProcessFolder() = pattern;
    std::atexit(RemoveProcessFolder);
    return pattern;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    // The error code is not looked at here: if the folder is missing, the stream fails to open and
    // the test on `out` below reports it.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) FailCheck("cannot write " + path.string());
}

}  // namespace

FuzzWorld::FuzzWorld() : root_(MakeProcessFolder()) {
    dataDir_ = root_ / "data";
    overlayDir_ = root_ / "resources";
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    fs::create_directories(overlayDir_, ec);
    fs::create_directories(root_ / "home", ec);
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");

    // Set before the world exists, so no banner made in it can start with another address.
    Lumiq::BannerController::SetListAddressOverride(kNoBannerList);
    engine::WorldConfig config;
    config.dataDir = dataDir_.string();
    config.assetRoot = LUMIQ_SOURCE_ASSETS;
    config.resourceRoot = std::string(LUMIQ_SOURCE_ASSETS) + "/Resources";
    config.resourceOverlay = overlayDir_.string();
    world_ = std::make_unique<engine::World>(backend_, config);
}

FuzzWorld& FuzzWorld::Get(bool bootGame) {
    // Never destroyed: the game's objects stay alive until the process ends, as in the game.
    static FuzzWorld* instance = [bootGame] {
        auto* made = new FuzzWorld();
        if (bootGame) made->BootGame();
        return made;
    }();
    return *instance;
}

void FuzzWorld::BootGame() {
    engine::LogCapture log;
    Nobrin::ListArray::ArrayControl::Seed(1);  // the same deal in every run of a target
    Lumiq::Scenes::RegisterGameScenes(*world_);
    world_->LoadScene(Lumiq::Scenes::kSplashScene);
    // The splash scene has to move on by itself; the 30 seconds are game time.
    if (!RunUntil([this] { return world_->activeScene() == Lumiq::Scenes::kMainScene; }, 30.0))
        FailCheck("the game did not reach the main menu", &log);
    Step(30);
    auto* menu = world_->FindObjectOfType<Lumiq::MainMenuController>();
    if (!menu) FailCheck("the main menu has no controller", &log);
    menu->DoStart();
    if (!RunUntil(LevelInPlay, 30.0)) FailCheck("the game did not start a level", &log);
}

bool FuzzWorld::LevelInPlay() {
    const Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    // The order matters: the instance may be null, and the board is asked for only once there is
    // one.
    return play && play->CurrentBoard() && !play->IsCleared() && !play->IsGameOver();
}

void FuzzWorld::WriteData(std::string_view name, std::string_view bytes) const {
    WriteFile(dataDir_ / std::string(name), bytes);
}

void FuzzWorld::WriteOverlay(std::string_view relative, std::string_view bytes) const {
    WriteFile(overlayDir_ / std::string(relative), bytes);
}

void FuzzWorld::RemoveData(std::string_view prefix) const {
    std::error_code ec;
    // With an error code a folder that cannot be opened gives an empty loop. Only direct entries
    // are visited.
    for (const auto& entry : fs::directory_iterator(dataDir_, ec)) {
        const std::string file = entry.path().filename().string();
        // rfind from position 0 can match only at the start: "gameservices-" takes
        // "gameservices-leaderboards.json" and also its ".broken" copy. An empty prefix matches
        // every name.
        if (file.rfind(prefix, 0) == 0) fs::remove(entry.path(), ec);
    }
}

void FuzzWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step();
}

bool FuzzWorld::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double end = world_->time() + maxSeconds;
    // The condition is tested before each frame, so one that already holds costs no step.
    while (world_->time() < end) {
        if (condition()) return true;
        world_->Step();
    }
    // The last frame may have made the condition true just as the time ran out, so it is asked
    // once more.
    return condition();
}

void FailCheck(std::string_view what, const engine::LogCapture* log) {
    std::fprintf(stderr, "==fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    if (log) {
        for (const std::string& line : log->Lines()) std::fprintf(stderr, "  log: %s\n", line.c_str());
    }
    // abort() need not flush streams and skips the atexit handlers, so the text is pushed out here
    // and the temporary folder stays on disk.
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzz
