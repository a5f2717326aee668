// SPDX-License-Identifier: MIT
#include "engine/backends/sdl/SdlSystem.h"

#include <fstream>
#include <string_view>

#include <SDL.h>
#include <sys/utsname.h>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Answers the game's questions about the machine by calling SDL, and uname or a system file where
// those know more. Calls that can fail log SDL's reason and return false, while lookups fall back
// to a plainer answer or an empty one. The fullscreen part shares the window pointer and the noted
// windowed size: NoteWindowedSize has to run while the window is ordinary, so that SetFullscreen
// has a current size to give back.
std::string Trimmed(std::string text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && isSpace(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    return text.substr(start);
}

}  // namespace

bool SdlSystem::OpenURLUnchecked(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log(std::string("System: cannot open the address: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlSystem::SetClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log(std::string("System: cannot set the clipboard: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::string SdlSystem::GetClipboardText() {
    // SDL hands over a string the caller must release with SDL_free, so it is copied first; a null
    // becomes an empty string.
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

std::vector<std::string> SdlSystem::PreferredLanguages() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The list ends at an entry whose language is null. "en" with country "US" becomes "en-US";
    // without a country it stays "en".
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string code = l->language;
        if (l->country && *l->country) code += std::string("-") + l->country;
        out.push_back(std::move(code));
    }
    // The list is one allocation, strings included, so a single free ends it and the codes must be
    // copied before.
    SDL_free(locales);
    return out;
}

// The machine's product name where the system tells it (as a phone reports its model).
std::string SdlSystem::DeviceModel() {
    std::ifstream in("/sys/class/dmi/id/product_name");
    std::string name;
    if (in && std::getline(in, name)) {
        name = Trimmed(name);
        if (!name.empty()) return name;
    }
    // Without a usable product name the processor type stands in, such as "x86_64".
    struct utsname info {};
    if (::uname(&info) == 0) return info.machine;
    return "Unknown";
}

std::string SdlSystem::OperatingSystem() {
    struct utsname info {};
    if (::uname(&info) != 0) return PlatformName();
    return std::string(info.sysname) + " " + info.release;
}

std::string SdlSystem::PlatformName() { return SDL_GetPlatform(); }

bool SdlSystem::IsFullscreen() const {
    // The desktop kind's flag contains the plain fullscreen bit, so one test finds both.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;  // either kind
}

bool SdlSystem::SetFullscreen(bool fullscreen) {
    if (!window_) return false;
    // Also keeps a request to leave fullscreen from resizing a window that is not in it, such as a
    // maximized one.
    if (IsFullscreen() == fullscreen) return true;
    // Desktop fullscreen keeps the screen's own resolution: no mode switch, nothing to restore.
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log(std::string("System: cannot ") + (fullscreen ? "enter" : "leave") + " fullscreen: " + SDL_GetError());
        return false;
    }
    // Sizes of zero mean none was given or noted, and the window then keeps what the system gives
    // it.
    if (!fullscreen && windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    return true;
}

void SdlSystem::NoteWindowedSize() {
    if (!window_) return;
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A window exactly as large as its screen, though no longer marked fullscreen, is what is
    // left of fullscreen while the window system catches up: not a size the player chose.
    SDL_DisplayMode desktop{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // On a 1920x1080 desktop a 1920x1080 window is passed over and a 1920x1000 one is noted. If
    // the display cannot be asked, the size is taken as it is.
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &desktop) == 0 && w == desktop.w && h == desktop.h) return;
    if (w > 0 && h > 0) {
        windowedWidth_ = w;
        windowedHeight_ = h;
    }
}

bool SdlSystem::IsMobilePlatform() {
    const std::string_view platform = SDL_GetPlatform();
    return platform == "Android" || platform == "iOS";
}

}  // namespace engine
