// SPDX-License-Identifier: MIT
// The executable's command line: what the parser accepts and refuses, and what a desktop user
// sees from the built lumiq for --version, --help and a wrong command line.

// The parser belongs to the executable, not to a library: its source is compiled in here.
#include "app/CommandLine.cpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>


#include "Nobrin/Common/Common.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

using app::Options;
using app::ParseCommandLine;
using engine::testing::TempDir;

// Checks the command line from two sides. The first tests call ParseCommandLine,
// FetchesBannerList, LanguagesIn and CheckLanguage directly, the parser ones from tables that pair
// an argument list with what must come back. The later tests start the built executable, through
// the helper Lumiq() or with a shell command of their own, and judge its exit code and its output.
// A test that needs files writes them to a TempDir before the parse or the run that reads them.
// PngSize and ReadText then show what a run left on disk.
TEST(CommandLine, AcceptsEveryOptionInBothForms) {
    TempDir dir;
    const std::string d = dir.str();
    struct Case {
        std::vector<std::string> args;
        // A plain function pointer holds only lambdas without captures, so a check sees nothing
        // but the parsed Options. That is why the path rows compare the end of the path and not
        // the whole of it with d.
        bool (*check)(const Options&);
    };
    // The seed 4294967295 is the largest value of 32 unsigned bits and must pass; one more is in
    // the table of refusals below. The folder d + "/new/folder" has not been made, yet --data-dir
    // takes it, while --resources is given a folder that exists.
    const Case cases[] = {
        {{}, [](const Options& o) { return !o.headless && !o.help && !o.version && o.dataDir.empty(); }},
        {{"--headless", "--autoplay", "3", "--seed", "4294967295"},
         [](const Options& o) { return o.headless && o.autoplay == 3 && o.seed == 4294967295u; }},
        {{"--autoplay", "1"}, [](const Options& o) { return o.autoplayStyle == app::AutoplayStyle::Plan; }},
        {{"--autoplay-style", "thumb"}, [](const Options& o) { return o.autoplayStyle == app::AutoplayStyle::Thumb; }},
        {{"--autoplay-style=fast"}, [](const Options& o) { return o.autoplayStyle == app::AutoplayStyle::Fast; }},
        {{"--autoplay-style", "fast", "--autoplay-style", "plan"},
         [](const Options& o) { return o.autoplayStyle == app::AutoplayStyle::Plan; }},
        {{"--offline"}, [](const Options& o) { return o.offline && o.bannerUrl.empty(); }},
        {{"--credits", "--lang", "de"}, [](const Options& o) { return o.credits && o.lang == "de"; }},
        {{"--quit-after=0"}, [](const Options& o) { return o.quitAfter == 0.0; }},
        {{"--quit-after", "2.5"}, [](const Options& o) { return o.quitAfter == 2.5; }},
        {{"--lang=pt-BR"}, [](const Options& o) { return o.lang == "pt-BR"; }},
        {{"--lang", "de", "--lang", "fr"}, [](const Options& o) { return o.lang == "fr"; }},  // the last one counts
        {{"--data-dir", d + "/new/folder"}, [](const Options& o) { return o.dataDir.ends_with("/new/folder"); }},
        {{"--resources=" + d}, [](const Options& o) { return !o.resources.empty(); }},
        {{"--screenshot", d + "/shot.png"}, [](const Options& o) { return o.screenshot.ends_with("shot.png"); }},
        {{"--screenshot", "relative.png"}, [](const Options& o) { return o.screenshot == "relative.png"; }},
        {{"--banner-url", "HTTPS://example.test/b.json"}, [](const Options& o) { return !o.bannerUrl.empty(); }},
        {{"-h"}, [](const Options& o) { return o.help; }},
        {{"--version"}, [](const Options& o) { return o.version; }},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Joins the arguments into one text for the failure message, which is otherwise the same
        // for each row and would not tell which one failed.
        for (const std::string& a : c.args) shown += a + " ";
        const app::ParseResult r = ParseCommandLine(c.args);
        // EXPECT and not ASSERT: a failing row is reported and the rest of the table still runs.
        EXPECT_EQ(r.error, "") << shown;
        EXPECT_TRUE(c.check(r.options)) << shown;
    }
}

