// SPDX-License-Identifier: MIT
#include "engine/storage/SafePath.h"

#include <algorithm>

namespace engine {

// Checks a name by its text alone and returns the first reason to refuse it, or none. Checks on
// the whole name come first, then the loop takes each part between slashes: "a/../b" is refused at
// its second part, while "a..b" passes.
std::optional<std::string> UnsafePathReason(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.front() == '/') return "absolute names are not allowed";
    for (char c : name) {
        if (c == '\0') return "the name contains a NUL character";
        if (c == '\\') return "the name contains a backslash";
    }
    std::size_t start = 0;
    // The <= makes a trailing slash count: for "a/" start reaches 2, the size, and the empty last
    // part is refused.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") return "'..' is not allowed in a name";
        if (part.empty() || part == ".") return "the name has an empty or '.' part";
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace engine
