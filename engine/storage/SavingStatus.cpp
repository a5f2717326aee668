// SPDX-License-Identifier: MIT
#include "engine/storage/SavingStatus.h"

#include <cerrno>

namespace engine {

// Gives save problems a short text for log lines, and sorts the errno of a failed write into one
// of those problems. Storage puts the sorted problem into its saving status.
std::string_view SaveProblemName(SaveProblem problem) {
    switch (problem) {
        case SaveProblem::None: return "saving";
        case SaveProblem::UnreadableFile: return "unreadable file";
        case SaveProblem::ReadOnlyFolder: return "read-only folder";
        case SaveProblem::DiskFull: return "disk full";
        case SaveProblem::WriteFailed: return "write failed";
    }
    // Reached only by a value that is none of the enumerators.
    return "write failed";
}

SaveProblem SaveProblemOfError(int error) {
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT
        // The guard is there because not every platform defines EDQUOT.
        case EDQUOT:
#endif
            return SaveProblem::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return SaveProblem::ReadOnlyFolder;
        default:
            return SaveProblem::WriteFailed;
    }
}

}  // namespace engine
