// SPDX-License-Identifier: MIT
#include "engine/storage/Storage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/log/Log.h"
#include "engine/storage/SafePath.h"
#include "engine/text/LogExcerpt.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Temporaries are hidden files beside their target: ".<file name>.tmp-XXXXXX".
constexpr std::string_view kTempMarker = ".tmp-";

// Names in log lines: long enough for any the game uses, cut when one comes from a file.
constexpr std::size_t kShownNameCharacters = 120;

std::string ErrnoText(int error) { return std::strerror(error); }

std::string Shown(std::string_view name) { return LogExcerpt(name, kShownNameCharacters); }

// Closes a descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the result (a failed close can mean lost data).
    int Close() { return ::close(std::exchange(fd_, -1)); }

private:
    // -1 when the open failed or after Close(), so the destructor never closes a number that may
    // by then belong to another file.
    int fd_;
};

// Where a write of `target` lands: the file a symbolic link points to (the link stays), or the
// target itself. A link that leads nowhere is replaced by the file.
fs::path WriteTarget(const fs::path& target) {
    std::error_code ec;
    // symlink_status looks at the link itself, canonical follows it. For a link that leads nowhere
    // canonical sets ec, and the link's own path is returned for the rename to replace.
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
    const fs::path real = fs::canonical(target, ec);
    return ec ? target : real;
}

}  // namespace

// A failure here does not throw: it sets folder_ and leaves an object that still answers calls.
// These problems carry an empty file name, which makes SavingOf report them for every file and not
// just for one.
Storage::Storage(std::string root) : root_(std::move(root)) {
    std::error_code ec;
    if (root_.empty()) {
        Log("Storage: no data folder given; nothing is saved");
        folder_ = {SaveProblem::ReadOnlyFolder, {}, "no data folder"};
        UpdateSaving();
        return;
    }
    fs::create_directories(root_, ec);
    if (ec || !fs::is_directory(root_, ec)) {
        Log("Storage: cannot create the data folder " + root_ + ": " + ec.message() + "; nothing is saved");
        folder_ = {SaveProblem::ReadOnlyFolder, {}, ec.message()};
        UpdateSaving();
        return;
    }
    if (::access(root_.c_str(), W_OK) != 0) {
        // errno is copied first, because building and writing the log line may change it.
        const int error = errno;
        Log("Storage: the data folder " + root_ + " cannot be written (" + ErrnoText(error) + "); nothing is saved");
        folder_ = {SaveProblemOfError(error), {}, ErrnoText(error)};
        UpdateSaving();
        return;
    }
    RemoveStaleTemporaries();
}

// A write cut short by a crash leaves its temporary behind; nothing else ever reads those.
void Storage::RemoveStaleTemporaries() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_, ec)) {
        const std::string file = entry.path().filename().string();
        // Both the leading dot and the marker are required: ".prefs.json.tmp-Ab12Cd" is removed,
        // "prefs.json.tmp-1" is kept.
        if (file.size() > 1 && file.front() == '.' && file.find(kTempMarker) != std::string::npos &&
            entry.is_regular_file(ec)) {
            fs::remove(entry.path(), ec);
        }
    }
}

// Turns a name into a path under root_ for the methods that touch files, and logs why when it
// cannot. `action` is the verb for that log line. The name is checked before the folder, so a bad
// name is reported as such even when there is no data folder.
std::optional<fs::path> Storage::Resolve(std::string_view name, std::string_view action) const {
    if (const auto reason = UnsafePathReason(name)) {
        Log("Storage: refused to " + std::string(action) + " '" + Shown(name) + "': " + *reason);
        return std::nullopt;
    }
    if (root_.empty()) {
        Log("Storage: cannot " + std::string(action) + " '" + Shown(name) + "': no data folder");
        return std::nullopt;
    }
    return fs::path(root_) / fs::path(std::string(name));
}

std::string Storage::FullPath(std::string_view name) const {
    // A refused name gives an empty string, so callers must check for it before using the path.
    const auto path = Resolve(name, "address");
    return path ? path->string() : std::string();
}

bool Storage::Exists(std::string_view name) const {
    const auto path = Resolve(name, "look up");
    if (!path) return false;
    std::error_code ec;
    // Follows links: a link to a regular file exists, while a folder or a link that leads nowhere
    // does not.
    return fs::is_regular_file(*path, ec);
}

