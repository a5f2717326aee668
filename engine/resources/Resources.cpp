// SPDX-License-Identifier: MIT
#include "engine/resources/Resources.h"

#include <fstream>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/storage/SafePath.h"
#include "engine/text/LogExcerpt.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Turns a relative resource path into a real file under one of the search folders, and reads text
// files whole. The constructor fixes the folder list in canonical form; both public lookups go
// through one search, which refuses unsafe paths, tries the folders in order and checks that the
// hit stays inside its folder. Failures are logged and come back as an empty optional.
const std::vector<std::string> kTextExtensions = {".json", ".txt"};

// Resource paths in log lines: long enough for any real one.
constexpr std::size_t kShownPathCharacters = 120;

// True when `path` (canonical) lies inside `folder` (canonical).
bool IsInside(const fs::path& path, const fs::path& folder) {
    // Compared element by element rather than as text, so "/data/res2/a" does not count as inside
    // "/data/res".
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

}  // namespace

Resources::Resources(std::string root, std::string overlay) : root_(std::move(root)), overlay_(std::move(overlay)) {
    // The overlay goes in first, and the search order follows from that: its files hide those of
    // the same path in the root.
    for (const std::string* folder : {&overlay_, &root_}) {
        if (folder->empty()) continue;
        std::error_code ec;
        fs::path canonical = fs::canonical(*folder, ec);
        if (ec || !fs::is_directory(canonical, ec)) {
            Log("Resources: the folder " + *folder + " does not exist; it is not searched");
            continue;
        }
        folders_.push_back(std::move(canonical));
    }
}

std::optional<fs::path> Resources::Find(std::string_view path, const std::vector<std::string>& extensions,
                                        std::string_view what) const {
    // Paths may come from files (a level list names its level files): shown escaped and cut.
    const std::string shown = LogExcerpt(path, kShownPathCharacters);
    if (const auto reason = UnsafePathReason(path)) {
        Log("Resources: refused " + std::string(what) + " '" + shown + "': " + *reason);
        return std::nullopt;
    }
    const fs::path relative{std::string(path)};
    for (const fs::path& folder : folders_) {
        // The exact path is tried before the extensions, and every candidate of one folder before
        // the next folder. With the text extensions, "levelinfo" tries levelinfo, levelinfo.json,
        // then levelinfo.txt in the overlay, and only then the root.
        std::vector<fs::path> candidates{folder / relative};
        for (const std::string& extension : extensions) candidates.push_back(folder / fs::path(std::string(path) + extension));
        for (const fs::path& candidate : candidates) {
            std::error_code ec;
            if (!fs::is_regular_file(candidate, ec)) continue;
            const fs::path real = fs::canonical(candidate, ec);
            // The canonical path has symbolic links resolved, so a link pointing out of the folder
            // is caught here. That ends the search; later folders are not tried.
            if (ec || !IsInside(real, folder)) {
                Log("Resources: refused " + std::string(what) + " '" + shown + "': it leads outside the resource folder");
                return std::nullopt;
            }
            return real;
        }
    }
    std::string searched;
    for (const fs::path& folder : folders_) searched += (searched.empty() ? "" : ", ") + folder.string();
    Log("Resources: " + std::string(what) + " '" + shown + "' not found (searched " +
        (searched.empty() ? std::string("no folder") : searched) + ")");
    return std::nullopt;
}

std::optional<std::string> Resources::ResolvePath(std::string_view path, const std::vector<std::string>& extensions) const {
    const auto found = Find(path, extensions, "resource");
    if (!found) return std::nullopt;
    return found->string();
}

std::optional<std::string> Resources::LoadText(std::string_view path, std::size_t maxBytes) const {
    const auto found = Find(path, kTextExtensions, "text resource");
    if (!found) return std::nullopt;
    const std::string shown = LogExcerpt(path, kShownPathCharacters);
    std::error_code ec;
    const auto size = fs::file_size(*found, ec);
    // The size is checked before the buffer is allocated. A file of exactly maxBytes is accepted.
    if (ec || size > maxBytes) {
        Log("Resources: cannot read text resource '" + shown + "': " +
            (ec ? ec.message() : std::to_string(size) + " bytes is more than the limit of " + std::to_string(maxBytes)));
        return std::nullopt;
    }
    std::ifstream in(*found, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Getting fewer bytes than the measured size counts as a failure, so a file that shrank in
    // between is not returned half filled.
    if (!in.is_open() || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        Log("Resources: cannot read text resource '" + shown + "'");
        return std::nullopt;
    }
    // Drops a UTF-8 byte order mark, so callers see the text from its first real character.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

}  // namespace engine
