// SPDX-License-Identifier: MIT
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace app {
namespace {

namespace fs = std::filesystem;

// Turns the command line into Options and writes the help and version texts. ParseCommandLine
// looks each argument up in kOptions, settles whether it has a value and hands both to Apply,
// which checks and stores it; errors come back as text, and an empty string means success.
// HelpText prints the same table, where a null argument marks a flag. A language is checked in two
// steps: Apply tests only the form of the code, and CheckLanguage compares it with a list such as
// the one LanguagesIn builds. Nothing here prints or exits.
struct OptionInfo {
    const char* name;
    const char* alias;     // a short form, or nullptr
    const char* argument;  // nullptr: a flag
    const char* help;
};

// One table drives both parsing and --help, so they cannot disagree.
constexpr OptionInfo kOptions[] = {
    {"--data-dir", nullptr, "DIR", "keep preferences, progress and the unfinished level in DIR"},
    {"--resources", nullptr, "DIR", "look resources up in DIR first, then in the shipped ones"},
    {"--lang", nullptr, "CODE", "play in this language: en, es, fr, de or pt (default: the system's)"},
    {"--seed", nullptr, "N", "seed the game's shuffles, 0 to 4294967295 (to replay a deal)"},
    {"--headless", nullptr, nullptr, "no window and no sound, on a virtual clock (for bots and checks)"},
    {"--autoplay", nullptr, "N", "a bot plays N levels from the selected one, then quits"},
    {"--autoplay-style", nullptr, "STYLE",
     "how the bot picks tiles: plan (looks ahead, the default), thumb (no look-ahead) or fast (taps at a quick "
     "human speed, any free tile, never waiting for an animation)"},
    {"--quit-after", nullptr, "S", "quit after S seconds of game time"},
    {"--screenshot", nullptr, "FILE", "write the last frame to FILE as PNG when quitting (needs the window)"},
    {"--banner-url", nullptr, "URL", "fetch the cross-promotion list from URL (http or https), also when headless or a bot plays"},
    {"--offline", nullptr, nullptr, "make no network request in this run (no cross-promotion banner)"},
    {"--credits", nullptr, nullptr, "print the licence and the works of others the game uses, and exit"},
    {"--help", "-h", nullptr, "show this help and exit"},
    {"--version", nullptr, nullptr, "print the version and exit"},
};

// The keys of the game, for --help.
constexpr std::pair<const char*, const char*> kKeys[] = {
    {"Arrows", "move the focus to the nearest free tile that way"},
    {"Space", "take the focused tile, or press the focused button"},
    {"Enter", "the focused button, else the main answer on top (Yes, OK, Next, Retry, Start), else take"},
    {"Tab", "move the focus to the next button; Shift+Tab to the one before"},
    {"Esc", "close the dialog, popup or tutorial on top; with none open, open the options"},
    {"U, Ctrl+Z", "undo the last tile taken"},
    {"S", "shuffle the tiles on the board"},
    {"R", "restart the level (asks first)"},
    {"F1", "show or hide the tutorial's pages"},
    {"F11", "fullscreen on and off"},
    {"Ctrl+Q", "quit"},
};

constexpr std::size_t kMaxLanguageCode = 16;

// Accepts the text only when the whole of it is a number that fits T. Leading spaces and a plus
// sign are refused, and so is empty text.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    // Both tests are needed: "12x" converts to 12 without an error but stops before the end, while
    // 4294967296 reaches the end and is out of range for 32 bits.
    return ec == std::errc() && ptr == last;
}

// A text shorter than the prefix is no special case: substr clamps the length, and the shorter
// piece then compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string Lower(std::string text) {
    // The cast matters for bytes above 127: where char is signed they would be negative, which
    // std::tolower does not accept.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Letters, digits, '-' and '_': a language code names a resource file.
bool IsLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > kMaxLanguageCode) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
    });
}

