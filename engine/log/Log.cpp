// SPDX-License-Identifier: MIT
#include "engine/log/Log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace engine {
namespace {
// Hands each logged line to every registered capture and, unless one of them is quiet, to standard
// error. Captures register on construction and leave on destruction. This mutex guards the list,
// and each capture's own mutex guards its lines; Log takes them in that order.
std::mutex g_sinkMutex;
// Not owned: each pointer stays valid because the destructor removes it under the lock.
std::vector<LogCapture*> g_captures;
}  // namespace

void Log(std::string_view line) {
    bool quiet = false;
    {
        std::lock_guard lock(g_sinkMutex);
        for (LogCapture* c : g_captures) {
            c->Add(line);
            // No early exit, so captures after a quiet one still get the line.
            quiet = quiet || c->quiet_;
        }
    }
    // Written after the lock is released, so a slow standard error does not hold up other threads'
    // captures.
    if (!quiet) {
        // One write per line (standard error is unbuffered: a line never mixes with another's).
        std::string whole;
        whole.reserve(line.size() + 1);
        whole.append(line);
        whole.push_back('\n');
        std::fwrite(whole.data(), 1, whole.size(), stderr);
    }
}

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    std::lock_guard lock(g_sinkMutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_sinkMutex);
    g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

void LogCapture::Add(std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so later Adds don't affect it.
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::HasLine(std::string_view exact) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) { return l == exact; });
}

std::size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    // Counts lines, not occurrences: "aa" counts once for "a".
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
