// SPDX-License-Identifier: MIT
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace app {
namespace {

// The process id in the lock file; none when the file holds something else (or nothing yet:
// the holder writes it right after taking the lock).
std::optional<long> ReadHolder(int fd) {
    char buffer[32] = {};
    const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (got <= 0) return std::nullopt;
    std::string_view text(buffer, static_cast<std::size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    long pid = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (ec != std::errc() || end != text.data() + text.size() || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

DataFolderLock DataFolderLock::Take(const std::string& folder) {
    DataFolderLock lock;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // O_CLOEXEC: a program the game starts (the browser for a link) must not inherit the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        lock.problem_ = std::string("cannot open ") + path + ": " + std::strerror(errno);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            lock.outcome_ = Outcome::Busy;
            lock.holder_ = ReadHolder(fd);
        } else {
            lock.problem_ = std::string("cannot lock ") + path + ": " + std::strerror(error);
        }
        ::close(fd);
        return lock;
    }
    lock.fd_ = fd;
    lock.outcome_ = Outcome::Held;
    // Only for the message of a game that finds the folder taken; the lock itself is what counts.
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // A full disk: the lock holds all the same, the next game's message just names no process.
    }
    return lock;
}

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      outcome_(other.outcome_),
      holder_(other.holder_),
      problem_(std::move(other.problem_)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = other.outcome_;
        holder_ = other.holder_;
        problem_ = std::move(other.problem_);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    // Closing the only descriptor drops the lock. The file stays: removing it here would let a
    // game that opened it a moment ago lock a file no longer in the folder.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace app
