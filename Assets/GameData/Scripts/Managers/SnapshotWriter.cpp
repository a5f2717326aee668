#include "GameData/Scripts/Managers/SnapshotWriter.h"

#include <system_error>
#include <utility>

#include "engine/storage/Storage.h"

namespace Lumiq {

SnapshotWriter::SnapshotWriter(engine::Storage& storage, std::string fileName, bool inBackground)
    : storage_(storage), fileName_(std::move(fileName)), inBackground_(inBackground) {
    if (!inBackground_) return;
    try {
        thread_ = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
        // A platform without threads (a browser page without them): the writes happen at once.
        inBackground_ = false;
    }
}

SnapshotWriter::~SnapshotWriter() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();  // the loop carries out the last job before it ends
}

void SnapshotWriter::Run(Job job) {
    const bool ok = job.remove ? storage_.Delete(fileName_) : storage_.WriteAtomic(fileName_, job.text());
    if (!ok) {
        std::lock_guard lock(mutex_);
        ++failures_;
    }
}

void SnapshotWriter::Write(Serializer text) {
    if (!inBackground_) {
        Run(Job{false, std::move(text)});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        next_ = Job{false, std::move(text)};  // overtakes a write not started yet
    }
    wake_.notify_all();
}

void SnapshotWriter::Delete() {
    if (!inBackground_) {
        Run(Job{true, {}});
        return;
    }
    {
        std::lock_guard lock(mutex_);
        next_ = Job{true, {}};
    }
    wake_.notify_all();
}

void SnapshotWriter::Flush() {
    if (!inBackground_) return;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !next_ && !busy_; });
}

int SnapshotWriter::TakeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, 0);
}

void SnapshotWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return next_ || stopping_; });
        if (!next_) return;  // stopping, and nothing left to write
        Job job = std::move(*next_);
        next_.reset();
        busy_ = true;
        lock.unlock();
        Run(std::move(job));
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

}  // namespace Lumiq
