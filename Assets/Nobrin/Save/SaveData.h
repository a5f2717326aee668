// SPDX-License-Identifier: MIT
#pragma once

// Typed get-with-default and set-and-flush over the engine's preference store. Booleans are
// stored as integers, 1 for true and 0 for false; only a stored 1 reads back as true. Every set
// flushes the whole store to storage before it returns and gives back the value read back.

#include <string>
#include <string_view>

namespace Nobrin::Save {

class SaveData {
public:
    SaveData() = delete;

    static int GetInt(std::string_view key, int defaultvalue);
    static int SetInt(std::string_view key, int value);
    static bool GetBool(std::string_view key, bool defaultvalue);
    static bool SetBool(std::string_view key, bool value);
    static float GetFloat(std::string_view key, float defaultvalue);
    static float SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultvalue);
    static std::string SetString(std::string_view key, std::string_view value);
};

}  // namespace Nobrin::Save
