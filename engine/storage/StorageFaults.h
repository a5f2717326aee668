#pragma once

// Faults that a test can make Storage's writes run into, without a real full disk or broken
// device. Each stays in force until it is cleared.

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

struct StorageFaults {
    // The disk is full once this many bytes of a file have been written (0: nothing fits).
    std::optional<std::size_t> diskFullAfterBytes;
    bool failFileSync = false;    // flushing the temporary file to the disk fails
    bool failRename = false;      // moving the temporary file over the target fails
    bool failFolderSync = false;  // flushing the folder after the rename fails
    // Only the files of this name (as given to Storage) run into the faults; empty: every file.
    std::string file;
};

}  // namespace engine