bool Storage::IsTaken(std::string_view name) const {
    const auto path = Resolve(name, "look up");
    if (!path) return true;  // a name that may not be used is as good as taken
    std::error_code ec;
    // Does not follow links, so a link that leads nowhere is taken although Exists() says no. A
    // free name must pass this test, not that one.
    return fs::exists(fs::symlink_status(*path, ec));
}

// ---- reading ---------------------------------------------------------------------------------

Storage::FileText Storage::Read(std::string_view name, std::size_t maxBytes) const {
    const auto path = Resolve(name, "read");
    if (!path) return {ReadOutcome::Refused, {}};
    const std::string shown = Shown(name);
    // Non-blocking: a pipe put in the file's place must not stop the game.
    FileDescriptor fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        const int error = errno;
        // ENOTDIR means a parent in the name is a plain file, so nothing can be there. Both count
        // as missing, not unreadable, and a later write of the name stays allowed.
        if (error == ENOENT || error == ENOTDIR) return {ReadOutcome::Missing, {}};
        MarkUnreadable(name, ErrnoText(error));
        return {ReadOutcome::Unreadable, {}};
    }
    // Tested after the open, so a missing file still reads as Missing when a read error is
    // simulated.
    if (faults_.readError && FaultsApply(name)) {
        MarkUnreadable(name, ErrnoText(*faults_.readError));
        return {ReadOutcome::Unreadable, {}};
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer is about the very file that is read
    // below even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        MarkUnreadable(name, "it is not a regular file");
        return {ReadOutcome::Unreadable, {}};
    }
    // Refused before any content is read. The name is not marked unreadable, so it can still be
    // renamed, which is how Prefs keeps such a file aside.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        Log("Storage: cannot read '" + shown + "': " + std::to_string(info.st_size) +
            " bytes is more than the limit of " + std::to_string(maxBytes) + " for this file");
        return {ReadOutcome::TooLarge, {}};
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            MarkUnreadable(name, ErrnoText(errno));
            return {ReadOutcome::Unreadable, {}};
        }
        // Checked again for each block, since the file can grow after its size was taken: with a
        // limit of 100 and 90 bytes held, a block of 11 is refused.
        if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
            Log("Storage: cannot read '" + shown + "': it grew past the limit of " + std::to_string(maxBytes) +
                " bytes for this file");
            return {ReadOutcome::TooLarge, {}};
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    // A full read lifts an earlier mark, so the name may be written, renamed and deleted again.
    MarkReadable(name);
    return {ReadOutcome::Read, std::move(data)};
}

std::optional<std::string> Storage::ReadAll(std::string_view name, std::size_t maxBytes) const {
    FileText file = Read(name, maxBytes);
    // Missing is the one failure Read() does not log, since for some callers it is normal. The
    // others already have their line.
    if (file.outcome == ReadOutcome::Missing) Log("Storage: cannot read '" + Shown(name) + "': " + ErrnoText(ENOENT));
    if (file.outcome != ReadOutcome::Read) return std::nullopt;
    return std::move(file.text);
}

// ---- what may not change ---------------------------------------------------------------------

void Storage::MarkUnreadable(std::string_view name, const std::string& why) const {
    Log("Storage: cannot read '" + Shown(name) + "': " + why +
        "; it is kept as it is and not written over while the game runs");
    // A name has one entry, which holds the latest reason.
    if (const auto it = unreadable_.find(name); it != unreadable_.end()) {
        it->second = why;
    } else {
        unreadable_.emplace(std::string(name), why);
    }
    UpdateSaving();
}

void Storage::MarkReadable(std::string_view name) const {
    if (const auto it = unreadable_.find(name); it != unreadable_.end()) {
        unreadable_.erase(it);
        UpdateSaving();
    }
}

bool Storage::MayChange(std::string_view name, std::string_view action) const {
    // Names marked by a failed read stay blocked until a later Read() of the same name succeeds.
    if (unreadable_.find(name) == unreadable_.end()) return true;
    Log("Storage: did not " + std::string(action) + " '" + Shown(name) +
        "': it could not be read, so it is kept as it is");
    return false;
}

// ---- the saving status -----------------------------------------------------------------------

void Storage::UpdateSaving() const {
    // An unreadable file takes precedence over a folder or write problem. folder_ itself is kept,
    // so that problem shows again once the last unreadable name is cleared.
    SavingStatus now = folder_;
    if (!unreadable_.empty()) {
        const auto& [name, why] = *unreadable_.begin();
        now = {SaveProblem::UnreadableFile, name, why};
    }
    // Told when the kind of problem changes (off, on, or off for another reason); a second file
    // failing the same way only updates the details.
    const bool tell = now.problem != saving_.problem;
    // Stored before savingChanged_ is called, so the status is already the new one while that call
    // runs.
    saving_ = std::move(now);
    if (tell) savingChanged_(saving_);
}

