// SPDX-License-Identifier: MIT
// The Debian package as a player gets it: unpacked into a temporary folder (never installed on
// this machine), checked file by file and field by field, its desktop entry and metadata
// validated, lintian's verdict on it, and the game inside run from there. Then `cmake --install`
// and the uninstall script on a folder of their own.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>


#include "engine/audio/AudioFileInfo.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

using RunResult = engine::testing::CommandResult;

// Runs a shell command, collecting standard output and error.
RunResult Shell(const std::string& command) { return engine::testing::RunCommand(command + " 2>&1"); }

std::string Quote(const fs::path& path) {
    std::string quoted = "'";
    for (const char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

bool HaveProgram(const std::string& name) { return Shell("command -v " + name + " >/dev/null").exitCode == 0; }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The files under `root`, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

// The language codes of the game's phrase tables other than English ("de", "es", ...).
std::set<std::string> OtherLanguages() {
    std::set<std::string> codes;
    for (const fs::path& table : fs::directory_iterator(fs::path(LUMIQ_SOURCE_ASSETS) / "Resources/Localization"))
        if (table.extension() == ".json" && table.stem() != "en") codes.insert(table.stem().string());
    return codes;
}

// "Key=Value" lines of the [Desktop Entry] group.
std::map<std::string, std::string> DesktopEntry(const fs::path& file) {
    std::map<std::string, std::string> keys;
    std::ifstream in(file);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.front() == '[') inEntry = line == "[Desktop Entry]";
        const auto eq = line.find('=');
        if (inEntry && eq != std::string::npos) keys[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

// The package built by this build tree (the lumiq_deb target), unpacked afresh for every test.
class PackageTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string(LUMIQ_DEB_FILE).empty())
            GTEST_SKIP() << "this build makes no .deb (it needs dpkg and the Ninja generator)";
        ASSERT_TRUE(fs::is_regular_file(deb_)) << deb_ << " was not built (target lumiq_deb)";
        const RunResult unpack = Shell("dpkg-deb -x " + Quote(deb_) + " " + Quote(root_));
        ASSERT_EQ(unpack.exitCode, 0) << unpack.output;
    }

    // Runs the unpacked game from a working directory of its own, far from the build and source trees.
    RunResult RunGame(const fs::path& program, const std::string& arguments) {
        const fs::path elsewhere = temp_.path() / "elsewhere";
        fs::create_directories(elsewhere);
        return Shell("cd " + Quote(elsewhere) + " && " + Quote(program) + " --headless --data-dir " +
                     Quote(temp_.path() / "data") + " --banner-url " + engine::testing::kNoBannerList + " " +
                     arguments);
    }

    const fs::path deb_ = LUMIQ_DEB_FILE;
    engine::testing::TempDir temp_;
    const fs::path root_ = temp_.path() / "root";
    const fs::path data_ = root_ / "usr/share/lumiq";
    const std::string appId_ = LUMIQ_APP_ID;
};

