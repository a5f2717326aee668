// SPDX-License-Identifier: MIT
// The preferences file ("prefs.json" in the data folder) read by the preference store, and the
// values the game reads from it at start-up: the options, the item stocks and the highest level
// cleared, from which the level to open next is chosen.
//
// The data folder around the file varies with the input (its length decides): as it is, with the
// first name a broken file goes to taken by a folder, or with prefs.json a link to a file kept
// elsewhere. The promises:
// - a file the store does not take is kept aside whole under a name of its own, never lost;
// - a whole number in any of its forms (12, 12.0, "12") reads as that number; a value that is no
//   whole number in range reads as the default with a log line naming it, and the file is then
//   kept aside whole as well;
// - a file the store takes is written back (through the link, which stays one), read again and
//   gives the same values; or, when its text would grow past the limit, is left as it was;
// - the same file, when it cannot be read, gives the defaults and is never written over.

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "fuzz/FuzzWorld.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFile = "prefs.json";
// What a value that cannot be read as an integer reads as here: no stored value is this.
constexpr int kAbsent = -1234567;

enum class Folder { Plain, AsideNameTaken, Linked };

// The level manager with a list as long as the shipped one, and the options manager.
struct Managers {
    Lumiq::LevelManager* levels;
    Lumiq::OptionManager* options;
};

Managers& Game() {
    static Managers managers = [] {
        engine::GameObject* go = engine::GameObject::Create("Managers");
        auto* levels = go->AddComponent<Lumiq::LevelManager>();
        for (int level = 1; level <= 150; ++level) levels->LevelList.push_back({0, level, "level"});
        return Managers{levels, go->AddComponent<Lumiq::OptionManager>()};
    }();
    return managers;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether some "prefs.json.broken..." file holds exactly `text`.
bool KeptAside(const fuzz::FuzzWorld& fw, std::string_view text) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fw.dataDir(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.json.broken", 0) == 0 && entry.is_regular_file(ec) && ReadFile(entry.path()) == text)
            return true;
    }
    return false;
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The whole number a stored value stands for, found without the store's code: an integer, a
// floating-point value without a fraction, or a string holding an integer. None when it is none of
// these (the store may still read a string such as "1.2e1"; that is checked against strtod).
std::optional<long long> WholeNumber(const engine::JsonDocument& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() > static_cast<std::uint64_t>(LLONG_MAX) ? std::optional<long long>(LLONG_MAX)
                                                                                 : static_cast<long long>(value.get<std::uint64_t>());
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (d == std::floor(d) && std::fabs(d) < 1e18) return static_cast<long long>(d);
        return std::nullopt;
    }
    if (value.is_string()) {
        // JSON's own form of an integer: an optional minus, no leading zeros.
        const std::string& s = value.get_ref<const std::string&>();
        const std::size_t first = s.rfind('-', 0) == 0 ? 1 : 0;
        if (s.size() == first || s.size() > 12 || s.find_first_not_of("0123456789", first) != std::string::npos ||
            (s[first] == '0' && s.size() > first + 1))
            return std::nullopt;
        return std::stoll(s);
    }
    return std::nullopt;
}

