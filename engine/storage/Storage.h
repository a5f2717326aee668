#pragma once

// The persistent data folder: whole files addressed by relative names (see SafePath.h).
//
// Every write is atomic: the data goes to a temporary file beside the target, is flushed to the
// disk, renamed over the target, and the folder is flushed. A reader sees the old file or the new
// one, never half of one; a failed write leaves the old file as it was and no temporary behind.
// Failures write one log line and are reported as none or false.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/StorageFaults.h"

namespace engine {

class Storage {
public:
    // Files larger than this are not read (the data folder only holds small records).
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    // The folder is created if missing.
    explicit Storage(std::string root);

    const std::string& root() const { return root_; }

    std::optional<std::string> ReadAll(std::string_view name) const;
    bool WriteAtomic(std::string_view name, std::string_view data);
    bool Exists(std::string_view name) const;
    // True when the file is gone afterwards (deleting a missing file is no error).
    bool Delete(std::string_view name);
    // Moves a file to a name that is not taken yet; false (and a log line) if it is.
    bool Rename(std::string_view from, std::string_view to);
    // The full path of a name, or empty (and a log line) when the name is refused.
    std::string FullPath(std::string_view name) const;

    // Faults for tests; see StorageFaults.h.
    void InjectFaults(const StorageFaults& faults) { faults_ = faults; }
    void ClearFaults() { faults_ = {}; }

private:
    std::optional<std::filesystem::path> Resolve(std::string_view name, std::string_view action) const;
    // Whether the injected faults concern the file `name`.
    bool FaultsApply(std::string_view name) const { return faults_.file.empty() || faults_.file == name; }
    bool WriteAll(int fd, std::string_view data, const std::string& name) const;
    bool SyncFolder(const std::filesystem::path& folder, const std::string& name) const;
    void RemoveStaleTemporaries() const;

    std::string root_;
    StorageFaults faults_;
};

}  // namespace engine
