#pragma once

// The command line of the lumiq executable.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string dataDir;        // --data-dir DIR
    std::string resources;      // --resources DIR
    std::string lang;           // --lang CODE
    std::optional<std::uint32_t> seed;  // --seed N
    bool headless = false;      // --headless
    std::optional<int> autoplay;        // --autoplay N
    std::optional<double> quitAfter;    // --quit-after S
    std::string screenshot;     // --screenshot FILE
    std::string bannerUrl;      // --banner-url URL
    bool help = false;
};

struct ParseResult {
    Options options;
    std::string error;            // non-empty: the command line was wrong
    std::vector<std::string> notYetAvailable;  // options given whose feature is not built yet
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

}  // namespace app
