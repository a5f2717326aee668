// SPDX-License-Identifier: MIT
#include "Nobrin/Save/SaveData.h"

#include "engine/storage/PlayerPrefs.h"

namespace Nobrin::Save {

using engine::PlayerPrefs;

// The default comes back when the store has no value for the key; reading does not write it.
int SaveData::GetInt(std::string_view key, int defaultvalue) { return PlayerPrefs::GetInt(key, defaultvalue); }

int SaveData::SetInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
    // The new value doubles as the default, so a missing key on read-back still yields it.
    return GetInt(key, value);
}

// The default passes through the same 1 or 0 encoding, so a stored 2 reads as false even when the
// default is true.
bool SaveData::GetBool(std::string_view key, bool defaultvalue) { return GetInt(key, defaultvalue ? 1 : 0) == 1; }

bool SaveData::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    PlayerPrefs::Save();
    return GetBool(key, value);
}

float SaveData::GetFloat(std::string_view key, float defaultvalue) { return PlayerPrefs::GetFloat(key, defaultvalue); }

float SaveData::SetFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
    PlayerPrefs::Save();
    return GetFloat(key, value);
}

std::string SaveData::GetString(std::string_view key, std::string_view defaultvalue) {
    return PlayerPrefs::GetString(key, defaultvalue);
}

std::string SaveData::SetString(std::string_view key, std::string_view value) {
    // The view is copied into an owned string for the store.
    PlayerPrefs::SetString(key, std::string(value));
    PlayerPrefs::Save();
    return GetString(key, value);
}

}  // namespace Nobrin::Save
