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

namespace fs = std::filesystem;

namespace engine {
namespace {

// Temporaries are hidden files beside their target: ".<file name>.tmp-XXXXXX".
constexpr std::string_view kTempMarker = ".tmp-";

std::string ErrnoText(int error) { return std::strerror(error); }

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
    int fd_;
};

}  // namespace

Storage::Storage(std::string root) : root_(std::move(root)) {
    std::error_code ec;
    if (root_.empty()) {
        Log("Storage: no data folder given");
        return;
    }
    fs::create_directories(root_, ec);
    if (ec || !fs::is_directory(root_, ec)) {
        Log("Storage: cannot create the data folder " + root_ + ": " + ec.message());
        return;
    }
    RemoveStaleTemporaries();
}

// A write cut short by a crash leaves its temporary behind; nothing else ever reads those.
void Storage::RemoveStaleTemporaries() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() > 1 && file.front() == '.' && file.find(kTempMarker) != std::string::npos &&
            entry.is_regular_file(ec)) {
            fs::remove(entry.path(), ec);
        }
    }
}

std::optional<fs::path> Storage::Resolve(std::string_view name, std::string_view action) const {
    if (const auto reason = UnsafePathReason(name)) {
        Log("Storage: refused to " + std::string(action) + " '" + std::string(name) + "': " + *reason);
        return std::nullopt;
    }
    if (root_.empty()) {
        Log("Storage: cannot " + std::string(action) + " '" + std::string(name) + "': no data folder");
        return std::nullopt;
    }
    return fs::path(root_) / fs::path(std::string(name));
}

std::string Storage::FullPath(std::string_view name) const {
    const auto path = Resolve(name, "address");
    return path ? path->string() : std::string();
}

bool Storage::Exists(std::string_view name) const {
    const auto path = Resolve(name, "look up");
    if (!path) return false;
    std::error_code ec;
    return fs::is_regular_file(*path, ec);
}

std::optional<std::string> Storage::ReadAll(std::string_view name) const {
    const auto path = Resolve(name, "read");
    if (!path) return std::nullopt;
    const std::string shown(name);
    FileDescriptor fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        Log("Storage: cannot read '" + shown + "': " + ErrnoText(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        Log("Storage: cannot read '" + shown + "': not a regular file");
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) {
        Log("Storage: cannot read '" + shown + "': " + std::to_string(info.st_size) +
            " bytes is more than the limit of " + std::to_string(kMaxFileBytes));
        return std::nullopt;
    }
    std::string data;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log("Storage: cannot read '" + shown + "': " + ErrnoText(errno));
            return std::nullopt;
        }
        if (data.size() + static_cast<std::size_t>(n) > kMaxFileBytes) {
            Log("Storage: cannot read '" + shown + "': it grew past the limit of " +
                std::to_string(kMaxFileBytes) + " bytes");
            return std::nullopt;
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
}

bool Storage::WriteAll(int fd, std::string_view data, const std::string& name) const {
    std::size_t written = 0;
    const bool faulty = FaultsApply(name);
    while (written < data.size()) {
        std::size_t chunk = data.size() - written;
        if (faulty && faults_.diskFullAfterBytes) {
            const std::size_t room = *faults_.diskFullAfterBytes > written ? *faults_.diskFullAfterBytes - written : 0;
            if (room == 0) {
                Log("Storage: cannot write '" + name + "': " + ErrnoText(ENOSPC));
                return false;
            }
            chunk = std::min(chunk, room);
        }
        const ssize_t n = ::write(fd, data.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log("Storage: cannot write '" + name + "': " + ErrnoText(errno));
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool Storage::SyncFolder(const fs::path& folder, const std::string& name) const {
    int error = 0;
    if (faults_.failFolderSync && FaultsApply(name)) {
        error = EIO;
    } else {
        FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0 || ::fsync(dir.get()) != 0) error = errno;
    }
    if (error != 0) {
        Log("Storage: the folder of '" + name + "' could not be flushed to the disk: " + ErrnoText(error));
        return false;
    }
    return true;
}

bool Storage::WriteAtomic(std::string_view name, std::string_view data) {
    const auto target = Resolve(name, "write");
    if (!target) return false;
    const std::string shown(name);
    const fs::path folder = target->parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Log("Storage: cannot write '" + shown + "': cannot create its folder: " + ec.message());
        return false;
    }

    std::string tempPath = (folder / ("." + target->filename().string() + std::string(kTempMarker) + "XXXXXX")).string();
    std::vector<char> pattern(tempPath.begin(), tempPath.end());
    pattern.push_back('\0');
    FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        Log("Storage: cannot write '" + shown + "': cannot create a temporary file: " + ErrnoText(errno));
        return false;
    }
    tempPath.assign(pattern.data());
    auto fail = [&](std::string why) {
        if (fd.get() >= 0) fd.Close();
        ::unlink(tempPath.c_str());
        if (!why.empty()) Log("Storage: cannot write '" + shown + "': " + why);
        return false;
    };

    ::fchmod(fd.get(), 0644);
    if (!WriteAll(fd.get(), data, shown)) return fail({});
    const bool faulty = FaultsApply(name);
    if (faulty && faults_.failFileSync) return fail("flushing to the disk failed: " + ErrnoText(EIO));
    if (::fsync(fd.get()) != 0) return fail("flushing to the disk failed: " + ErrnoText(errno));
    if (fd.Close() != 0) return fail("closing the file failed: " + ErrnoText(errno));
    if (faulty && faults_.failRename) return fail("renaming the temporary file failed: " + ErrnoText(EIO));
    if (::rename(tempPath.c_str(), target->c_str()) != 0)
        return fail("renaming the temporary file failed: " + ErrnoText(errno));
    return SyncFolder(folder, shown);
}

bool Storage::Delete(std::string_view name) {
    const auto path = Resolve(name, "delete");
    if (!path) return false;
    if (::unlink(path->c_str()) != 0) {
        if (errno == ENOENT) return true;
        Log("Storage: cannot delete '" + std::string(name) + "': " + ErrnoText(errno));
        return false;
    }
    return SyncFolder(path->parent_path(), std::string(name));
}

bool Storage::Rename(std::string_view from, std::string_view to) {
    const auto source = Resolve(from, "rename");
    const auto target = Resolve(to, "rename to");
    if (!source || !target) return false;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(*target, ec))) {
        Log("Storage: cannot rename '" + std::string(from) + "' to '" + std::string(to) + "': the name is taken");
        return false;
    }
    fs::create_directories(target->parent_path(), ec);
    if (::rename(source->c_str(), target->c_str()) != 0) {
        Log("Storage: cannot rename '" + std::string(from) + "' to '" + std::string(to) + "': " + ErrnoText(errno));
        return false;
    }
    return SyncFolder(target->parent_path(), std::string(to));
}

}  // namespace engine
