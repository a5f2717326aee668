// SPDX-License-Identifier: MIT
#include "app/AssetRoot.h"

#include <filesystem>
#include <system_error>

#include "engine/log/Log.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The file of the running program with every symlink resolved (a link in ~/bin or /usr/games
// leads back to the real install). Empty when the system does not tell.
fs::path RunningProgram(const char* argv0) {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && program.is_absolute()) return program;
    // Without /proc, only an absolute argv[0] is taken: a relative one would be read against the
    // working directory, which says nothing about where the game is installed.
    if (argv0 && fs::path(argv0).is_absolute()) {
        program = fs::canonical(argv0, ec);
        if (!ec) return program;
    }
    return {};
}

// A folder holds the game data when the level list and the art are there.
bool HoldsGameData(const fs::path& root) {
    std::error_code ec;
    return fs::is_regular_file(root / "Resources" / "levelinfo.json", ec) && fs::is_directory(root / "Art", ec);
}

}  // namespace

std::string FindAssetRoot(const char* argv0) {
    // An installed game: PREFIX/bin/lumiq with its data in PREFIX/share/lumiq.
    fs::path installed;
    if (const fs::path program = RunningProgram(argv0); !program.empty()) {
        installed = (program.parent_path() / ".." / "share" / "lumiq").lexically_normal();
        if (HoldsGameData(installed)) {
            engine::Log("lumiq: game data in " + installed.string());
            return installed.string();
        }
        std::error_code ec;
        if (fs::exists(installed, ec))
            engine::Log("lumiq: " + installed.string() + " lacks the level list or the art; not using it");
    }
    // A program in the build tree reads the data straight from the sources it was built from.
    const std::string source = LUMIQ_SOURCE_ASSETS;
    if (HoldsGameData(source)) {
        engine::Log("lumiq: game data in " + source + " (the source tree)");
    } else {
        const std::string where = installed.empty() ? std::string("an installed copy") : installed.string();
        engine::Log("lumiq: no game data found in " + where + " nor in " + source +
                    "; the game cannot load its levels or art");
    }
    return source;
}

}  // namespace app
