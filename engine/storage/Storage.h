// SPDX-License-Identifier: MIT
#pragma once

// The persistent data folder: whole files addressed by relative names (see SafePath.h).
//
// Every write is atomic: the data goes to a temporary file beside the target, is flushed to the
// disk, renamed over the target, and the folder is flushed. A reader sees the old file or the new
// one, never half of one; a failed write leaves the old file as it was and no temporary behind.
// A name that is a symbolic link (a player's file kept elsewhere) is written through the link: the
// file it points to is replaced and the link stays. Failures write one log line and are reported
// as none or false.
//
// A file that exists but cannot be opened or read (no permission after a run as another user, a
// device error) is not broken: from then on it is kept as it is, never written over, deleted or
// renamed, until a later read of it succeeds. Saving() tells whether files are being saved and,
// when not, why (that, a read-only folder, a full disk), so that the game can tell its player.

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/storage/SavingStatus.h"
#include "engine/storage/StorageFaults.h"

namespace engine {

class Storage {
public:
    // Files larger than this are not read unless the caller sets a limit of its own; each kind of
    // file should (preferences a few KiB, a snapshot what the largest level needs).
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    // The folder is created if missing; a folder that cannot be written is logged and reported by
    // Saving() from the start.
    explicit Storage(std::string root);

    const std::string& root() const { return root_; }

    // What reading a whole file found.
    enum class ReadOutcome {
        Read,        // `text` holds the file
        Missing,     // no file of that name (not logged)
        TooLarge,    // larger than the limit: one log line naming the file; it is left as it is
        Unreadable,  // it exists but cannot be opened or read: one log line; kept as it is (above)
        Refused,     // the name is not a safe relative name: one log line
    };
    struct FileText {
        ReadOutcome outcome = ReadOutcome::Missing;
        std::string text;
    };
    FileText Read(std::string_view name, std::size_t maxBytes = kMaxFileBytes) const;

    // The text of a file, or none with a log line (a missing file is logged too).
    std::optional<std::string> ReadAll(std::string_view name, std::size_t maxBytes = kMaxFileBytes) const;

    bool WriteAtomic(std::string_view name, std::string_view data);

    // An atomic write cut in three, for a writer on another thread: PrepareWrite (on this
    // storage's thread) checks the name and that the file may change, Run (on any thread)
    // makes the file and touches nothing of this storage, FinishWrite (on this storage's thread
    // again) logs a failure and keeps Saving() up to date. WriteAtomic is the three in a row.
    struct WriteOutcome {
        bool ok = false;
        int error = 0;    // errno of the failure
        std::string why;  // for the log line
    };
    class PreparedWrite {
    public:
        WriteOutcome Run(std::string_view data) const;
        const std::string& name() const { return name_; }

    private:
        friend class Storage;
        std::string name_;
        std::filesystem::path target_;
        StorageFaults faults_;  // the faults that concern this file, as they stood
        bool faulty_ = false;
    };
    std::optional<PreparedWrite> PrepareWrite(std::string_view name) const;
    bool FinishWrite(const PreparedWrite& write, const WriteOutcome& outcome);
    // A regular file (or a link to one) of that name.
    bool Exists(std::string_view name) const;
    // Anything at all of that name: a file, a folder, a link, even one that leads nowhere.
    bool IsTaken(std::string_view name) const;
    // True when the file is gone afterwards (deleting a missing file is no error).
    bool Delete(std::string_view name);
    // Moves a file to a name that is not taken yet; false (and a log line) if it is.
    bool Rename(std::string_view from, std::string_view to);
    // The full path of a name, or empty (and a log line) when the name is refused.
    std::string FullPath(std::string_view name) const;

    // Whether files are being saved. Off while a file could not be read (the first such file is
    // named), or when the folder cannot be written or the last write failed (the disk was full);
    // on again once a write succeeds (and, for an unreadable file, once it reads).
    const SavingStatus& Saving() const { return saving_; }
    // The same for one file: whether it could be read, and how the last write went if that was
    // its own or concerned the whole folder.
    SavingStatus SavingOf(std::string_view name) const;
    // Raised when Saving() turns off, turns on, or is off for another kind of reason, with the
    // new status.
    Event<const SavingStatus&>& OnSavingChanged() const { return savingChanged_; }

    // Faults for tests; see StorageFaults.h.
    void InjectFaults(const StorageFaults& faults) { faults_ = faults; }
    void ClearFaults() { faults_ = {}; }

private:
    std::optional<std::filesystem::path> Resolve(std::string_view name, std::string_view action) const;
    // Whether the injected faults concern the file `name`.
    bool FaultsApply(std::string_view name) const { return faults_.file.empty() || faults_.file == name; }
    // False, with a log line, when `name` is a file kept as it is because it could not be read.
    bool MayChange(std::string_view name, std::string_view action) const;
    bool SyncFolder(const std::filesystem::path& folder, const std::string& name);
    void RemoveStaleTemporaries() const;

    // Bookkeeping of Saving(): a write's failure (its error number) or success, a file that
    // could not be read or that reads again.
    bool WriteFailed(std::string_view name, int error, const std::string& why);
    void WriteSucceeded();
    void MarkUnreadable(std::string_view name, const std::string& why) const;
    void MarkReadable(std::string_view name) const;
    void UpdateSaving() const;

    std::string root_;
    StorageFaults faults_;
    mutable std::map<std::string, std::string, std::less<>> unreadable_;  // name -> why
    SavingStatus folder_;                                                 // the folder and the last write
    mutable SavingStatus saving_;
    mutable Event<const SavingStatus&> savingChanged_;
};

}  // namespace engine