bool InIntRange(long long v) { return v >= INT_MIN && v <= INT_MAX; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get();
    Managers& game = Game();
    engine::Storage& storage = fw.world().storage();
    const std::string_view text = fuzz::AsText(data, size);
    const auto folder = static_cast<Folder>(size % 3);
    const fs::path elsewhere = fw.dataDir().parent_path() / "linked-prefs.json";
    fw.RemoveData(kFile);  // the file and whatever an earlier input left aside
    std::error_code ec;
    fs::remove(elsewhere, ec);
    if (folder == Folder::Linked) {
        std::ofstream(elsewhere, std::ios::binary) << text;
        fs::create_symlink(elsewhere, fw.dataDir() / kFile);
    } else {
        fw.WriteData(kFile, text);
    }
    if (folder == Folder::AsideNameTaken) fs::create_directory(fw.dataDir() / "prefs.json.broken");

    engine::LogCapture log;
    engine::Prefs& prefs = fw.world().prefs();
    prefs.Reload();
    if (!storage.Exists(kFile)) {
        fuzz::Check(log.Contains("was kept aside as prefs.json.broken"), "a refused file left no log line", &log);
        fuzz::Check(KeptAside(fw, text), "the file kept aside is not the player's file", &log);
        if (folder == Folder::AsideNameTaken)
            fuzz::Check(fs::is_directory(fw.dataDir() / "prefs.json.broken"), "a taken aside name was replaced", &log);
        return 0;
    }
    fuzz::Check(prefs.Saving().IsOn(), "a file that was read turned saving off", &log);

    // What the game reads at start-up.
    game.levels->UpdateSelectLevel();
    fuzz::Check(game.levels->SelectedLevel >= 1 && game.levels->SelectedLevel <= game.levels->Count(),
                "the level to open is outside the level list", &log);
    (void)game.options->IsMusicOn();
    (void)game.options->IsSoundOn();
    (void)game.options->IsHapticOn();
    (void)game.options->IsDarkModeOn();
    (void)game.options->UndoCount();
    (void)game.options->ShuffleCount();

    // Every value read as an integer: whole numbers in range as they are, anything else as the
    // default, said, and with the file kept aside.
    const std::optional<engine::JsonDocument> document = engine::ParseJson(text, "prefs");
    fuzz::Check(document && document->is_object(), "a file that is no JSON object was taken", &log);
    bool anyUnreadable = false;
    for (auto it = document->begin(); it != document->end(); ++it) {
        const std::string& key = it.key();
        const int read = prefs.GetInt(key, kAbsent);
        const std::optional<long long> whole = WholeNumber(it.value());
        if (whole && InIntRange(*whole)) {
            fuzz::Check(read == *whole, "the whole number under '" + key + "' did not read as itself", &log);
        } else if (read != kAbsent) {
            // The store read more forms than the oracle knows ("1.2e1"): it must be the number's value.
            fuzz::Check(it.value().is_string(), "'" + key + "' read as an integer it is not", &log);
            const std::string& s = it.value().get_ref<const std::string&>();
            char* end = nullptr;
            const double d = std::strtod(s.c_str(), &end);
            fuzz::Check(end == s.c_str() + s.size() && d == read, "the text under '" + key + "' read as another number", &log);
        } else {
            anyUnreadable = true;
            fuzz::Check(log.Contains("in prefs.json holds"), "a value that reads as the default left no log line", &log);
        }
    }
    if (anyUnreadable) fuzz::Check(KeptAside(fw, text), "a value read as the default, and the file was not kept aside", &log);

    // Written back and read again: every value the store took is still there, the same. A store
    // whose text would grow past the limit (1E2 is written 100.0) is not written at all.
    if (!prefs.Save()) {
        fuzz::Check(log.Contains("for reading it again"), "the preferences could not be written back", &log);
        fuzz::Check(ReadFile(fw.dataDir() / kFile) == text, "preferences not written, and the file changed", &log);
        return 0;
    }
    if (folder == Folder::Linked)
        fuzz::Check(fs::is_symlink(fw.dataDir() / kFile), "saving replaced the link with a file", &log);
    const std::string written = ReadFile(fw.dataDir() / kFile);
    {
        engine::Prefs again(storage);
        fuzz::Check(storage.Exists(kFile), "the written preferences do not read back", &log);
        for (auto it = document->begin(); it != document->end(); ++it) {
            const std::string& key = it.key();
            fuzz::Check(prefs.GetInt(key, -7) == again.GetInt(key, -7) &&
                            SameFloat(prefs.GetFloat(key, -7.5f), again.GetFloat(key, -7.5f)) &&
                            prefs.GetString(key, "-") == again.GetString(key, "-"),
                        "the value of '" + key + "' changed on its way through the file", &log);
        }
    }

    // The same file when it cannot be read: defaults, nothing saved, the file as it was.
    engine::StorageFaults unreadable;
    unreadable.readError = EACCES;
    storage.InjectFaults(unreadable);
    prefs.Reload();
    for (auto it = document->begin(); it != document->end(); ++it)
        fuzz::Check(!prefs.HasKey(it.key()), "a file that cannot be read gave values", &log);
    fuzz::Check(prefs.Saving().problem == engine::SaveProblem::UnreadableFile, "saving stayed on", &log);
    prefs.SetInt("SAVED_LEVEL", 3);
    fuzz::Check(!prefs.Save(), "a file that could not be read was written over", &log);
    fuzz::Check(ReadFile(fw.dataDir() / kFile) == written, "a file that could not be read changed", &log);
    storage.ClearFaults();
    prefs.Reload();
    fuzz::Check(storage.Saving().IsOn(), "saving did not come back once the file read", &log);
    return 0;
}
