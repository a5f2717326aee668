// SPDX-License-Identifier: MIT
#pragma once

// Where the shipped game data lives: beside the installed executable, else the source tree the
// program was built from.

#include <string>

namespace app {

// The folder holding Resources/ and the art (the game's data root). `argv0` is the program's
// own path as the system gave it.
std::string FindAssetRoot(const char* argv0);

}  // namespace app
