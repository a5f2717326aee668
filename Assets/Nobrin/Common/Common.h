// SPDX-License-Identifier: MIT
#pragma once

// The maker's small helpers for the outside world: opening an address, escaping text for one,
// and an MD5 digest.

#include <string>
#include <string_view>

namespace Nobrin {

class Common {
public:
    Common() = delete;

    // Hands the address to the operating system (browser, store or mail program). Only https,
    // http and mailto addresses are opened; anything else is refused with a log line. True when
    // the system took it.
    static bool OpenUrl(std::string_view url);

    // The text URL-encoded as a form value (UTF-8; letters, digits and "-_.~" kept, everything
    // else "%XX"), with spaces as "%20" rather than "+".
    static std::string EscapeURL(std::string_view url);

    // The MD5 digest of the ASCII bytes of `input` (a character outside ASCII counts as '?'),
    // as 32 upper-case hexadecimal digits; empty for an empty input.
    static std::string CreateMD5(std::string_view input);

    // The version of this build of the game, such as "0.1.0".
    static std::string ApplicationVersion();
};

}  // namespace Nobrin
