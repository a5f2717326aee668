// SPDX-License-Identifier: MIT
#pragma once

// The key/value preferences: string keys mapped to an integer, a number or a string. Values live
// in memory; Save() writes the whole store as one JSON object to a file in the data folder,
// atomically (through a symbolic link, when the file is one).
//
// Reading the file:
// - A file that does not parse, is not an object, or is larger than the limit (preferences are a
//   handful of small values) is broken: it is kept aside under another name (prefs.json.broken,
//   prefs.json.broken-2, ..., any name already taken by anything is skipped) with a log line, and
//   the store starts from its defaults.
// - A file that exists but cannot be opened or read (no permission, a device error) is not broken:
//   it is left as it is, the store starts from its defaults and saves nothing (Saving() says so)
//   until Reload() finds it readable. The same holds when a broken file cannot be kept aside.
// - Values the store has no type for (true, null, a list, an integer beyond 32 bits) are kept as
//   they are and written back unchanged.
//
// Reading a value: GetInt takes any whole number in range, whichever form it is stored in (12,
// 12.0, "12"); GetFloat any number (3, 0.5, "0.5") in float range; GetString a string. A value
// that is there but is not what was asked for (1e30 or 2.5 or "twelve" for GetInt) reads as the
// default, never silently: one log line per key, and the file as it was read is kept aside as a
// broken file is, so that a later Set and Save cannot lose the player's value.
//
// Changes not written yet (never saved, or their Save failed) are written when the store closes,
// so that a write that failed once (a full disk) does not cost them when the disk has room again
// by the time the game quits.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/SavingStatus.h"

namespace engine {

class Storage;

class Prefs {
public:
    // Larger files are not preferences the game wrote (those are a few hundred bytes).
    static constexpr std::size_t kMaxFileBytes = 16u << 10;

    explicit Prefs(Storage& storage, std::string fileName = "prefs.json", std::size_t maxFileBytes = kMaxFileBytes);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    // Non-finite values have no JSON form; they are refused with a log line.
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetString(std::string_view key, std::string value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the whole store to the file, indented, or compact when only that fits the limit.
    // False (with a log line) when the write failed or even the compact text is over the limit (a
    // file the next start would refuse); false without one while saving is off (the file could
    // not be read, see above).
    bool Save();

    // Reads the file again, dropping unsaved changes.
    void Reload();

    // Whether Save writes the file and, when not, why: the file could not be read (or a broken
    // one could not be kept aside), or its last write failed (a full disk, a read-only folder).
    SavingStatus Saving() const;

    const std::string& fileName() const { return fileName_; }

private:
    // A value of a kind the store has no type for, as its compact JSON text.
    struct Foreign {
        std::string json;
    };
    // Numbers read from the file are kept as doubles (exact for every integer of 32 bits and for
    // every float's shortest text).
    using Value = std::variant<int, double, std::string, Foreign>;
    void Load();
    void KeepAside(std::string_view why);
    std::optional<std::string> FreeAsideName() const;
    // A value that cannot be read as asked: one log line per key ("'KEY' in prefs.json <problem>"),
    // and the file as it was read kept aside once per load.
    void ReportUnreadable(std::string_view key, const std::string& problem) const;
    static std::string Shown(const Value& value);
    // The number a value stands for, in whichever form it is stored; none for anything else.
    static std::optional<double> NumberOf(const Value& value);

    Storage& storage_;
    std::string fileName_;
    std::size_t maxFileBytes_;
    std::map<std::string, Value, std::less<>> values_;
    bool unsaved_ = false;  // changed since the last Save that succeeded
    SavingStatus blocked_;  // why Save may not write the file at all (it could not be read)

    bool loaded_ = false;                                         // the values came from the file
    std::string loadedText_;                                      // the file as it was read
    mutable std::optional<std::string> copiedAs_;                 // where loadedText_ was kept aside
    mutable std::set<std::string, std::less<>> reportedKeys_;     // values already logged as unreadable
};

}  // namespace engine
