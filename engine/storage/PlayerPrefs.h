// SPDX-License-Identifier: MIT
#pragma once

// Component code's view of the current world's preferences (World::Current().prefs()).
// Set* change the store in memory; Save() writes it to the data folder.

#include <string>
#include <string_view>

namespace engine {

struct PlayerPrefs {
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();
};

}  // namespace engine