// The error_code overload keeps a path that cannot be examined from throwing; it counts as no
// folder. Exists works the same way.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Running text for --help: words filled into lines of at most kHelpWidth characters. A word
// longer than a line (an address) gets a line of its own.
constexpr std::size_t kHelpWidth = 96;
// `first` starts the first line; every further line starts with `indent` spaces.
std::string Filled(std::string_view paragraph, std::string first, std::size_t indent) {
    // When the paragraph has no words the result is empty and `first` is dropped with it.
    std::string text, line = std::move(first);
    bool empty = true;  // no word on the line yet
    std::size_t at = 0;
    while (at < paragraph.size()) {
        // Without a further space find gives npos, and min turns that into the end of the text.
        const std::size_t end = std::min(paragraph.find(' ', at), paragraph.size());
        const std::string_view word = paragraph.substr(at, end - at);
        at = end + 1;
        // Two spaces in a row give an empty word, which is skipped so that the gap is not doubled.
        if (word.empty()) continue;
        // The 1 is the space before the word: on a line of 90 characters a word of 5 still fits
        // (96), one of 6 starts a new line. The first word skips this test, so an overlong one
        // cannot loop or leave a blank line.
        if (!empty && line.size() + 1 + word.size() > kHelpWidth) {
            text += line + "\n";
            line.assign(indent, ' ');
            empty = true;
        }
        // The line already ends in its indent or term padding, so its first word gets no space of
        // its own.
        line += empty ? std::string(word) : " " + std::string(word);
        empty = false;
    }
    if (!empty) text += line + "\n";
    return text;
}
std::string Indented(std::string_view paragraph) { return Filled(paragraph, "  ", 2); }

const OptionInfo* FindOption(std::string_view name) {
    // The alias is tested for null first because a string_view cannot be made from a null pointer.
    for (const OptionInfo& o : kOptions)
        if (name == o.name || (o.alias && name == o.alias)) return &o;
    return nullptr;
}

// Stores one option's value; the error line when the value is wrong.
std::string Apply(const OptionInfo& info, const std::string& value, Options& opt, bool networkBuild) {
    // Each row of kOptions needs a branch in this chain: a name that matches none falls through to
    // the empty result, so the option would be accepted and have no effect. The view makes ==
    // compare characters, not pointers.
    const std::string_view name = info.name;
    if (name == "--help") {
        opt.help = true;
    } else if (name == "--version") {
        opt.version = true;
    } else if (name == "--credits") {
        opt.credits = true;
    } else if (name == "--offline") {
        opt.offline = true;
    } else if (name == "--headless") {
        opt.headless = true;
    } else if (name == "--data-dir") {
        if (value.empty()) return "--data-dir needs a folder, not an empty name";
        // A folder that does not exist yet is accepted here, unlike for --resources; only
        // something else standing under that name is refused.
        if (Exists(value) && !IsFolder(value)) return "--data-dir: " + value + " is a file, not a folder";
        opt.dataDir = value;
    } else if (name == "--resources") {
        if (value.empty()) return "--resources needs a folder, not an empty name";
        if (!IsFolder(value)) return "--resources: there is no folder " + value;
        opt.resources = value;
    } else if (name == "--lang") {
        if (!IsLanguageCode(value)) return "--lang needs a language code such as de or pt-BR, not '" + value + "'";
        opt.lang = value;
    } else if (name == "--screenshot") {
        if (value.empty()) return "--screenshot needs a file name, not an empty one";
        // A bare name such as shot.png has an empty parent and means the working directory, so
        // there is no folder to check; out/shot.png needs out to exist already.
        const fs::path folder = fs::path(value).parent_path();
        if (!folder.empty() && !IsFolder(folder.string()))
            return "--screenshot: there is no folder " + folder.string() + " to write " + value + " into";
        if (IsFolder(value)) return "--screenshot: " + value + " is a folder, not a file";
        opt.screenshot = value;
    } else if (name == "--banner-url") {
        if (!networkBuild) return "--banner-url: this build of lumiq makes no network requests";
        const std::string lower = Lower(value);
        if (!StartsWith(lower, "http://") && !StartsWith(lower, "https://"))
            return "--banner-url needs an http:// or https:// address, not '" + value + "'";
        opt.bannerUrl = value;
    } else if (name == "--seed") {
        // Being unsigned, this type makes ParseNumber refuse "-1" instead of wrapping it round to
        // a large seed.
        std::uint32_t n = 0;
        if (!ParseNumber(value, n)) return "--seed needs a whole number from 0 to 4294967295, not '" + value + "'";
        opt.seed = n;
    } else if (name == "--autoplay") {
        int n = 0;
        if (!ParseNumber(value, n) || n < 1)
            return "--autoplay needs a number of levels of 1 or more, not '" + value + "'";
        opt.autoplay = n;
    } else if (name == "--autoplay-style") {
        if (value == "plan") {
            opt.autoplayStyle = AutoplayStyle::Plan;
        } else if (value == "thumb") {
            opt.autoplayStyle = AutoplayStyle::Thumb;
        } else if (value == "fast") {
            opt.autoplayStyle = AutoplayStyle::Fast;
        } else {
            return "--autoplay-style needs plan, thumb or fast, not '" + value + "'";
        }
    } else if (name == "--quit-after") {
        double s = 0;
        // from_chars also reads "inf" and "nan" as numbers, and neither would be caught by s < 0,
        // hence the isfinite test.
        if (!ParseNumber(value, s) || !std::isfinite(s) || s < 0)
            return "--quit-after needs seconds of 0 or more, not '" + value + "'";
        opt.quitAfter = s;
    }
    return {};
}

}  // namespace

