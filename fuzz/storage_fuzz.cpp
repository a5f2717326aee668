// SPDX-License-Identifier: MIT
// The data folder's storage under a hostile run of operations: writes, reads with small and large
// limits, deletes and renames of a few names, while files turn unreadable, the disk fills up, the
// folder turns read-only, a step of a write fails, and names are taken by folders or links.
//
// The input is text, one letter per operation and a character per argument (taken modulo 4):
//   w<name><bytes>|   write the bytes (up to '|' or the end)    r<name><limit>   read (16, 256, 4096 bytes, any)
//   d<name>           delete                                    m<name><name>    rename
//   u<name><kind>     the name (or, kind 2-3, every file) turns unreadable, EACCES or EIO
//   f<n>              the disk is full after n*8 bytes          o                the folder turns read-only
//   s<kind>           a step fails: the file's flush, the rename, the folder's flush
//   c                 the faults are cleared                    t<name><kind>    the name is taken by a folder,
//                                                                                a link to a file, a link to nothing
// Names are 0-3: prefs.json, saveinfo.json, prefs.json.broken, sub/data.json. Any other byte stands
// for the operation of its value modulo 10. After every operation, against what is on the disk:
// - a file the storage could not read is exactly as it was, whatever was asked since;
// - a write that succeeded reads back, through a link when the name was one (the link stays); a
//   write that failed left the old file (or, when only the folder's flush failed, the new one);
// - a delete or rename that succeeded did it, one that failed changed nothing (or, when only the
//   folder's flush failed, did it);
// - a read gives the file's bytes, or says it is missing, too large or unreadable when it is;
// - no temporary file is left behind, and Saving() is off while a file could not be read.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/storage/Storage.h"
#include "fuzz/FuzzWorld.h"

namespace {

namespace fs = std::filesystem;

const char* const kNames[] = {"prefs.json", "saveinfo.json", "prefs.json.broken", "sub/data.json"};
constexpr std::size_t kLimits[] = {16, 256, 4096, engine::Storage::kMaxFileBytes};

// What is at a name on the disk, read without the storage's code.
struct OnDisk {
    enum class Kind { Missing, File, Dangling, Other } kind = Kind::Missing;  // Dangling: a link to nothing
    std::string bytes;
    bool link = false;
    bool operator==(const OnDisk&) const = default;
};

OnDisk Look(const fs::path& path) {
    OnDisk d;
    std::error_code ec;
    d.link = fs::is_symlink(fs::symlink_status(path, ec));
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) {
        d.kind = d.link ? OnDisk::Kind::Dangling : OnDisk::Kind::Missing;
        return d;
    }
    if (!fs::is_regular_file(status)) {
        d.kind = OnDisk::Kind::Other;
        return d;
    }
    d.kind = OnDisk::Kind::File;
    std::ifstream in(path, std::ios::binary);
    d.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return d;
}

bool HasTemporaries(const fs::path& folder) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 1 && name.front() == '.' && name.find(".tmp-") != std::string::npos) return true;
    }
    return false;
}

class Run {
public:
    Run(const fs::path& root) : root_(root), data_(root / "data"), outside_(root / "outside") {
        std::error_code ec;
        fs::remove_all(root_, ec);
        fs::create_directories(outside_, ec);
        storage_.emplace(data_.string());
    }

