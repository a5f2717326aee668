// SPDX-License-Identifier: MIT
#pragma once

// The single log output: one line per call on standard error, no levels, so that standard output
// stays for what a command prints on purpose (--help, --version, --credits). Tests read the same
// lines through a LogCapture.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void Log(std::string_view line);

// While alive, every line is also kept here (and still written to standard error unless
// `quiet`). Captures nest; each sees the lines written during its lifetime.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;      // some line contains the fragment
    bool HasLine(std::string_view exact) const;          // some line equals it
    std::size_t Count(std::string_view fragment) const;  // lines containing the fragment
    void Clear();

private:
    friend void Log(std::string_view line);
    void Add(std::string_view line);
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    bool quiet_;
};

}  // namespace engine
