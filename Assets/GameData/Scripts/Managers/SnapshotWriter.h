#pragma once

// Writes the snapshot file of the level in play, whole and durably (the storage's atomic write),
// in one of two ways:
// - in the background: a change hands its record over and the frame goes on; a writer thread
//   turns the newest record into the file (a record overtaken before its turn is never
//   written). Windowed play writes this way, so that no tap waits on the disk.
// - at once: written before the call returns. Headless runs and tests write this way, so that
//   what is on disk follows the game's own clock.
// A deletion is queued the same way, after any write asked for before it. Flush waits until
// everything asked for is on disk; the destructor flushes, so quitting never loses the latest
// state.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
class Storage;
}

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
    // Waits until every write and deletion asked for so far is done.
    void Flush();
    // Writes that failed since the last call (their log lines were written by the storage).
    int TakeFailures();
    bool inBackground() const { return inBackground_; }

private:
    struct Job {
        bool remove = false;
        Serializer text;
    };
    void Run(Job job);
    void Loop();

    engine::Storage& storage_;
    std::string fileName_;
    bool inBackground_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<Job> next_;  // the newest job not yet started
    bool busy_ = false;        // a job is being carried out
    bool stopping_ = false;
    int failures_ = 0;
    std::thread thread_;
};

}  // namespace Lumiq
