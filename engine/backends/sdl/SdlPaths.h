// SPDX-License-Identifier: MIT
#pragma once

// Where the game keeps its data by default: SDL's per-user preference folder
// (~/.local/share/<org>/<app>/ on Linux), created if missing.

#include <string>

namespace engine {

// Empty (with a log line) when no usable folder can be found. `org` and `app` are plain names.
std::string DefaultDataDir(const std::string& org, const std::string& app);

}  // namespace engine
