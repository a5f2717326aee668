// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/SnapshotWriter.h"

#include <system_error>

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
    Collect();
}

void SnapshotWriter::Write(Serializer text) {
    std::optional<engine::Storage::PreparedWrite> write = storage_.PrepareWrite(fileName_);
    if (!write) {
        ++failures_;  // the storage has said why (a name it refuses, a file it could not read)
        return;
    }
    if (!inBackground_) {
        if (!storage_.FinishWrite(*write, write->Run(text()))) ++failures_;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        next_ = Job{std::move(*write), std::move(text)};  // overtakes a write not started yet
    }
    wake_.notify_all();
}

void SnapshotWriter::Delete() {
    if (inBackground_) {
        // Nothing written later may bring the file back: a write not started is dropped, one under
        // way finishes first.
        std::unique_lock lock(mutex_);
        next_.reset();
        WaitIdle(lock);
        lock.unlock();
        Collect();
    }
    if (storage_.Exists(fileName_)) storage_.Delete(fileName_);
}

void SnapshotWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
    done_.wait(lock, [this] { return !next_ && !busy_; });
}

void SnapshotWriter::Flush() {
    if (!inBackground_) return;
    {
        std::unique_lock lock(mutex_);
        WaitIdle(lock);
    }
    Collect();
}

int SnapshotWriter::Collect() {
    std::vector<std::pair<engine::Storage::PreparedWrite, engine::Storage::WriteOutcome>> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    int failed = 0;
    for (const auto& [write, outcome] : finished)
        if (!storage_.FinishWrite(write, outcome)) ++failed;
    failures_ += failed;
    return failed;
}

int SnapshotWriter::TakeFailures() { return std::exchange(failures_, 0); }

void SnapshotWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return next_ || stopping_; });
        if (!next_) return;  // stopping, and nothing left to write
        Job job = std::move(*next_);
        next_.reset();
        busy_ = true;
        lock.unlock();
        // Only the file's own system calls happen here; the storage's books wait for Collect.
        engine::Storage::WriteOutcome outcome = job.write.Run(job.text());
        lock.lock();
        finished_.emplace_back(std::move(job.write), std::move(outcome));
        busy_ = false;
        done_.notify_all();
    }
}

}  // namespace Lumiq