// The status for one file: its own read failure first, then a problem of the whole folder or of
// this file's last write. After a failed write of "a.json", "b.json" still gets a status that is
// on.
SavingStatus Storage::SavingOf(std::string_view name) const {
    if (const auto it = unreadable_.find(name); it != unreadable_.end())
        return {SaveProblem::UnreadableFile, it->first, it->second};
    if (folder_.file.empty() || folder_.file == name) return folder_;
    return {};
}

bool Storage::WriteFailed(std::string_view name, int error, const std::string& why) {
    Log("Storage: cannot write '" + Shown(name) + "': " + why);
    // The name goes into the status, which limits the problem to this file in SavingOf().
    folder_ = {SaveProblemOfError(error), std::string(name), ErrnoText(error)};
    UpdateSaving();
    return false;
}

// One successful write clears the problem in folder_, whichever file had caused it. Unreadable
// names are not touched.
void Storage::WriteSucceeded() {
    if (folder_.IsOn()) return;
    folder_ = {};
    UpdateSaving();
}

// ---- writing ---------------------------------------------------------------------------------

bool Storage::SyncFolder(const fs::path& folder, const std::string& name) {
    int error = 0;
    if (faults_.failFolderSync && FaultsApply(name)) {
        error = EIO;
    } else {
        // A rename or an unlink changes the folder, so the folder has to be flushed for the change
        // to survive a power cut. When this fails the change itself has already been made and is
        // not undone.
        FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0 || ::fsync(dir.get()) != 0) error = errno;
    }
    if (error != 0) {
        Log("Storage: the folder of '" + Shown(name) + "' could not be flushed to the disk: " + ErrnoText(error));
        folder_ = {SaveProblemOfError(error), name, ErrnoText(error)};
        UpdateSaving();
        return false;
    }
    return true;
}

// First of three steps: this one checks the name and copies what the write needs, Run() does the
// disk work from those copies alone, and FinishWrite() logs a failure and updates the status.
// Run() neither logs nor touches the Storage.
std::optional<Storage::PreparedWrite> Storage::PrepareWrite(std::string_view name) const {
    const auto resolved = Resolve(name, "write");
    if (!resolved) return std::nullopt;
    if (!MayChange(name, "write")) return std::nullopt;
    PreparedWrite write;
    write.name_ = std::string(name);
    write.target_ = WriteTarget(*resolved);
    write.faulty_ = FaultsApply(name);
    if (write.faulty_) write.faults_ = faults_;
    return write;
}

