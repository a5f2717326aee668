// SPDX-License-Identifier: MIT
#pragma once

// A headless world for tests: a temporary data folder (removed afterwards), the shipped
// resources, a fixed 1/60 s step. Input is injected through world().input() between steps.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/World.h"

namespace engine::testing {

// A closed port on the loopback address: a banner list fetched from here fails at once.
inline constexpr const char* kNoBannerList = "http://127.0.0.1:9/banner.json";

// A fresh empty folder under the system's temp folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // Writes a file (creating folders) and returns its full path.
    std::string Write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path path_;
};

struct TestWorldOptions {
    HeadlessOptions headless;
    std::string resourceOverlay;  // searched before the shipped resources
    std::string dataDir;          // empty: a fresh temporary folder
};

class TestWorld {
public:
    explicit TestWorld(TestWorldOptions options = {});
    ~TestWorld();

    World& world() { return *world_; }
    HeadlessBackend& backend() { return backend_; }
    InputState& input() { return world_->input(); }
    const std::string& dataDir() const { return dataDir_; }

    // Runs n frames.
    void Step(int frames = 1);
    // Runs frames until at least `seconds` of game time have passed.
    void Advance(double seconds);
    // Runs frames until `condition` holds or `maxSeconds` of game time pass; true if it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds = 10.0);

    // A mouse click at window pixels (bottom-left origin): press in one frame, release the next.
    void Click(Vector2 screen);
    // A key pressed in one frame and released in the next, with `held` (Ctrl, Shift ...) held
    // down from before the press until after the release, as a player's fingers do.
    void PressKey(KeyCode key, std::initializer_list<KeyCode> held = {});

private:
    std::unique_ptr<TempDir> tempDir_;
    std::string dataDir_;
    HeadlessBackend backend_;
    std::unique_ptr<World> world_;
};

}  // namespace engine::testing
