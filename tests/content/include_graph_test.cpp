// SPDX-License-Identifier: MIT
// Which code may include which: the engine knows nothing of the platform stand-ins or the game, and
// the board, its tiles and the tray (InGame) never reach up to the controllers that own them; they
// are handed what they need.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kGameData = LUMIQ_SOURCE_ASSETS;
const fs::path kRoot = kGameData.parent_path().parent_path();

// Every quoted include of the sources under `folder`, as "file: include".
std::vector<std::string> IncludesUnder(const fs::path& folder, const std::regex& forbidden) {
    std::vector<std::string> found;
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, include) && std::regex_search(m[1].str(), forbidden))
                found.push_back(fs::relative(entry.path(), kRoot).string() + ": " + m[1].str());
        }
    }
    return found;
}

TEST(IncludeGraph, LayersPointOneWay) {
    struct Rule {
        const char* name;
        fs::path folder;
        std::regex forbidden;
    };
    const std::vector<Rule> rules = {
        {"the engine includes neither the platform nor the game", kRoot / "engine", std::regex("^(platform|GameData|Nobrin|Assets)/")},
        {"the board, tiles and tray reach no controller", kGameData / "Scripts/InGame",
         std::regex("^GameData/Scripts/Controllers/")},
    };
    for (const Rule& rule : rules)
        for (const std::string& arrow : IncludesUnder(rule.folder, rule.forbidden)) ADD_FAILURE() << rule.name << ": " << arrow;
}

}  // namespace
