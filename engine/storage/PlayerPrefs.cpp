// SPDX-License-Identifier: MIT
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/World.h"
#include "engine/storage/Prefs.h"

namespace engine {
namespace {
// Forwards each preference call to the Prefs store of the world that is current at that moment.
// Nothing is cached here, so once another world becomes current the same key reads and writes that
// world's store. Conversions, defaults and log lines come from Prefs. A changed value stays in
// memory until Save, or until the store closes.
Prefs& Current() { return World::Current().prefs(); }
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Current().GetFloat(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Current().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string value) { Current().SetString(key, std::move(value)); }
bool PlayerPrefs::HasKey(std::string_view key) { return Current().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Current().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Current().DeleteAll(); }
bool PlayerPrefs::Save() { return Current().Save(); }

}  // namespace engine
