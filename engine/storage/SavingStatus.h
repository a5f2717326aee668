// SPDX-License-Identifier: MIT
#pragma once

// Whether the game's files are being saved, and if not, why: what a game tells its player once,
// in their language ("Your progress cannot be saved: ..."). Storage::Saving() gives it for the
// data folder as a whole, Prefs::Saving() for the preferences.

#include <string>
#include <string_view>

namespace engine {

enum class SaveProblem {
    None,            // saving works (as far as the last write knows)
    UnreadableFile,  // `file` exists but cannot be opened or read: it is kept as it is, never written over
    ReadOnlyFolder,  // the data folder cannot be written (permissions, a read-only disk)
    DiskFull,        // the last write ran out of room on the disk (or of the player's quota)
    WriteFailed,     // the last write failed for another reason (a device error)
};

struct SavingStatus {
    SaveProblem problem = SaveProblem::None;
    std::string file;    // the file it concerns, as the game names it ("prefs.json"); empty: the folder
    std::string detail;  // the system's own words, for log lines ("Permission denied")

    bool IsOn() const { return problem == SaveProblem::None; }
    bool operator==(const SavingStatus&) const = default;
};

// "unreadable file", "read-only folder", "disk full", "write failed"; "saving" for None. For log
// lines; a player is told in their own language.
std::string_view SaveProblemName(SaveProblem problem);

// The kind of problem a failed write's error number (errno) stands for.
SaveProblem SaveProblemOfError(int error);

}  // namespace engine
