// SPDX-License-Identifier: MIT
#pragma once

// Runs a shell command for a test and collects what it writes to standard output. The command
// says itself where standard error goes ("2>&1" to collect it too).

#include <string>

namespace engine::testing {

struct CommandResult {
    int exitCode = -1;   // -1: the command could not be started or did not exit normally
    std::string output;  // standard output
};

CommandResult RunCommand(const std::string& command);

}  // namespace engine::testing
