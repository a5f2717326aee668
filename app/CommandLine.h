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
    bool autoplayLooksAhead = true;     // --autoplay-style plan|thumb
    std::optional<double> quitAfter;    // --quit-after S
    std::string screenshot;     // --screenshot FILE
    std::string bannerUrl;      // --banner-url URL
    bool help = false;          // --help, -h
    bool version = false;       // --version
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: the command line was wrong (one line, no "lumiq: " prefix)
};

// Folders named by --data-dir and --resources, and the folder of --screenshot, are checked on
// the file system.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

// Empty when `code` names a language that one of `available` serves, itself or through its base
// language ("pt-BR" is served by "pt"); else the error line for the command line.
std::string CheckLanguage(const std::string& code, const std::vector<std::string>& available);
// The languages with a phrase table ("Localization/<code>.json") in any of the resource folders,
// sorted, each once.
std::vector<std::string> LanguagesIn(const std::vector<std::string>& resourceFolders);

std::string HelpText();
std::string VersionText(const std::string& version);  // "lumiq 1.2.3\n"

}  // namespace app
