// SPDX-License-Identifier: MIT
#pragma once

// Writes the snapshot file of the level in play, whole and durably (the storage's atomic write),
// in one of two ways:
// - in the background: a change hands its record over and the frame goes on; a writer thread
//   makes the file from the newest record (a record overtaken before its turn is never written).
//   Only the file's own system calls run there: the storage checks the write before and keeps
//   its books after (Collect), on the game's thread. Windowed play writes this way, so that no
//   tap waits on the disk.
// - at once: written before the call returns. Headless runs and tests write this way, so that
//   what is on disk follows the game's own clock.
// A deletion waits for a write under way and drops the ones not started. Flush waits until
// everything asked for is on disk; the destructor flushes, so quitting never loses the latest
// state.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/storage/Storage.h"

namespace Lumiq {

class SnapshotWriter {
public:
    // Turns a handed-over record into the file's text (run on the writer's side).
    using Serializer = std::function<std::string()>;

    SnapshotWriter(engine::Storage& storage, std::string fileName, bool inBackground);
    ~SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;

    // The file is to hold this text.
    void Write(Serializer text);
    // The file is to be gone.
    void Delete();
    // Waits until every write asked for so far is done, and collects how they went.
    void Flush();
    // Hands the storage how the writes done in the background went (its log lines and its
    // saving status), on the game's thread; returns how many failed. At once: nothing to do.
    int Collect();
    // Writes that failed since the last call (their log lines were written by the storage).
    int TakeFailures();
    bool inBackground() const { return inBackground_; }

private:
    struct Job {
        engine::Storage::PreparedWrite write;
        Serializer text;
    };
    void Loop();
    // Waits, the lock held, until no job waits or runs.
    void WaitIdle(std::unique_lock<std::mutex>& lock);

    engine::Storage& storage_;
    std::string fileName_;
    bool inBackground_;
    int failures_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<Job> next_;  // the newest job not yet started
    bool busy_ = false;        // a job is being carried out
    bool stopping_ = false;
    std::vector<std::pair<engine::Storage::PreparedWrite, engine::Storage::WriteOutcome>> finished_;
    std::thread thread_;
};

}  // namespace Lumiq
