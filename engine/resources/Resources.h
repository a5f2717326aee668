// SPDX-License-Identifier: MIT
#pragma once

// Files shipped with the game, addressed by relative path under the resource folder. An overlay
// folder, when given, is searched first: a folder holding a few files overrides just those.
//
// Text is addressed without its extension, as "levelinfo" or "Levels/level_1": the first of the
// exact name, name.json and name.txt that exists is read. Paths that would leave the folders
// (absolute, "..", or a link pointing outside) are refused; a missing resource gives one log line.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // Text resources larger than this are refused, unless the caller sets a limit of its own.
    static constexpr std::size_t kMaxTextBytes = 32u << 20;

    // `overlay` may be empty (no overlay).
    Resources(std::string root, std::string overlay);

    const std::string& root() const { return root_; }
    const std::string& overlay() const { return overlay_; }

    // The text of a resource, without a leading UTF-8 byte order mark. A file larger than
    // `maxBytes` is refused with one line naming it: each kind of file has a limit that fits what
    // it holds (a phrase table, a level), so that a huge file costs nothing to refuse.
    std::optional<std::string> LoadText(std::string_view path, std::size_t maxBytes = kMaxTextBytes) const;

    // The full path of any resource file (art, sounds), the overlay first. When `extensions` is
    // given (".png", ".svg"), each is tried after the exact name.
    std::optional<std::string> ResolvePath(std::string_view path,
                                           const std::vector<std::string>& extensions = {}) const;

private:
    std::optional<std::filesystem::path> Find(std::string_view path, const std::vector<std::string>& extensions,
                                              std::string_view what) const;

    std::string root_;
    std::string overlay_;
    std::vector<std::filesystem::path> folders_;  // canonical, the overlay first
};

}  // namespace engine
