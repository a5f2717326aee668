// SPDX-License-Identifier: MIT
#include "support/TestWorld.h"

#include "GameData/Scripts/Controllers/BannerController.h"

#include <atomic>
#include <fstream>
#include <random>

#include <unistd.h>

namespace engine::testing {

// Gives a test its own game world and moves it frame by frame. TempDir makes a fresh folder and
// removes it at the end; TestWorld uses one for data unless the options name a folder, and joins
// it with the source assets and the headless backend. Click and PressKey feed input and then step,
// so each change gets a frame.
TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("lumiq-test-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        // Returns false for a folder that already exists, so a name in use leads to another try
        // with the next counter value.
        if (std::filesystem::create_directories(candidate, ec)) {
            path_ = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken away write permission, which would keep the contents from being
    // removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& content) const {
    const auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out << content;
    return full.string();
}

namespace {
// Also fills temp when it makes a folder, so tempDir_ has to be constructed before dataDir_, whose
// initializer calls this.
std::string PrepareDataDir(const TestWorldOptions& options, std::unique_ptr<TempDir>& temp) {
    if (!options.dataDir.empty()) return options.dataDir;
    temp = std::make_unique<TempDir>();
    return temp->str();
}
}  // namespace

TestWorld::TestWorld(TestWorldOptions options)
    : dataDir_(PrepareDataDir(options, tempDir_)), backend_(options.headless) {
    // Tests talk to no one outside this machine: the banner list comes from a closed loopback
    // port unless a test serves one itself.
    Lumiq::BannerController::SetListAddressOverride(kNoBannerList);
    WorldConfig config;
    config.dataDir = dataDir_;
    config.assetRoot = LUMIQ_SOURCE_ASSETS;
    config.resourceRoot = std::string(LUMIQ_SOURCE_ASSETS) + "/Resources";
    config.resourceOverlay = options.resourceOverlay;
    world_ = std::make_unique<World>(backend_, config);
}

// The world goes first, while the backend and folder it was built on still exist.
TestWorld::~TestWorld() { world_.reset(); }

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Step();
}

void TestWorld::Advance(double seconds) {
    // The small margin keeps rounding in the summed frame times from costing an extra frame.
    const double end = world_->time() + seconds - 1e-9;
    while (world_->time() < end) world_->Step();
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    const double end = world_->time() + maxSeconds;
    while (world_->time() < end) {
        // Checked before stepping, so a condition that already holds uses no frame; the check
        // after the loop covers the last step.
        if (condition()) return true;
        world_->Step();
    }
    return condition();
}

void TestWorld::Click(Vector2 screen) {
    input().FeedMouseMove(screen);
    input().FeedMouseButton(true, screen);
    Step();
    input().FeedMouseButton(false, screen);
    Step();
}

void TestWorld::PressKey(KeyCode key, std::initializer_list<KeyCode> held) {
    // Modifiers go down before the key and come up after it, so they are held throughout its
    // press.
    for (KeyCode modifier : held) input().FeedKey(modifier, true);
    input().FeedKey(key, true);
    Step();
    input().FeedKey(key, false);
    for (KeyCode modifier : held) input().FeedKey(modifier, false);
    Step();
}

}  // namespace engine::testing