// Writes a temporary file, flushes it and renames it over the target. Readers see the whole old
// content or the whole new one, and a failure before the rename leaves the target as it was.
Storage::WriteOutcome Storage::PreparedWrite::Run(std::string_view data) const {
    auto failed = [](int error, std::string why) { return WriteOutcome{false, error, std::move(why)}; };
    const fs::path folder = target_.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return failed(ec.value(), "cannot create its folder: " + ec.message());

    // Beside the target, because rename cannot move a file from one file system to another.
    std::string tempPath = (folder / ("." + target_.filename().string() + std::string(kTempMarker) + "XXXXXX")).string();
    // mkostemp writes the chosen name over the X characters, so it needs a writable buffer that
    // ends in NUL.
    std::vector<char> pattern(tempPath.begin(), tempPath.end());
    pattern.push_back('\0');
    FileDescriptor fd(faulty_ && faults_.readOnlyFolder ? -1 : ::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        const int error = faulty_ && faults_.readOnlyFolder ? EROFS : errno;
        return failed(error, "cannot create a temporary file: " + ErrnoText(error));
    }
    tempPath.assign(pattern.data());
    // For failures once the temporary exists: closes and removes it. The error number comes in as
    // an argument, so the calls made here cannot change it.
    auto fail = [&](int error, std::string why) {
        // After a failed Close() the descriptor is already -1 and is not closed twice.
        if (fd.get() >= 0) fd.Close();
        ::unlink(tempPath.c_str());
        return failed(error, std::move(why));
    };

    ::fchmod(fd.get(), 0644);
    // write() may take fewer bytes than it was given, so the loop goes on from the count so far.
    std::size_t written = 0;
    while (written < data.size()) {
        std::size_t chunk = data.size() - written;
        if (faulty_ && faults_.diskFullAfterBytes) {
            // With a simulated limit of 10 and 25 bytes of data, the first chunk is cut to 10,
            // then room is 0 and the write fails with ENOSPC, half done as on a real full disk.
            const std::size_t room = *faults_.diskFullAfterBytes > written ? *faults_.diskFullAfterBytes - written : 0;
            if (room == 0) return fail(ENOSPC, ErrnoText(ENOSPC));
            chunk = std::min(chunk, room);
        }
        const ssize_t n = ::write(fd.get(), data.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno, ErrnoText(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    if (faulty_ && faults_.failFileSync) return fail(EIO, "flushing to the disk failed: " + ErrnoText(EIO));
    // Must come before the rename: otherwise a power cut could leave the target's name on a file
    // whose content never reached the disk.
    if (::fsync(fd.get()) != 0) return fail(errno, "flushing to the disk failed: " + ErrnoText(errno));
    if (fd.Close() != 0) return fail(errno, "closing the file failed: " + ErrnoText(errno));
    if (faulty_ && faults_.failRename) return fail(EIO, "renaming the temporary file failed: " + ErrnoText(EIO));
    if (::rename(tempPath.c_str(), target_.c_str()) != 0)
        return fail(errno, "renaming the temporary file failed: " + ErrnoText(errno));

    // The rename is on the disk once the folder is.
    int error = 0;
    if (faulty_ && faults_.failFolderSync) {
        error = EIO;
    } else {
        FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0 || ::fsync(dir.get()) != 0) error = errno;
    }
    // Not through fail(): the temporary has already become the target, so there is nothing to
    // remove. The new content is in place, but the write counts as failed.
    if (error != 0) return {false, error, "its folder could not be flushed to the disk: " + ErrnoText(error)};
    return {true, 0, {}};
}

bool Storage::FinishWrite(const PreparedWrite& write, const WriteOutcome& outcome) {
    if (!outcome.ok) return WriteFailed(write.name(), outcome.error, outcome.why);
    WriteSucceeded();
    return true;
}

bool Storage::WriteAtomic(std::string_view name, std::string_view data) {
    const std::optional<PreparedWrite> write = PrepareWrite(name);
    // A refused or blocked name ends here with its log line and leaves folder_ as it was.
    if (!write) return false;
    return FinishWrite(*write, write->Run(data));
}

bool Storage::Delete(std::string_view name) {
    const auto path = Resolve(name, "delete");
    if (!path) return false;
    if (!MayChange(name, "delete")) return false;
    // The error that stands when a read-only folder is simulated; otherwise the next line replaces
    // it.
    int error = EROFS;
    if (!faults_.readOnlyFolder || !FaultsApply(name)) error = ::unlink(path->c_str()) != 0 ? errno : 0;
    if (error != 0) {
        // A file that is already gone counts as deleted.
        if (error == ENOENT) return true;
        Log("Storage: cannot delete '" + Shown(name) + "': " + ErrnoText(error));
        return false;
    }
    return SyncFolder(path->parent_path(), std::string(name));
}

bool Storage::Rename(std::string_view from, std::string_view to) {
    const auto source = Resolve(from, "rename");
    const auto target = Resolve(to, "rename to");
    if (!source || !target) return false;
    if (!MayChange(from, "rename") || !MayChange(to, "rename a file to")) return false;
    const std::string shown = "'" + Shown(from) + "' to '" + Shown(to) + "'";
    std::error_code ec;
    // rename() would silently replace an existing file, so a taken name is refused first,
    // including a link that leads nowhere.
    if (fs::exists(fs::symlink_status(*target, ec))) {
        Log("Storage: cannot rename " + shown + ": the name is taken");
        return false;
    }
    // The result is not checked here: if the folder is still missing, the rename below fails and
    // logs the reason.
    fs::create_directories(target->parent_path(), ec);
    int error = EROFS;
    if (!faults_.readOnlyFolder || !FaultsApply(from)) error = ::rename(source->c_str(), target->c_str()) != 0 ? errno : 0;
    if (error != 0) {
        Log("Storage: cannot rename " + shown + ": " + ErrnoText(error));
        // Only a permission or read-only error changes the saving status; other failures are just
        // logged.
        if (SaveProblemOfError(error) == SaveProblem::ReadOnlyFolder) {
            folder_ = {SaveProblem::ReadOnlyFolder, std::string(from), ErrnoText(error)};
            UpdateSaving();
        }
        return false;
    }
    return SyncFolder(target->parent_path(), std::string(to));
}

}  // namespace engine
