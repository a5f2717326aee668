// SPDX-License-Identifier: MIT
#include "engine/backends/sdl/SdlPaths.h"

#include <cstdlib>
#include <string_view>

#include <SDL.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos;
}

bool IsUsableFolder(const char* value) { return value && value[0] == '/'; }

}  // namespace

std::string DefaultDataDir(const std::string& org, const std::string& app) {
    if (!IsPlainName(org) || !IsPlainName(app)) {
        Log("DataDir: refused the folder names '" + org + "' / '" + app + "'");
        return {};
    }
    // SDL builds the folder from XDG_DATA_HOME when the variable exists, even when it is empty
    // (giving a folder at the file-system root) or relative (a folder under whatever the current
    // folder is). Such a value means "unset" (as the XDG rules say), so it is removed before SDL
    // looks; SDL then falls back to $HOME/.local/share, which has the same trap.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && !IsUsableFolder(xdg)) ::unsetenv("XDG_DATA_HOME");
    if (!IsUsableFolder(std::getenv("XDG_DATA_HOME")) && !IsUsableFolder(std::getenv("HOME"))) {
        Log("DataDir: neither XDG_DATA_HOME nor HOME names a folder; no default data folder");
        return {};
    }
    char* path = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!path) {
        Log(std::string("DataDir: no default data folder: ") + SDL_GetError());
        return {};
    }
    std::string out = path;
    SDL_free(path);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace engine