    // One operation from the front of `in`.
    void Step(std::string_view& in) {
        auto next = [&in]() -> unsigned {
            if (in.empty()) return 0;
            const auto c = static_cast<unsigned char>(in[0]);
            in.remove_prefix(1);
            return c;
        };
        static constexpr std::string_view kOps = "wrdmufosct";
        const unsigned c = next();
        const std::size_t found = kOps.find(static_cast<char>(c));
        const unsigned op = found != std::string_view::npos ? static_cast<unsigned>(found) : c % 10;
        const bool takesName = op <= 4 || op == 9;
        const bool takesArgument = op == 1 || op == 3 || op == 4 || op == 7 || op == 9;
        const std::string name = takesName ? kNames[next() % 4] : kNames[0];
        const unsigned arg = takesArgument ? next() % 4 : 0;
        const std::string other = kNames[arg];
        std::map<std::string, OnDisk> before;
        for (const char* n : kNames) before[n] = Look(data_ / n);
        engine::Storage& s = *storage_;
        bool folderSyncMayFail = faults_.failFolderSync && (faults_.file.empty() || faults_.file == name);
        switch (op) {
            case 0: {  // write
                const std::size_t end = std::min(in.find('|'), in.size());
                const std::string bytes(in.substr(0, end));
                in.remove_prefix(std::min(end + 1, in.size()));
                const bool written = s.WriteAtomic(name, bytes);
                const OnDisk after = Look(data_ / name);
                if (written) {
                    Check(after.kind == OnDisk::Kind::File && after.bytes == bytes, "a write that succeeded does not read back");
                    if (before[name].kind == OnDisk::Kind::File && before[name].link)
                        Check(after.link, "a write replaced a link to a file");
                } else if (!(folderSyncMayFail && after.kind == OnDisk::Kind::File && after.bytes == bytes)) {
                    Check(after == before[name], "a write that failed changed the file");
                }
                Unchanged(before, name);
                break;
            }
            case 1: {  // read
                const std::size_t limit = kLimits[arg];
                const engine::Storage::FileText file = s.Read(name, limit);
                const OnDisk& now = before[name];
                using Outcome = engine::Storage::ReadOutcome;
                if (file.outcome == Outcome::Read) {
                    Check(now.kind == OnDisk::Kind::File && now.bytes == file.text, "a read gave other bytes than the file's");
                    unreadable_.erase(name);
                } else if (file.outcome == Outcome::Missing) {
                    Check(now.kind == OnDisk::Kind::Missing || now.kind == OnDisk::Kind::Dangling,
                          "a file there was read as missing");
                } else if (file.outcome == Outcome::TooLarge) {
                    Check(now.kind == OnDisk::Kind::File && now.bytes.size() > limit, "a file within the limit was too large");
                } else if (file.outcome == Outcome::Unreadable) {
                    Check(now.kind == OnDisk::Kind::Other || faults_.readError.has_value(), "a readable file was unreadable");
                    unreadable_.insert(name);
                }
                break;
            }
            case 2: {  // delete
                const bool deleted = s.Delete(name);
                const OnDisk after = Look(data_ / name);
                if (deleted) {
                    Check(after.kind == OnDisk::Kind::Missing, "a delete that succeeded left the file");
                } else if (!(folderSyncMayFail && after.kind == OnDisk::Kind::Missing)) {  // gone, the flush failed
                    Check(after == before[name], "a delete that failed changed the file");
                }
                Unchanged(before, name);
                break;
            }
            case 3: {  // rename
                folderSyncMayFail = faults_.failFolderSync && (faults_.file.empty() || faults_.file == other);
                const bool renamed = s.Rename(name, other);
                const OnDisk from = Look(data_ / name);
                const OnDisk to = Look(data_ / other);
                const bool moved = name != other && before[name] != OnDisk{} && from == OnDisk{} && to == before[name];
                if (renamed) {
                    Check(moved, "a rename that succeeded did not move the file");
                } else if (!(folderSyncMayFail && moved)) {  // only the folder's flush failed: it moved
                    Check(from == before[name] && to == before[other], "a rename that failed changed a file");
                }
                Unchanged(before, name, other);
                break;
            }
            case 4:  // a file turns unreadable (or reads again)
                faults_.readError = arg % 2 == 0 ? EACCES : EIO;
                faults_.file = arg < 2 ? name : std::string();
                s.InjectFaults(faults_);
                break;
            case 5:  // the disk fills up
                faults_.diskFullAfterBytes = (next() % 64) * 8u;
                s.InjectFaults(faults_);
                break;
            case 6:  // the folder turns read-only
                faults_.readOnlyFolder = true;
                s.InjectFaults(faults_);
                break;
            case 7:  // a step of writing fails
                faults_.failFileSync = arg == 0;
                faults_.failRename = arg == 1;
                faults_.failFolderSync = arg >= 2;
                s.InjectFaults(faults_);
                break;
            case 8:
                faults_ = {};
                s.ClearFaults();
                break;
            case 9: {  // the name is taken from outside: a folder, a link to a file elsewhere, a link to nothing
                std::error_code ec;
                if (unreadable_.count(name) || before[name].kind != OnDisk::Kind::Missing || before[name].link) break;
                fs::create_directories((data_ / name).parent_path(), ec);
                const unsigned kind = arg % 3;
                if (kind == 0) {
                    fs::create_directory(data_ / name, ec);
                } else {
                    const fs::path target = outside_ / ("target-" + std::to_string(++targets_));  // one per link
                    if (kind == 1) std::ofstream(target, std::ios::binary) << "elsewhere";
                    fs::create_symlink(target, data_ / name, ec);
                }
                break;
            }
            default:
                break;
        }
        Check(!HasTemporaries(root_), "a temporary file was left behind");
        if (!unreadable_.empty())
            Check(s.Saving().problem == engine::SaveProblem::UnreadableFile, "saving is on while a file could not be read");
    }

private:
    // Files the storage could not read stay as they were; so do the names the operation was not about.
    void Unchanged(const std::map<std::string, OnDisk>& before, const std::string& a, const std::string& b = {}) {
        for (const auto& [n, was] : before) {
            const bool concerned = n == a || n == b;
            if (!concerned || unreadable_.count(n)) Check(Look(data_ / n) == was, "'" + n + "' changed though it may not");
        }
    }

    void Check(bool condition, const std::string& what) { fuzz::Check(condition, what, &log_); }

    fs::path root_, data_, outside_;
    std::optional<engine::Storage> storage_;
    engine::StorageFaults faults_;
    std::set<std::string> unreadable_;  // names whose last read found them unreadable
    int targets_ = 0;
    engine::LogCapture log_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get();
    Run run(fw.dataDir().parent_path() / "storage");
    std::string_view in = fuzz::AsText(data, size);
    for (int steps = 0; !in.empty() && steps < 64; ++steps) run.Step(in);
    return 0;
}
