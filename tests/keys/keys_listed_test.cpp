// SPDX-License-Identifier: MIT
// The keys the game answers to are the ones `lumiq --help` and the README's keys table list.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/RunCommand.h"

namespace {

// Runs the program with --help, cuts the keys section out of its output and out of the README, and
// looks for one fixed list of keys in both.
TEST(KeysListed, HelpAndTheReadmeNameEveryKeyOfTheGame) {
    const engine::testing::CommandResult help = engine::testing::RunCommand("'" + std::string(LUMIQ_EXE) + "' --help");
    ASSERT_EQ(help.exitCode, 0);
    const std::size_t keysAt = help.output.find("\nKeys:\n");
    ASSERT_NE(keysAt, std::string::npos) << help.output;
    // If no Data heading follows, the huge length from npos is clamped by substr, so the section
    // runs to the end.
    const std::string helpKeys = help.output.substr(keysAt, help.output.find("\nData:", keysAt) - keysAt);

    std::ifstream in(std::filesystem::path(LUMIQ_SOURCE_ASSETS) / ".." / ".." / "README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    const std::string text = readme.str();
    const std::size_t tableAt = text.find("## Keys");
    ASSERT_NE(tableAt, std::string::npos);
    const std::string readmeKeys = text.substr(tableAt, text.find("\n## ", tableAt + 1) - tableAt);

    for (const char* key : {"Arrows", "Space", "Enter", "Tab", "Esc", "U, Ctrl+Z", "S", "R", "F1", "F11", "Ctrl+Q"}) {
        // The line start and the trailing space pin the whole name: F1 cannot match an F11 row,
        // nor S a Space row.
        EXPECT_NE(helpKeys.find("\n  " + std::string(key) + " "), std::string::npos) << key << " is not in --help";
        EXPECT_NE(readmeKeys.find("\n| " + std::string(key) + " "), std::string::npos)
            << key << " is not in the README's keys table";
    }
    // Shift+Tab needs no row of its own, so it may stand anywhere in the section.
    EXPECT_NE(helpKeys.find("Shift+Tab"), std::string::npos);
    EXPECT_NE(readmeKeys.find("Shift+Tab"), std::string::npos);
}

}  // namespace