TEST_F(PackageTest, HoldsTheGameLaidOutForTheDesktop) {
    // The program where Debian keeps games, and nowhere else.
    EXPECT_EQ(fs::status(root_ / "usr/games/lumiq").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_FALSE(fs::exists(root_ / "usr/bin"));
    // Every shipped resource and picture, byte for byte, and no developer notes.
    for (const char* folder : {"Resources", "Art"}) {
        const fs::path source = fs::path(LUMIQ_SOURCE_ASSETS) / folder;
        std::set<std::string> expected;
        for (const std::string& file : FilesUnder(source))
            if (fs::path(file).extension() != ".md") expected.insert(file);
        EXPECT_EQ(FilesUnder(data_ / folder), expected) << folder;
        for (const std::string& file : expected)
            EXPECT_EQ(ReadFile(data_ / folder / file), ReadFile(source / file)) << folder << "/" << file;
    }
    // The effects as synthesized, the music as it was encoded (music.wav is only the encoder's
    // input and stays out of the package).
    std::set<std::string> sounds;
    for (const std::string& file : FilesUnder(LUMIQ_SOUND_DIR))
        if (file != "music.wav") sounds.insert(file);
    const std::set<std::string> packed = FilesUnder(data_ / "Sounds");
    EXPECT_EQ(packed, sounds);
    EXPECT_TRUE(packed.count("music.ogg"));
    EXPECT_FALSE(packed.count("music.wav"));
    std::set<std::string> dataFolders;
    for (const fs::path& entry : fs::directory_iterator(data_)) dataFolders.insert(entry.filename().string());
    EXPECT_EQ(dataFolders, (std::set<std::string>{"Art", "Resources", "Sounds"}));

    // Everything lives under /usr, in the folders the desktop looks in.
    for (const fs::path& top : fs::directory_iterator(root_)) EXPECT_EQ(top.filename(), "usr");
    EXPECT_TRUE(fs::is_regular_file(root_ / "usr/share/applications" / (appId_ + ".desktop")));
    EXPECT_TRUE(fs::is_regular_file(root_ / "usr/share/metainfo" / (appId_ + ".metainfo.xml")));
    EXPECT_TRUE(fs::is_regular_file(root_ / "usr/share/man/man6/lumiq.6.gz"));
    // The licence in the machine-readable form, and the history, where Debian keeps them.
    const fs::path doc = root_ / "usr/share/doc/lumiq";
    EXPECT_EQ(ReadFile(doc / "copyright"), ReadFile(fs::path(LUMIQ_PACKAGING_DIR) / "copyright"));
    const RunResult changelog = Shell("gzip -dc " + Quote(doc / "changelog.gz"));
    ASSERT_EQ(changelog.exitCode, 0) << changelog.output;
    EXPECT_EQ(changelog.output.rfind("lumiq (" + std::string(LUMIQ_VERSION) + ") ", 0), 0u) << changelog.output;
    const fs::path icons = root_ / "usr/share/icons/hicolor";
    EXPECT_TRUE(fs::is_regular_file(icons / "scalable/apps" / (appId_ + ".svg")));
    for (const int size : {48, 64, 128, 256, 512}) {
        const fs::path png = icons / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / (appId_ + ".png");
        SDL_Surface* loaded = IMG_Load(png.c_str());
        ASSERT_NE(loaded, nullptr) << png << ": " << IMG_GetError();
        SDL_Surface* image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w, size) << png;
        EXPECT_EQ(image->h, size) << png;
        // The picture fills its square: the middle is opaque, a corner (outside the rounded backdrop) clear.
        const auto* pixels = static_cast<const std::uint8_t*>(image->pixels);
        EXPECT_EQ(pixels[(size / 2) * image->pitch + (size / 2) * 4 + 3], 255) << png;
        EXPECT_EQ(pixels[3], 0) << png;
        SDL_FreeSurface(image);
    }
}

TEST_F(PackageTest, ControlFieldsDescribeTheGameAndItsDependencies) {
    const RunResult fields = Shell("dpkg-deb -f " + Quote(deb_));
    ASSERT_EQ(fields.exitCode, 0) << fields.output;
    const RunResult arch = Shell("dpkg --print-architecture");
    ASSERT_EQ(arch.exitCode, 0);
    const std::string& control = fields.output;
    const std::initializer_list<std::string> expected = {
        "Package: lumiq", "Version: " + std::string(LUMIQ_VERSION), "Architecture: " + arch.output,
        "Section: games", "Priority: optional", "Homepage: https://nobrin.games/lumiq",
        "Description: tile-matching puzzle game\n "};
    for (const std::string& field : expected)
        EXPECT_TRUE(Contains(control, field)) << field << "\n" << control;
    EXPECT_TRUE(std::regex_search(control, std::regex("\nMaintainer: [^<\n]+ <[^@>\n]+@[^>\n]+>\n"))) << control;
    // Package managers show the long description as it is written: no line longer than 80.
    const std::string description = control.substr(control.find("\nDescription: ") + 1);
    for (std::size_t at = 0, end; at < description.size(); at = end + 1) {
        end = std::min(description.find('\n', at), description.size());
        EXPECT_LE(end - at, 80u) << description.substr(at, end - at);
    }

    std::smatch depends;
    ASSERT_TRUE(std::regex_search(control, depends, std::regex("\nDepends: ([^\n]*)\n"))) << control;
    std::set<std::string> names;  // "libc6 (>= 2.34), fonts-noto-core" -> libc6, fonts-noto-core
    const std::string list = depends[1].str();
    const std::regex name("(^|, )([a-z0-9][a-z0-9+.-]*)");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), name); it != std::sregex_iterator(); ++it)
        names.insert((*it)[2]);
    // The libraries the program links (found by dpkg-shlibdeps) and the fonts it opens at run time.
    for (const char* package : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                                "libsdl2-mixer-2.0-0", "libbox2d2", "libcurl4", "fonts-noto-core",
                                "fonts-noto-color-emoji"})
        EXPECT_EQ(names.count(package), 1u) << package << " missing from: " << list;
}

