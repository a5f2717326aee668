// SPDX-License-Identifier: MIT
#pragma once

// Names that address files inside a folder the engine owns (the data folder, the resources).
// A name is relative, uses '/' between parts and never climbs out: no leading '/', no ".." part,
// no empty name, no NUL or backslash. Checked lexically, before the file system is touched.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why `name` is refused, or none when it is a safe relative name.
std::optional<std::string> UnsafePathReason(std::string_view name);

}  // namespace engine
