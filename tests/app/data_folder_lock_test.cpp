// SPDX-License-Identifier: MIT
// One game per data folder: while a game plays on a folder, a second one started on it says so and
// leaves at once, and the first one's progress is whole afterwards. The lock dies with its game.

// The lock belongs to the executable, not to a library: its source is compiled in here.
#include "app/DataFolderLock.cpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

extern char** environ;

namespace {

using engine::testing::TempDir;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The highest level cleared, as the game keeps it; none while prefs.json is missing or unreadable.
std::optional<int> SavedLevel(const std::filesystem::path& data) {
    const std::string text = ReadText(data / "prefs.json");
    const auto at = text.find("\"SAVED_LEVEL\"");
    if (at == std::string::npos) return std::nullopt;
    const auto colon = text.find(':', at);
    if (colon == std::string::npos) return std::nullopt;
    try {
        return std::stoi(text.substr(colon + 1));
    } catch (...) {
        return std::nullopt;
    }
}

// A game running in the background, its output in a file.
class Game {
public:
    Game(const std::vector<std::string>& args, const std::filesystem::path& log) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&files);
    }
    ~Game() { Kill(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    pid_t pid() const { return pid_; }
    bool Running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

bool WaitUntil(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::string Lumiq(const std::string& dataDir, const std::string& arguments) {
    return "SDL_AUDIODRIVER=dummy '" + std::string(LUMIQ_EXE) + "' --headless --data-dir '" + dataDir + "' " +
           arguments + " 2>&1";
}

TEST(DataFolderLock, ASecondGameOnTheFolderIsRefusedAndTheFirstKeepsItsProgress) {
    TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    // The first game: a bot with levels enough to outlast the test, on the real game's data folder.
    Game first({LUMIQ_EXE, "--headless", "--autoplay", "1000", "--data-dir", data.string()}, dir.path() / "first.log");
    ASSERT_GT(first.pid(), 0);
    // It holds the folder once its process id is in the lock file, and has progress once a level is cleared.
    ASSERT_TRUE(WaitUntil([&] { return ReadText(data / app::DataFolderLock::kFileName) == std::to_string(first.pid()) + "\n"; }, 20))
        << ReadText(dir.path() / "first.log");
    ASSERT_TRUE(WaitUntil([&] { return SavedLevel(data).value_or(0) >= 1; }, 60)) << ReadText(dir.path() / "first.log");

    const std::string prefsBefore = ReadText(data / "prefs.json");
    const engine::testing::CommandResult second = engine::testing::RunCommand(Lumiq(data.string(), "--autoplay 1"));
    EXPECT_EQ(second.exitCode, 1) << second.output;
    const std::string refusal = "lumiq: another Lumiq (process " + std::to_string(first.pid()) +
                                ") is already playing on the data folder " + data.string() +
                                "; close it first, or give this one another folder with --data-dir DIR\n";
    EXPECT_TRUE(second.output.ends_with(refusal)) << second.output;
    EXPECT_EQ(second.output.find("lumiq: started"), std::string::npos) << second.output;
    // The second game never opened the folder: the first one goes on where it was.
    ASSERT_TRUE(first.Running()) << ReadText(dir.path() / "first.log");
    const int reached = SavedLevel(data).value_or(0);
    ASSERT_TRUE(WaitUntil([&] { return SavedLevel(data).value_or(0) > reached; }, 60)) << ReadText(dir.path() / "first.log");
    EXPECT_NE(ReadText(data / "prefs.json"), prefsBefore);

    // Killed, the first game leaves its progress whole and the folder free: the next game takes
    // it and plays on from the level after the last one cleared.
    first.Kill();
    const std::optional<int> kept = SavedLevel(data);
    ASSERT_TRUE(kept.has_value()) << ReadText(data / "prefs.json");
    EXPECT_GT(*kept, reached);
    const engine::testing::CommandResult next = engine::testing::RunCommand(Lumiq(data.string(), "--autoplay 1"));
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_NE(next.output.find("Level cleared: " + std::to_string(*kept + 1)), std::string::npos) << next.output;
    EXPECT_EQ(SavedLevel(data), *kept + 1);
}

TEST(DataFolderLock, TheLockIsOneHolderAtATimeAndFreeAgainWhenReleased) {
    TempDir dir;
    const std::string folder = (dir.path() / "new" / "folder").string();
    std::optional<app::DataFolderLock> held = app::DataFolderLock::Take(folder);  // makes the folder
    ASSERT_EQ(held->outcome(), app::DataFolderLock::Outcome::Held) << held->problem();
    const app::DataFolderLock again = app::DataFolderLock::Take(folder);  // another open file, as another game has
    EXPECT_EQ(again.outcome(), app::DataFolderLock::Outcome::Busy);
    EXPECT_EQ(again.holder(), static_cast<long>(::getpid()));
    held.reset();
    EXPECT_EQ(app::DataFolderLock::Take(folder).outcome(), app::DataFolderLock::Outcome::Held);

    // A folder that cannot hold the lock file: no lock, and a reason, but no refusal.
    const std::string file = dir.Write("a-file", "x");
    const app::DataFolderLock none = app::DataFolderLock::Take(file);
    EXPECT_EQ(none.outcome(), app::DataFolderLock::Outcome::Unavailable);
    EXPECT_NE(none.problem().find("cannot open"), std::string::npos) << none.problem();
}

}  // namespace