TEST_F(PackageTest, DesktopEntryMetadataAndManualAgree) {
    const fs::path metainfo = root_ / "usr/share/metainfo" / (appId_ + ".metainfo.xml");
    const RunResult appstream = Shell("appstreamcli validate --no-net " + Quote(metainfo));
    EXPECT_EQ(appstream.exitCode, 0) << appstream.output;

    const fs::path desktop = root_ / "usr/share/applications" / (appId_ + ".desktop");
    if (HaveProgram("desktop-file-validate")) {
        const RunResult validated = Shell("desktop-file-validate " + Quote(desktop));
        EXPECT_EQ(validated.exitCode, 0) << validated.output;
        EXPECT_EQ(validated.output, "");
    }
    // What no validator looks at: the entry starts the packaged program and names the packaged icon.
    std::map<std::string, std::string> entry = DesktopEntry(desktop);
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], "Lumiq");
    EXPECT_TRUE(Contains(entry["Categories"], "Game;")) << entry["Categories"];
    const std::string exec = entry["Exec"].substr(0, entry["Exec"].find(' '));
    EXPECT_TRUE(fs::is_regular_file(root_ / "usr/games" / exec)) << "Exec=" << entry["Exec"];
    EXPECT_EQ(entry["Icon"], appId_);
    // In every language the game speaks, from its phrase tables.
    for (const std::string& code : OtherLanguages())
        for (const char* key : {"GenericName", "Comment", "Keywords"})
            EXPECT_FALSE(entry[std::string(key) + "[" + code + "]"].empty()) << key << "[" << code << "]";

    // The metadata names this desktop entry and this version as its newest release.
    const std::string xml = ReadFile(metainfo);
    EXPECT_TRUE(Contains(xml, "<id>" + appId_ + "</id>"));
    EXPECT_TRUE(Contains(xml, "<launchable type=\"desktop-id\">" + appId_ + ".desktop</launchable>"));
    // Its licence, its rating, pictures of it and where to get help, in every language of the game.
    EXPECT_TRUE(Contains(xml, "<project_license>MIT</project_license>"));
    EXPECT_TRUE(Contains(xml, "<content_rating type=\"oars-1.1\">"));
    EXPECT_TRUE(std::regex_search(xml, std::regex("<screenshot type=\"default\">\\s*<caption>[^<]+</caption>[\\s\\S]*?<image>https://")));
    for (const char* url : {"homepage", "help", "bugtracker", "contact"})
        EXPECT_TRUE(Contains(xml, std::string("<url type=\"") + url + "\">https://")) << url;
    for (const std::string& code : OtherLanguages())
        for (const char* element : {"summary", "p", "li", "caption", "keyword"})
            EXPECT_TRUE(Contains(xml, "<" + std::string(element) + " xml:lang=\"" + code + "\">")) << element << " " << code;
    std::smatch release;
    ASSERT_TRUE(std::regex_search(xml, release, std::regex("<release version=\"([^\"]+)\""))) << xml;
    EXPECT_EQ(release[1], LUMIQ_VERSION) << "add a <release> for this version to the metadata";

    // The manual page lists every option the program's --help lists.
    const RunResult help = Shell(Quote(root_ / "usr/games/lumiq") + " --help");
    ASSERT_EQ(help.exitCode, 0) << help.output;
    const RunResult manual = Shell("gzip -dc " + Quote(root_ / "usr/share/man/man6/lumiq.6.gz"));
    ASSERT_EQ(manual.exitCode, 0) << manual.output;
    EXPECT_TRUE(Contains(manual.output, ".TH LUMIQ 6")) << manual.output;
    const std::regex option("\n *(?:-[a-zA-Z], )?--([a-z][a-z-]*)");  // "      --seed N", "  -h, --help"
    int options = 0;
    for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option); it != std::sregex_iterator();
         ++it, ++options) {
        std::string escaped;
        for (const char c : "--" + (*it)[1].str()) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_TRUE(Contains(manual.output, "\\fB" + escaped + "\\fR")) << (*it)[1] << " missing from the manual";
    }
    EXPECT_GT(options, 5) << help.output;
}