// Expects the arguments without the program's own name, which would be reported as unexpected.
// Parsing stops at the first error and leaves the options read so far in the result, so the error
// has to be looked at before the options are used. A repeated value option keeps its last value.
ParseResult ParseCommandLine(const std::vector<std::string>& args, bool networkBuild) {
    ParseResult result;
    Options& opt = result.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--name=value" carries its value; "--name value" takes the next argument.
        std::string_view name = arg;
        std::optional<std::string> inlineValue;
        if (StartsWith(arg, "--")) {
            // Only the first equals sign splits, so --data-dir=a=b names the folder a=b. Short
            // forms are not split: -h=1 is an unknown option.
            if (const auto eq = arg.find('='); eq != std::string::npos) {
                name = std::string_view(arg).substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        const OptionInfo* info = FindOption(name);
        if (!info) {
            result.error = StartsWith(arg, "-") ? "unknown option: " + std::string(name)
                                                : "unexpected argument: " + arg + " (options start with --)";
            return result;
        }
        std::string value;
        if (info->argument) {
            // An inline value may be empty: "--lang=" reaches Apply with an empty text and is
            // judged there, not reported as missing.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size() && !StartsWith(args[i + 1], "--")) {
                // Taking the value moves i past it, so it is not read as an option itself. An
                // argument starting with two dashes is not taken, so "--seed --headless" reports a
                // missing value. One dash is let through: "--quit-after -5" gets as far as Apply,
                // which refuses the negative number.
                value = args[++i];
            } else {
                result.error = std::string(info->name) + " needs " + info->argument;
                return result;
            }
        } else if (inlineValue) {
            // Without this, "--offline=no" would switch offline on, since Apply ignores the value
            // of a flag.
            result.error = std::string(info->name) + " takes no value";
            return result;
        }
        if (std::string error = Apply(*info, value, opt, networkBuild); !error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    // Conflicts between options are judged after the loop, so their order on the command line
    // makes no difference.
    if (opt.headless && !opt.screenshot.empty())
        result.error = "--screenshot needs the window; it cannot be used with --headless";
    else if (opt.offline && !opt.bannerUrl.empty())
        result.error = "--banner-url asks for a download that --offline forbids; give one of them";
    return result;
}

// The tests run from strongest to weakest: a build without network or --offline rules out any
// fetch, then a given address allows it even for headless and bot runs, and otherwise only a
// windowed game without a bot fetches.
bool FetchesBannerList(const Options& options, bool networkBuild) {
    if (!networkBuild || options.offline) return false;
    if (!options.bannerUrl.empty()) return true;
    return !options.headless && !options.autoplay;
}

// Returns an empty text when the language can be used, else the error line. The comparison is
// exact, so "DE" does not match "de".
std::string CheckLanguage(const std::string& code, const std::vector<std::string>& available) {
    const auto has = [&](const std::string& c) {
        return std::find(available.begin(), available.end(), c) != available.end();
    };
    if (has(code)) return {};
    // A regional code is accepted when its base language is there: pt-BR is cut at 2 and passes if
    // "pt" is available. A cut at 0, as in "-de", leaves no base to try.
    if (const auto cut = code.find_first_of("-_"); cut != std::string::npos && cut > 0 && has(code.substr(0, cut)))
        return {};
    std::string list;
    for (const std::string& c : available) list += (list.empty() ? "" : ", ") + c;
    return "--lang: the game has no text in '" + code + "'" +
           (list.empty() ? std::string(" (no phrase tables were found)") : " (it has " + list + ")");
}

std::vector<std::string> LanguagesIn(const std::vector<std::string>& resourceFolders) {
    // The set merges a language found in several folders into one entry and returns the codes
    // sorted.
    std::set<std::string> codes;
    for (const std::string& folder : resourceFolders) {
        // An empty name would turn into the relative path Localization and search the working
        // directory.
        if (folder.empty()) continue;
        std::error_code ec;
        // A missing or unreadable folder sets ec and the loop ends without throwing. The increment
        // sets ec afresh before the condition reads it, so a failed file check in the body skips
        // that one file and not the rest.
        for (fs::directory_iterator it(fs::path(folder) / "Localization", ec), end; !ec && it != end;
             it.increment(ec)) {
            const fs::path& file = it->path();
            const std::string stem = file.stem().string();
            if (file.extension() == ".json" && IsLanguageCode(stem) && it->is_regular_file(ec)) codes.insert(stem);
        }
    }
    return {codes.begin(), codes.end()};
}

std::string HelpText(const std::string& bannerList, bool networkBuild) {
    std::string text =
        "Usage: lumiq [OPTION]...\n"
        "Lumiq, a tile-matching puzzle: take free tiles into the tray below the board; three alike\n"
        "leave it. Clear the board to win the level. Without options the game opens in a window.\n"
        "\nOptions:\n";
    auto term = [](const OptionInfo& o) {
        std::string left = o.alias ? std::string("  ") + o.alias + ", " : std::string("      ");
        left += o.name;
        if (o.argument) left += std::string(" ") + o.argument;
        return left;
    };
    // One column for the terms, wide enough for the longest, so every description starts at the
    // same place.
    std::size_t column = 24;
    // The longest term is "--autoplay-style STYLE" with its 6 leading spaces, 28 characters, so
    // column becomes 29 and the descriptions start after 30. The starting value of 24 is only a
    // minimum.
    for (const OptionInfo& o : kOptions) column = std::max(column, term(o).size() + 1);
    for (const OptionInfo& o : kOptions) {
        std::string left = term(o);
        // Padding to column + 1 matches the indent given to Filled, so wrapped lines stand under
        // the first. As resize also cuts, no term may be longer than this; the loop above makes
        // sure of it.
        left.resize(column + 1, ' ');
        text += Filled(o.help, left, column + 1);
    }
    text += "A value can also follow an equals sign: --lang=de.\n\nKeys:\n";
    // Keys use the column measured from the options alone, so a key label too long for it would be
    // cut short.
    for (const auto& [key, what] : kKeys) {
        std::string left = std::string("  ") + key;
        left.resize(column + 1, ' ');
        text += Filled(what, left, column + 1);
    }
    text +=
        "\nData:\n"
        "  Preferences, progress, item stocks, the unfinished level, the local leaderboard and the\n"
        "  window's size are kept in $XDG_DATA_HOME/Nobrin/Lumiq (~/.local/share/Nobrin/Lumiq when\n"
        "  XDG_DATA_HOME is not set), or in the folder given with --data-dir.\n"
        "\nNetwork:\n";
    // The list's address appears only in a build with network; otherwise bannerList is ignored.
    text += networkBuild
                ? Indented("A game in a window fetches the list of the maker's other games for the banner on the "
                           "main menu, and their pictures, from " + bannerList +
                           ". Headless and bot runs fetch nothing unless --banner-url is given; --offline "
                           "fetches nothing.")
                : Indented("This build of lumiq makes no network requests (it was built with LUMIQ_NETWORK=OFF).");
    text +=
        "\nExit status:\n"
        "  0  the game ended normally (with --autoplay: the bot played its levels)\n"
        "  1  the game could not run (no window, no data folder, another game on the same data folder),\n"
        "     or a bot run or a screenshot failed\n"
        "  2  the command line was wrong\n";
    return text;
}

std::string VersionText(const std::string& version) { return "lumiq " + version + "\n"; }

}  // namespace app
