// SPDX-License-Identifier: MIT
#pragma once

// The world a fuzz target runs in: one per process, made on first use and kept to the end. It is
// headless (virtual clock, no window, no sound device), keeps its data and resource-overlay
// folders in a fresh folder under the system's temp folder (TMPDIR) that is removed when the
// process exits normally, and never reaches the network: the banner list comes from a closed
// loopback port and HOME points into the temp folder, so nothing can touch the real home.
//
// Log lines are kept quiet while a target runs; FailCheck prints them with the failure, so a
// reproducer shows what the game said about its input.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace fuzz {

class FuzzWorld {
public:
    // The process's world. The first call makes the folders and the world; `bootGame` (on the
    // first call only) also starts the game as a player does: splash scene, main menu, start
    // button, until a level is in play.
    static FuzzWorld& Get(bool bootGame = false);

    engine::World& world() { return *world_; }
    engine::HeadlessBackend& backend() { return backend_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& overlayDir() const { return overlayDir_; }

    // Plain writes (no flush to the disk: nothing needs to survive a crash here); folders are
    // created as needed. Data files go to the data folder, resources to the overlay.
    void WriteData(std::string_view name, std::string_view bytes) const;
    void WriteOverlay(std::string_view relative, std::string_view bytes) const;
    // Removes every file of the data folder whose name starts with `prefix`.
    void RemoveData(std::string_view prefix) const;

    // A level of the play scene is on screen and being played (neither won nor lost).
    static bool LevelInPlay();

    void Step(int frames = 1);
    // Frames until `condition` holds or `maxSeconds` of game time pass; true if it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);

    FuzzWorld(const FuzzWorld&) = delete;
    FuzzWorld& operator=(const FuzzWorld&) = delete;

private:
    FuzzWorld();
    void BootGame();

    std::filesystem::path root_;
    std::filesystem::path dataDir_;
    std::filesystem::path overlayDir_;
    engine::HeadlessBackend backend_;
    std::unique_ptr<engine::World> world_;
};

// Reading `bytes` as text, as the game's readers receive a file's content.
inline std::string_view AsText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the process with `what` and the captured log lines: a broken promise of a reader is a
// finding just like a crash (libFuzzer keeps the input that caused it).
[[noreturn]] void FailCheck(std::string_view what, const engine::LogCapture* log = nullptr);

inline void Check(bool condition, std::string_view what, const engine::LogCapture* log = nullptr) {
    if (!condition) FailCheck(what, log);
}

}  // namespace fuzz
