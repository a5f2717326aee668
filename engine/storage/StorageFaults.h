// SPDX-License-Identifier: MIT
#pragma once

// Faults that a test can make Storage run into, without a real full disk, broken device or file
// the game has no permission to read (tests may run as root, which may read anything). Each stays
// in force until it is cleared.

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
    // Opening an existing file for reading fails with this error number (EACCES: no permission,
    // EIO: a bad disk); a missing file stays missing.
    std::optional<int> readError;
    // The data folder is read-only: creating, renaming and deleting files fail with EROFS.
    bool readOnlyFolder = false;
    // Only the files of this name (as given to Storage) run into the faults; empty: every file.
    std::string file;
};

}  // namespace engine
