// SPDX-License-Identifier: MIT
#include "engine/system/OpenURL.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/system/SystemServices.h"

namespace engine {
namespace {

// Checks an address against a short list of schemes before the operating system gets it. Both
// OpenURL forms end in the one that takes an ISystemServices, which asks IsOpenableURL first and
// passes the text on unchanged. A refusal and a failure of the system both return false with a log
// line, in which ShownAddress has cut the address and masked its control characters.
constexpr std::size_t kMaxShown = 160;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string ShownAddress(std::string_view url) {
    std::string out;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, compare below
    // 0x20 and become '?'.
    for (char c : url.substr(0, kMaxShown)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (url.size() > kMaxShown) out += "...";
    return out;
}

}  // namespace

bool IsOpenableURL(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return false;
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https") {
        // "//" and a host, at least one character before any path, query or fragment.
        return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/' && rest[2] != '?' && rest[2] != '#';
    }
    if (scheme == "mailto") return !rest.empty();
    return false;
}

bool OpenURL(ISystemServices& system, std::string_view url) {
    if (!IsOpenableURL(url)) {
        Log("OpenURL: refused '" + ShownAddress(url) + "': only https, http and mailto addresses are opened");
        return false;
    }
    const bool opened = system.OpenURLUnchecked(std::string(url));
    if (!opened) Log("OpenURL: the system could not open '" + ShownAddress(url) + "'");
    return opened;
}

bool OpenURL(std::string_view url) { return OpenURL(World::Current().backend().system(), url); }

}  // namespace engine