// lintian --pedantic finds no error and no warning; an info is kept only with its reason below.
TEST_F(PackageTest, LintianFindsNoErrorOrWarning) {
    if (LUMIQ_SANITIZED) GTEST_SKIP() << "a sanitizer build is no package to ship (no hardening flags)";
    ASSERT_TRUE(HaveProgram("lintian")) << "lintian is missing (tools/setup.sh installs it)";
    const RunResult run = Shell("lintian --pedantic --display-info --color never " + Quote(deb_));
    const std::set<std::string> allowedInfos = {};
    // Some builds store the text "... is unreadable; using the defaults" in pieces of eight bytes;
    // lintian's spelling check then reads the piece "defaul" as a word. No text is misspelt.
    const std::string falseMisspelling = "I: lumiq: spelling-error-in-binary defaul default [usr/games/lumiq]";
    std::istringstream lines(run.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line == "running with root privileges is not recommended!") continue;
        std::smatch tag;
        ASSERT_TRUE(std::regex_match(line, tag, std::regex("([EWIPX]): lumiq[^:]*: ([a-z0-9-]+).*"))) << line;
        if ((tag[1] == "I" && allowedInfos.count(tag[2])) || line == falseMisspelling) continue;
        ADD_FAILURE() << line;
    }
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 2) << run.output;  // 2: infos only
}

TEST_F(PackageTest, TheMusicIsOggVorbisOfTheSynthesizedLength) {
    const fs::path ogg = data_ / "Sounds/music.ogg";
    const fs::path wav = fs::path(LUMIQ_SOUND_DIR) / "music.wav";
    std::string error;
    const auto encoded = engine::AudioFileInfo::Read(ogg.string(), error);
    ASSERT_TRUE(encoded.has_value()) << error;
    const auto synthesized = engine::AudioFileInfo::Read(wav.string(), error);
    ASSERT_TRUE(synthesized.has_value()) << error;
    EXPECT_EQ(encoded->format, engine::AudioFileInfo::Format::OggVorbis);
    EXPECT_EQ(encoded->sampleRate, synthesized->sampleRate);
    EXPECT_NEAR(encoded->length, synthesized->length, 0.01) << "the loop would not close where it should";
    EXPECT_LT(fs::file_size(ogg) * 10, fs::file_size(wav));
    EXPECT_EQ(ReadFile(ogg), ReadFile(LUMIQ_MUSIC_FILE)) << "the packed music is the build's";
}

TEST_F(PackageTest, UnpackedGamePlaysALevelOnItsOwnData) {
    const RunResult run = RunGame(root_ / "usr/games/lumiq", "--autoplay 1 --seed 3");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "lumiq: game data in " + data_.string() + "\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "Level cleared: 1")) << run.output;
    EXPECT_TRUE(Contains(run.output, "Autoplay: done, 1 level")) << run.output;
    // Every sound was found (in the unpacked copy: see below), and nothing was read from the trees
    // the program was built from.
    EXPECT_FALSE(Contains(run.output, "cannot load clip")) << run.output;
    EXPECT_FALSE(Contains(run.output, LUMIQ_SOURCE_ASSETS)) << run.output;
    EXPECT_FALSE(Contains(run.output, LUMIQ_BUILD_DIR)) << run.output;
}

