// SPDX-License-Identifier: MIT
#pragma once

// One game per data folder. Two games on one folder would each write the preferences, the
// snapshot and the leaderboard from their own state and undo each other's progress, so the game
// holds an advisory lock (flock) on "lumiq.lock" in the folder for as long as it runs. The kernel
// drops the lock when the process ends, however it ends: a crash or a kill never leaves the folder
// locked. The file holds the process id of the game that has the lock, for the message the next
// one gives.

#include <optional>
#include <string>

namespace app {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "lumiq.lock";

    enum class Outcome {
        Held,        // this process holds the folder
        Busy,        // another process holds it
        Unavailable  // no lock could be made (the folder cannot be written, or does not lock)
    };

    // Makes the folder if it is missing and tries to lock it without waiting.
    static DataFolderLock Take(const std::string& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();  // releases the lock

    Outcome outcome() const { return outcome_; }
    // Busy: the process id written by the holder, when it could be read.
    std::optional<long> holder() const { return holder_; }
    // Unavailable: why, in a few words.
    const std::string& problem() const { return problem_; }

private:
    DataFolderLock() = default;
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unavailable;
    std::optional<long> holder_;
    std::string problem_;
};

}  // namespace app