TEST(CommandLine, RefusesWrongCommandLinesWithAClearReason) {
    TempDir dir;
    // A real file, for the row where --data-dir names something that exists but is no folder.
    const std::string file = dir.Write("a-file", "x");
    struct Case {
        std::vector<std::string> args;
        // Only a part of the message, looked for anywhere in it, so a row can leave out the
        // wording it does not care about.
        const char* reason;
    };
    // A value that is missing and a value that is wrong get different reasons. "--data-dir
    // --headless" must not take the second option as a folder, while the "-1" after --quit-after
    // does count as its value and is refused for its range: "needs seconds" and not "needs S". The
    // words inf and nan are here because common number parsers accept them as floating-point
    // values.
    const Case cases[] = {
        {{"--bogus"}, "unknown option: --bogus"},
        {{"-x"}, "unknown option: -x"},
        {{"--bogus=1"}, "unknown option: --bogus"},
        {{"play"}, "unexpected argument: play"},
        {{"--quit-after"}, "--quit-after needs S"},
        {{"--data-dir", "--headless"}, "--data-dir needs DIR"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--data-dir", file}, "is a file, not a folder"},
        {{"--resources", dir.str() + "/missing"}, "--resources: there is no folder"},
        {{"--resources="}, "--resources needs a folder"},
        {{"--lang", "d e"}, "--lang needs a language code"},
        {{"--lang="}, "--lang needs a language code"},
        {{"--lang", "../../etc"}, "--lang needs a language code"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--autoplay", "0"}, "--autoplay needs a number of levels of 1 or more"},
        {{"--autoplay", "two"}, "--autoplay needs"},
        {{"--autoplay-style", "smart"}, "--autoplay-style needs plan, thumb or fast, not 'smart'"},
        {{"--autoplay-style="}, "--autoplay-style needs plan, thumb or fast"},
        {{"--offline=yes"}, "--offline takes no value"},
        {{"--offline", "--banner-url", "https://example.test/b.json"}, "--offline forbids"},
        {{"--quit-after", "soon"}, "--quit-after needs seconds"},
        {{"--quit-after", "-1"}, "--quit-after needs seconds"},
        {{"--quit-after", "inf"}, "--quit-after needs seconds"},
        {{"--quit-after", "nan"}, "--quit-after needs seconds"},
        {{"--screenshot="}, "--screenshot needs a file name"},
        {{"--screenshot", dir.str() + "/no/such/folder/s.png"}, "there is no folder"},
        {{"--screenshot", dir.str()}, "is a folder, not a file"},
        {{"--headless", "--screenshot", "s.png"}, "cannot be used with --headless"},
        {{"--banner-url", "file:///etc/passwd"}, "--banner-url needs an http:// or https:// address"},
        {{"--banner-url="}, "--banner-url needs an http"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        const app::ParseResult r = ParseCommandLine(c.args);
        // An accepted command line fails here too: its error is empty, so find() returns npos for
        // the reason.
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << shown << "-> \"" << r.error << "\"";
    }
}

TEST(CommandLine, OnlyAWindowedRunOrAnAddressOfItsOwnFetchesTheBannerList) {
    struct Case {
        std::vector<std::string> args;
        // Handed to the parser and to FetchesBannerList alike, so that one test binary covers
        // builds with and without network.
        bool networkBuild;
        bool fetches;
    };
    // Read together, the rows give the order of precedence: --headless or --autoplay alone turns
    // the fetch off, an address given with either turns it on again, and --offline or a build
    // without network leaves it off.
    const Case cases[] = {
        {{}, true, true},  // the game in a window, as a player starts it
        {{"--headless"}, true, false},
        {{"--autoplay", "2"}, true, false},  // a bot in a window
        {{"--headless", "--autoplay", "2"}, true, false},
        {{"--headless", "--banner-url", "http://127.0.0.1:1/b.json"}, true, true},
        {{"--autoplay", "1", "--banner-url", "http://127.0.0.1:1/b.json"}, true, true},
        {{"--offline"}, true, false},
        {{}, false, false},  // a build without network
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        const app::ParseResult r = ParseCommandLine(c.args, c.networkBuild);
        // ASSERT, since the options of a refused command line would make the next check
        // meaningless. It ends the whole test, so later rows do not run after such a failure.
        ASSERT_EQ(r.error, "") << shown;
        EXPECT_EQ(app::FetchesBannerList(r.options, c.networkBuild), c.fetches) << shown << (c.networkBuild ? "" : "(no network)");
    }
    // A build without network refuses an address rather than ignoring it.
    const app::ParseResult refused = ParseCommandLine({"--banner-url", "https://example.test/b.json"}, false);
    EXPECT_NE(refused.error.find("makes no network requests"), std::string::npos) << refused.error;
    // --offline stays valid where there is no network to turn off, so the same command line works
    // with both builds.
    EXPECT_EQ(ParseCommandLine({"--offline"}, false).error, "");
}

TEST(CommandLine, LanguagesAreTheOnesWithAPhraseTable) {
    TempDir shipped;
    TempDir overlay;
    shipped.Write("Localization/en.json", "{}");
    shipped.Write("Localization/de.json", "{}");
    // A file in the right folder that is no .json table; its name must not turn up as a language.
    shipped.Write("Localization/README.md", "not a table");
    overlay.Write("Localization/it.json", "{}");
    overlay.Write("Localization/en.json", "{}");
    const std::vector<std::string> languages = app::LanguagesIn({overlay.str(), shipped.str(), ""});
    // The result is sorted by name and not by folder: "it" comes from the overlay, which is passed
    // first, yet stands last. "en" lies in both folders and is listed once.
    EXPECT_EQ(languages, (std::vector<std::string>{"de", "en", "it"}));

    // de-AT and en_GB have no table of their own here. They pass through their base languages de
    // and en, with either a hyphen or an underscore as separator.
    for (const char* good : {"de", "it", "de-AT", "en_GB"}) EXPECT_EQ(app::CheckLanguage(good, languages), "") << good;
    const std::string error = app::CheckLanguage("xx", languages);
    EXPECT_NE(error.find("'xx'"), std::string::npos) << error;
    // The refusal must list the languages that can be chosen, in the sorted order LanguagesIn
    // returns.
    EXPECT_NE(error.find("de, en, it"), std::string::npos) << error;
    EXPECT_NE(app::CheckLanguage("-de", languages), "");
}

// ---- the built executable ----

struct RunResult {
    // Stands at a value that no test here expects, so a result that was never filled in cannot
    // pass for a run.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the executable through the shell and keeps its two output streams apart. The arguments are
// pasted in as they are, so a caller must quote paths itself. An address for the banner list is
// part of each call, so --offline cannot be tested through this helper: the parser refuses the two
// together.
RunResult Lumiq(const std::string& arguments) {
    TempDir dir;
    const std::string errFile = dir.str() + "/stderr";
    // The offscreen and dummy drivers let SDL run without a display or a sound device. Standard
    // error goes to a file because RunCommand returns a single text, which then holds standard
    // output alone.
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(LUMIQ_EXE) +
                                "' --banner-url " + engine::testing::kNoBannerList + " " + arguments + " 2>'" +
                                errFile + "'";
    const engine::testing::CommandResult done = engine::testing::RunCommand(command);
    RunResult run;
    run.exitCode = done.exitCode;
    run.out = done.output;
    // Read only after the command has ended, when the file is complete. If it could not be opened,
    // err stays empty.
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

TEST(LumiqExecutable, VersionIsTheProjectVersion) {
    const RunResult run = Lumiq("--version");
    EXPECT_EQ(run.exitCode, 0);
    // Compares the whole output, so an extra line or a missing newline fails as well.
    EXPECT_EQ(run.out, "lumiq " + Nobrin::Common::ApplicationVersion() + "\n");
    EXPECT_EQ(run.err, "");
}

TEST(LumiqExecutable, HelpTellsOptionsKeysDataAndExitCodes) {
    const RunResult run = Lumiq("--help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    for (const char* part : {"Usage: lumiq", "--data-dir DIR", "--version", "-h, --help", "--offline", "--credits",
                             "fast (taps at a quick human speed",
                             "Keys:", "Esc", "Ctrl+Z", "F11", "~/.local/share/Nobrin/Lumiq", "Network:",
                             "https://nobrin.games/apps/banner.json", "Exit status:", "2  the command line was wrong"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
}

TEST(LumiqExecutable, LogLinesGoToStandardErrorAndStandardOutputStaysQuiet) {
    TempDir data;
    // The data folder is a temporary one, so the run does not touch the player's own.
    const RunResult run = Lumiq("--headless --quit-after 0.5 --data-dir '" + data.str() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("lumiq: started on the headless backend"), std::string::npos) << run.err;
    // A headless run fetches nothing unless it is given an address (the helper gives one).
    TempDir quiet;
    // Built by hand because Lumiq() adds an address, which would turn the fetch on. Here 2>&1
    // joins both streams, so the log lines are found in output.
    const std::string command = "SDL_AUDIODRIVER=dummy '" + std::string(LUMIQ_EXE) + "' --headless --quit-after 2 --data-dir '" +
                                quiet.str() + "' 2>&1";
    const engine::testing::CommandResult alone = engine::testing::RunCommand(command);
    EXPECT_EQ(alone.exitCode, 0) << alone.output;
    EXPECT_NE(alone.output.find("BannerController:: the list of games is not fetched in this run"), std::string::npos)
        << alone.output;
    // Neither outcome of a download may be logged: a failed attempt would show that the run had
    // tried all the same.
    EXPECT_EQ(alone.output.find("BannerController:: Could not download data"), std::string::npos) << alone.output;
    EXPECT_EQ(alone.output.find("BannerController:: Success download data."), std::string::npos) << alone.output;
}

TEST(LumiqExecutable, CreditsNameTheLicenceEveryWorkAndWhatIsFetched) {
    TempDir home;
    // Points the default data folder into an empty temporary one. It is used only for the last run
    // of this test, where "share" must still not exist afterwards.
    const std::string env = "XDG_DATA_HOME='" + home.str() + "/share' ";
    RunResult run = Lumiq("--credits");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "") << "only the credits, no log lines";
    for (const char* part : {"Lumiq ", "MIT License", "Noto Sans", "SIL Open Font License 1.1", "Noto Color Emoji",
                             "Apache License 2.0", "SDL 2", "zlib License", "Box2D", "JSON for Modern C++", "libcurl",
                             "curl License", "Ogg, Vorbis", "BSD 3-Clause License", "the pictures on the tiles",
                             "https://nobrin.games/apps/banner.json", "lumiq --offline"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part << "\n" << run.out;
    // In the language asked for; the names and licences stay as they are.
    run = Lumiq("--credits --lang de");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // \xC3\xA4 is the letter ä in UTF-8. The second escape ends before "ttchen" because t is not a
    // hexadecimal digit.
    EXPECT_NE(run.out.find("die Bilder auf den Pl\xC3\xA4ttchen"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("SIL Open Font License 1.1"), std::string::npos) << run.out;
    // Printing the credits neither opens nor makes a data folder.
    const engine::testing::CommandResult bare =
        engine::testing::RunCommand(env + "'" + std::string(LUMIQ_EXE) + "' --credits 2>&1");
    EXPECT_EQ(bare.exitCode, 0) << bare.output;
    EXPECT_FALSE(std::filesystem::exists(home.path() / "share")) << "a data folder was made";
}

TEST(LumiqExecutable, AWrongCommandLineSaysWhyOnStderrAndExitsWith2) {
    // "--lang xx" differs from the rest: it has the form of a language code and fails only because
    // there is no table for it. It must end in the same way as a syntax error.
    for (const char* args : {"--frobnicate", "--lang xx", "--lang=", "--data-dir=", "--headless --screenshot s.png"}) {
        const RunResult run = Lumiq(args);
        EXPECT_EQ(run.exitCode, 2) << args;
        // rfind with position 0 can match only at the very start, so this is a prefix test: no log
        // line may come before the reason.
        EXPECT_EQ(run.err.rfind("lumiq: ", 0), 0u) << args << ": " << run.err;
        EXPECT_NE(run.err.find("Try 'lumiq --help'."), std::string::npos) << args;
    }
    // A language that has a table of its own, or through its base language, plays.
    TempDir data;
    const RunResult ok = Lumiq("--headless --quit-after 0 --lang pt-BR --data-dir '" + data.str() + "'");
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
}

// Width and height from a PNG file's header; zeros when it is not one.
std::pair<int, int> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    // A file that is missing or shorter than 24 bytes gives zeros, which equal no size the test
    // expects.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    // PNG stores its numbers with the highest byte first. A width of 600 is the bytes 0, 0, 2, 88,
    // and 2 * 256 + 88 = 600. The casts to unsigned keep the shift by 24 out of the sign bit of an
    // int.
    const auto be32 = [&](int at) {
        return static_cast<int>((static_cast<unsigned>(header[at]) << 24) | (static_cast<unsigned>(header[at + 1]) << 16) |
                                (static_cast<unsigned>(header[at + 2]) << 8) | header[at + 3]);
    };
    // The 8 bytes of signature and the 8 of chunk length and type come first, so the width starts
    // at byte 16 and the height at byte 20.
    return {be32(16), be32(20)};
}

// A missing file reads as an empty text, so a search in it fails the test instead of throwing.
std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LumiqExecutable, TheWindowOpensAtTheSizeItWasLeftAt) {
    TempDir dir;
    const std::string data = dir.str() + "/data";
    const std::string shot = dir.str() + "/shot.png";
    // Both runs use the same arguments; only the content of window.json differs between them.
    const std::string args = "--quit-after 0.3 --data-dir '" + data + "' --screenshot '" + shot + "'";
    dir.Write("data/window.json", R"({"width": 600, "height": 720, "fullscreen": false})");
    RunResult run = Lumiq(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(PngSize(shot), (std::pair<int, int>{600, 720}));
    EXPECT_NE(ReadText(data + "/window.json").find("\"width\": 600"), std::string::npos) << "remembered again";

    // A broken file: one line says so, the window opens at its default size and the file is good again.
    dir.Write("data/window.json", R"({"width": 600, "height": )");
    // The cut-off text still holds a readable width of 600. The run must use none of it: both
    // sides go back to their defaults.
    run = Lumiq(args);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("window.json (ignored: the window opens at its default size)"), std::string::npos)
        << run.err;
    // The first run left a picture of 600 by 720 under the same name, so this also shows that the
    // second run wrote a new one.
    EXPECT_EQ(PngSize(shot), (std::pair<int, int>{540, 960}));
    EXPECT_NE(ReadText(data + "/window.json").find("\"height\": 960"), std::string::npos);
}

}  // namespace