TEST_F(PackageTest, StartedThroughALinkTheGameStillFindsTheUnpackedData) {
    // A link elsewhere (as in ~/bin) leads back to the real program; a sound missing from the
    // unpacked copy is reported with that copy's path and does not stop the game.
    const fs::path link = temp_.path() / "links" / "lumiq";
    fs::create_directories(link.parent_path());
    fs::create_symlink(root_ / "usr/games/lumiq", link);
    fs::remove(data_ / "Sounds/button.wav");
    const RunResult run = RunGame(link, "--quit-after 5");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "lumiq: game data in " + data_.string() + "\n")) << run.output;
    EXPECT_TRUE(Contains(run.output, "Audio: cannot load clip \"" + (data_ / "Sounds/button.wav").string() + "\""))
        << run.output;
}

TEST_F(PackageTest, AnInstallWithoutItsDataSaysWhereItLookedAndFallsBack) {
    // A half-removed install: the data folder lost its level list. The program says so and takes
    // the data of the tree it was built from, which this machine still has.
    fs::remove(data_ / "Resources/levelinfo.json");
    const RunResult run = RunGame(root_ / "usr/games/lumiq", "--quit-after 1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Contains(run.output, "lumiq: " + data_.string() + " lacks the level list or the art; not using it"))
        << run.output;
    EXPECT_TRUE(Contains(run.output, std::string("lumiq: game data in ") + LUMIQ_SOURCE_ASSETS + " (the source tree)"))
        << run.output;
}

// `cmake --install --strip` from this build tree into a prefix of its own, then the uninstall
// script: the program stripped in PREFIX/bin, and afterwards the prefix as it was found.
TEST(InstallTest, InstallsStrippedAndTheUninstallLeavesThePrefixAsItWas) {
    engine::testing::TempDir temp;
    const fs::path prefix = temp.path() / "prefix";
    // A desktop that has other applications already: their folder and file stay.
    fs::create_directories(prefix / "share/applications");
    std::ofstream(prefix / "share/applications/other.desktop") << "[Desktop Entry]\n";
    const std::string install =
        "cmake --install " + Quote(LUMIQ_BUILD_DIR) + " --prefix " + Quote(prefix) + " --strip";
    RunResult run = Shell(install);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const fs::path program = prefix / "bin/lumiq";
    ASSERT_TRUE(fs::is_regular_file(program));
    EXPECT_FALSE(fs::exists(prefix / "games")) << "games/ is the package's place for the program";
    EXPECT_FALSE(fs::exists(prefix / "share/lintian")) << "lintian's overrides belong to the package only";
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/lumiq/copyright"));
    const RunResult sections = Shell("readelf -S " + Quote(program));
    ASSERT_EQ(sections.exitCode, 0) << sections.output;
    EXPECT_FALSE(Contains(sections.output, ".symtab")) << "not stripped";
    EXPECT_FALSE(Contains(sections.output, ".debug_info")) << "not stripped";
    run = Shell(Quote(program) + " --version");
    EXPECT_EQ(run.exitCode, 0) << run.output;

    // Installing again over it (a newer build) does not make the uninstall forget what it made.
    run = Shell(install);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Shell("cmake -P " + Quote(fs::path(LUMIQ_BUILD_DIR) / "uninstall.cmake"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::set<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(prefix)) left.insert(fs::relative(entry.path(), prefix).string());
    EXPECT_EQ(left, (std::set<std::string>{"share", "share/applications", "share/applications/other.desktop"}));
    // With nothing installed, the script says so and fails.
    run = Shell("cmake -P " + Quote(fs::path(LUMIQ_BUILD_DIR) / "uninstall.cmake"));
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(Contains(run.output, "Nothing to remove")) << run.output;
}

}  // namespace
