#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace app {
namespace {

struct OptionInfo {
    const char* name;
    const char* argument;  // nullptr: a flag
    const char* help;
    bool available;        // false: the feature arrives with a later part of the game
};

// One table drives both parsing and --help, so they cannot disagree.
constexpr OptionInfo kOptions[] = {
    {"--data-dir", "DIR", "keep preferences and the snapshot in DIR", true},
    {"--resources", "DIR", "look resources up in DIR first, then in the shipped ones", true},
    {"--lang", "CODE", "force a language (en, es, fr, de, pt)", true},
    {"--seed", "N", "seed the game's list shuffles (for reproducing a deal)", true},
    {"--headless", nullptr, "no window: virtual clock (for bots and checks)", true},
    {"--autoplay", "N", "a bot plays N levels from the selected one, then quits", true},
    {"--quit-after", "S", "quit after S seconds of game time", true},
    {"--screenshot", "FILE", "write the last frame as PNG when quitting (window backend)", true},
    {"--banner-url", "URL", "fetch the cross-promotion list from URL", true},
    {"--help", nullptr, "show this text", true},
};

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && ptr == last;
}

}  // namespace

std::string HelpText() {
    std::string text = "Usage: lumiq [options]\n\nPlays Lumiq in a window.\n\nOptions:\n";
    for (const OptionInfo& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.argument ? std::string(" ") + o.argument : "");
        if (left.size() < 24) left.resize(24, ' ');
        text += left + " " + o.help;
        if (!o.available) text += " (not available yet: comes with a later part of the game)";
        text += "\n";
    }
    return text;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& opt = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const OptionInfo* info = nullptr;
        for (const OptionInfo& o : kOptions)
            if (arg == o.name) info = &o;
        if (!info) {
            result.error = "unknown option: " + arg;
            return result;
        }
        std::string value;
        if (info->argument) {
            if (i + 1 >= args.size()) {
                result.error = std::string(info->name) + " needs " + info->argument;
                return result;
            }
            value = args[++i];
        }
        if (!info->available) result.notYetAvailable.push_back(info->name);

        const std::string name = info->name;
        if (name == "--help") {
            opt.help = true;
        } else if (name == "--headless") {
            opt.headless = true;
        } else if (name == "--data-dir") {
            opt.dataDir = value;
        } else if (name == "--resources") {
            opt.resources = value;
        } else if (name == "--lang") {
            opt.lang = value;
        } else if (name == "--screenshot") {
            opt.screenshot = value;
        } else if (name == "--banner-url") {
            opt.bannerUrl = value;
        } else if (name == "--seed") {
            std::uint32_t n = 0;
            if (!ParseNumber(value, n)) {
                result.error = "--seed needs a whole number from 0 to 4294967295, not " + value;
                return result;
            }
            opt.seed = n;
        } else if (name == "--autoplay") {
            int n = 0;
            if (!ParseNumber(value, n) || n < 1) {
                result.error = "--autoplay needs a number of levels of 1 or more, not " + value;
                return result;
            }
            opt.autoplay = n;
        } else if (name == "--quit-after") {
            double s = 0;
            if (!ParseNumber(value, s) || !std::isfinite(s) || s < 0) {
                result.error = "--quit-after needs seconds of 0 or more, not " + value;
                return result;
            }
            opt.quitAfter = s;
        }
    }
    return result;
}

}  // namespace app
