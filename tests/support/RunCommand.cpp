// SPDX-License-Identifier: MIT
#include "support/RunCommand.h"

#include <array>
#include <cstdio>

#include <sys/wait.h>

namespace engine::testing {

// Runs the command through popen and reads its output to the end before pclose, whose status
// yields the exit code, or -1 if a signal ended the shell.
CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace engine::testing
