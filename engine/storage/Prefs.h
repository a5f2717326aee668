#pragma once

// The key/value preferences: string keys mapped to an integer, a float or a string. Values live
// in memory; Save() writes the whole store as one JSON object to a file in the data folder,
// atomically. A file that does not parse, or is not an object, is kept aside under another name
// (prefs.json.broken, prefs.json.broken-2, ...) with a log line, and the store starts from its
// defaults. A value read as another type than it was stored with reads as the default.
//
// Changes not written yet (never saved, or their Save failed) are written when the store closes,
// so that a write that failed once (a full disk) does not cost them when the disk has room again
// by the time the game quits.

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Storage;

class Prefs {
public:
    explicit Prefs(Storage& storage, std::string fileName = "prefs.json");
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

    // Writes the whole store to the file. False (with a log line) when the write failed.
    bool Save();

    // Reads the file again, dropping unsaved changes.
    void Reload();

    const std::string& fileName() const { return fileName_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void KeepAside(std::string_view why);

    Storage& storage_;
    std::string fileName_;
    std::map<std::string, Value, std::less<>> values_;
    bool unsaved_ = false;  // changed since the last Save that succeeded
};

}  // namespace engine
