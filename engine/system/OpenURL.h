// SPDX-License-Identifier: MIT
#pragma once

// Opening an address with the operating system (browser, store, mail program). Only https, http
// and mailto addresses are handed on; anything else (file:, javascript:, intent:, a bare path,
// an address with spaces or control characters) is refused with a log line.

#include <string_view>

namespace engine {

class ISystemServices;

// True when `url` is an address the game may hand to the operating system.
bool IsOpenableURL(std::string_view url);

// Through the current world's backend. False when refused or when the system could not open it.
bool OpenURL(std::string_view url);
bool OpenURL(ISystemServices& system, std::string_view url);

}  // namespace engine
