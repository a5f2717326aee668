// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/Log.h"
#include "engine/resources/ResourceAccess.h"
#include "engine/resources/Resources.h"
#include "support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Shipped resources and an overlay that replaces one level file and adds one picture.
class ResourcesTest : public ::testing::Test {
protected:
    // A new fixture object is made for each test, so files added by one test, such as the link in
    // the escape test, are not seen by the next. Level 1 lies in both folders with different text,
    // so the text that comes back tells which folder answered.
    void SetUp() override {
        shipped.Write("levelinfo.json", R"({"items":[]})");
        shipped.Write("Levels/level_1.json", "shipped level 1");
        shipped.Write("Levels/level_2.json", "shipped level 2");
        shipped.Write("Localization/notes.txt", "\xEF\xBB\xBFtext with a byte order mark");
        shipped.Write("Art/tile.svg", "<svg/>");
        overlay.Write("Levels/level_1.json", "overlay level 1");
        overlay.Write("Art/icon.png", "png");
        // This file exists, so an attempt to reach it that fails was stopped by its path and not
        // by a missing target.
        outside.Write("secret.json", "secret");
    }
    testing::TempDir shipped, overlay, outside;
};

TEST_F(ResourcesTest, OverlayFilesBeatShippedOnesAndOnlyThose) {
    Resources resources(shipped.str(), overlay.str());
    LogCapture log;
    // A name works with or without its extension: this lookup and the next reach the same file.
    EXPECT_EQ(resources.LoadText("levelinfo"), R"({"items":[]})");
    EXPECT_EQ(resources.LoadText("levelinfo.json"), R"({"items":[]})");
    EXPECT_EQ(resources.LoadText("Levels/level_1"), "overlay level 1");
    EXPECT_EQ(resources.LoadText("Levels/level_2"), "shipped level 2");
    // The first three bytes of the file, EF BB BF, must not reach the caller.
    EXPECT_EQ(resources.LoadText("Localization/notes"), "text with a byte order mark");
    EXPECT_EQ(resources.ResolvePath("Art/tile.svg"), (fs::canonical(shipped.path()) / "Art/tile.svg").string());
    // Extensions are tried against both folders: Art/icon.svg is in neither, so .png finds the
    // picture in the overlay.
    EXPECT_EQ(resources.ResolvePath("Art/icon", {".svg", ".png"}), (fs::canonical(overlay.path()) / "Art/icon.png").string());
    // Falling back to the shipped folder, as for level 2, is normal and logs nothing.
    EXPECT_TRUE(log.Lines().empty());

    Resources withoutOverlay(shipped.str(), "");
    EXPECT_EQ(withoutOverlay.LoadText("Levels/level_1"), "shipped level 1");
}

TEST_F(ResourcesTest, MissingResourceLogsOnce) {
    Resources resources(shipped.str(), overlay.str());
    // Three ways to be missing: no such file, a folder of that name, and a file whose extension
    // (.svg) is not one that text loading tries.
    for (const char* path : {"Levels/level_3", "Levels", "Art/tile"}) {
        LogCapture log;
        EXPECT_FALSE(resources.LoadText(path).has_value()) << path;
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_TRUE(log.Contains(std::string("'") + path + "' not found")) << log.Lines()[0];
    }
    LogCapture log;
    EXPECT_FALSE(resources.ResolvePath("Art/missing.png").has_value());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(ResourcesTest, PathsThatEscapeTheFoldersAreRefused) {
    // The path through this link has no ".." in it, so it can be refused only by looking at where
    // the link leads.
    fs::create_symlink(outside.path() / "secret.json", shipped.path() / "Levels/linked.json");
    Resources resources(shipped.str(), overlay.str());
    const std::string absolute = outside.str() + "/secret";
    // The c_str() keeps the braced list to one element type, const char*; a std::string among them
    // would not compile.
    for (const std::string path : {"../secret", "Levels/../../secret", "/etc/passwd", absolute.c_str(), "",
                                   "Levels/linked"}) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_FALSE(resources.LoadText(path).has_value());
        EXPECT_FALSE(resources.ResolvePath(path, {".json"}).has_value());
        // One refusal from each of the two calls. With the total below also 2, nothing else was
        // logged.
        EXPECT_EQ(log.Count("Resources: refused"), 2u);
        EXPECT_EQ(log.Lines().size(), 2u);
    }
}

TEST_F(ResourcesTest, TextOverItsKindsLimitIsRefusedWithOneLineNamingIt) {
    overlay.Write("Levels/level_9.json", std::string(5000, ' '));
    Resources resources(shipped.str(), overlay.str());
    LogCapture log;
    EXPECT_FALSE(resources.LoadText("Levels/level_9", 4096).has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.HasLine("Resources: cannot read text resource 'Levels/level_9': 5000 bytes is more than the limit of 4096"));
    // The limit is inclusive: 5000 bytes pass a limit of 5000.
    EXPECT_EQ(resources.LoadText("Levels/level_9", 5000), std::string(5000, ' '));

    // A path from a file (a level list names its levels) is shown escaped and cut.
    log.Clear();
    EXPECT_FALSE(resources.LoadText("Levels/\x1b[2J" + std::string(5000, 'x')).has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    // The escape byte appears as the four characters \x1B, so printing the line cannot clear a
    // terminal.
    EXPECT_TRUE(log.Contains("'Levels/\\x1B[2Jxxx")) << log.Lines()[0];
    EXPECT_LT(log.Lines()[0].size(), 400u);
}

TEST_F(ResourcesTest, FacadeReadsTheCurrentWorldsResources) {
    testing::TestWorldOptions options;
    options.resourceOverlay = overlay.str();
    // The free functions below take no Resources object, so this world has to stay in scope while
    // they are called.
    testing::TestWorld world(options);
    EXPECT_EQ(LoadTextResource("Levels/level_1"), "overlay level 1");
    // The text is 15 bytes long; over a limit of 4 it gives no value at all, not its first 4
    // bytes.
    EXPECT_EQ(LoadTextResource("Levels/level_1", 4), std::nullopt) << "over the caller's limit";
    EXPECT_EQ(ResolveResourcePath("Art/icon.png"), (fs::canonical(overlay.path()) / "Art/icon.png").string());
}

}  // namespace
}  // namespace engine
