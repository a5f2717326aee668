// SPDX-License-Identifier: MIT
#pragma once

// The command line of the lumiq executable: what it accepts, what --help and --version print.
//
// Options with a value take it as the next argument (--lang de) or after '=' (--lang=de). A
// wrong command line (an unknown option, a missing or bad value, options that cannot go together)
// gives a ParseResult with an error; the executable prints it and exits with kExitUsage.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Whether this build may reach the network at all (the LUMIQ_NETWORK build option).
inline constexpr bool kNetworkBuild = LUMIQ_NETWORK != 0;

// How the --autoplay bot picks its tiles.
enum class AutoplayStyle {
    Plan,   // plans a clearing line by looking ahead (the default)
    Thumb,  // rules of thumb only, as a casual player would
    Fast,   // taps at a quick human speed, any free tile, never waiting for an animation
};

// Exit codes of the executable.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the game could not run, or a bot or screenshot failed
inline constexpr int kExitUsage = 2;    // the command line was wrong

struct Options {
    std::string dataDir;        // --data-dir DIR
    std::string resources;      // --resources DIR
    std::string lang;           // --lang CODE
    std::optional<std::uint32_t> seed;  // --seed N
    bool headless = false;      // --headless
    std::optional<int> autoplay;        // --autoplay N
    AutoplayStyle autoplayStyle = AutoplayStyle::Plan;  // --autoplay-style plan|thumb|fast
    std::optional<double> quitAfter;    // --quit-after S
    std::string screenshot;     // --screenshot FILE
    std::string bannerUrl;      // --banner-url URL
    bool offline = false;       // --offline
    bool credits = false;       // --credits
    bool help = false;          // --help, -h
    bool version = false;       // --version
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: the command line was wrong (one line, no "lumiq: " prefix)
};

// Folders named by --data-dir and --resources, and the folder of --screenshot, are checked on
// the file system. In a build without network (`networkBuild` false) --banner-url is refused.
ParseResult ParseCommandLine(const std::vector<std::string>& args, bool networkBuild = kNetworkBuild);

// Whether this run fetches the cross-promotion list (and its pictures): a game in a window does;
// a headless or bot run only when it was given an address of its own (--banner-url); an
// --offline run and a build without network never do.
bool FetchesBannerList(const Options& options, bool networkBuild = kNetworkBuild);

// Empty when `code` names a language that one of `available` serves, itself or through its base
// language ("pt-BR" is served by "pt"); else the error line for the command line.
std::string CheckLanguage(const std::string& code, const std::vector<std::string>& available);
// The languages with a phrase table ("Localization/<code>.json") in any of the resource folders,
// sorted, each once.
std::vector<std::string> LanguagesIn(const std::vector<std::string>& resourceFolders);

// `bannerList` is the address the banner's list comes from when no --banner-url is given.
std::string HelpText(const std::string& bannerList, bool networkBuild = kNetworkBuild);
std::string VersionText(const std::string& version);  // "lumiq 1.2.3\n"

}  // namespace app
