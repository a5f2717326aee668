// SPDX-License-Identifier: MIT
#include "engine/core/FrameLog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

// Collects time-stamped records in memory and writes them as text when the program ends, provided
// LUMIQ_FRAME_LOG held a path at first use. The static functions pass each event to one shared
// Recorder, which stamps it on arrival and opens the file only in its destructor. A program that
// ends without running static destructors therefore leaves no log.
struct Record {
    std::int64_t micros = 0;
    std::uint64_t frame = 0;
    double share = 1.0;
    enum class Kind { Present, PresentWithScene, Shown } kind = Kind::Present;
};

class Recorder {
public:
    Recorder() {
        if (const char* path = std::getenv("LUMIQ_FRAME_LOG"); path && *path) {
            path_ = path;
            // Room for 65536 records up front, so the vector does not reallocate during the first
            // stretch of a measured run.
            records_.reserve(1 << 16);
        }
    }
    ~Recorder() {
        if (path_.empty()) return;
        std::FILE* f = std::fopen(path_.c_str(), "w");
        if (!f) return;
        for (const Record& r : records_) {
            if (r.kind == Record::Kind::Shown) {
                std::fprintf(f, "%lld shown\n", static_cast<long long>(r.micros));
            } else {
                std::fprintf(f, "%lld present %llu %.4f%s\n", static_cast<long long>(r.micros),
                             static_cast<unsigned long long>(r.frame), r.share,
                             r.kind == Record::Kind::PresentWithScene ? " scene" : "");
            }
        }
        std::fclose(f);
    }
    bool enabled() const { return !path_.empty(); }
    void Add(Record r) {
        // Replaces the 0 that callers pass as micros, so the time is that of this call.
        r.micros = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                       .count();
        records_.push_back(r);
    }

private:
    std::string path_;
    std::vector<Record> records_;
};

Recorder& TheRecorder() {
    // Built on the first call, so the environment is read once and later changes to it have no
    // effect.
    static Recorder recorder;
    return recorder;
}

}  // namespace

bool FrameLog::enabled() { return TheRecorder().enabled(); }

void FrameLog::Present(std::uint64_t frame, double drawnShare, bool loadedScene) {
    if (!enabled()) return;
    TheRecorder().Add({0, frame, drawnShare, loadedScene ? Record::Kind::PresentWithScene : Record::Kind::Present});
}

void FrameLog::Shown() {
    if (enabled()) TheRecorder().Add({0, 0, 1.0, Record::Kind::Shown});
}

}  // namespace engine
