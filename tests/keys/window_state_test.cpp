// SPDX-License-Identifier: MIT
// The remembered window: window.json in the data folder, read before the window opens and written
// when the game ends. A broken file costs the player nothing but the remembered size.

#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/storage/Storage.h"
#include "engine/storage/StorageFaults.h"
#include "engine/system/WindowState.h"
#include "support/TestWorld.h"

namespace {

using engine::WindowState;

TEST(WindowState, WhatIsSavedComesBack) {
    engine::testing::TempDir dir;
    engine::Storage storage(dir.str());
    const WindowState left{.width = 720, .height = 1280, .fullscreen = true};
    ASSERT_TRUE(left.Save(storage));
    const auto back = WindowState::Load(storage);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 720);
    EXPECT_EQ(back->height, 1280);
    EXPECT_TRUE(back->fullscreen);
    EXPECT_NE(storage.ReadAll(WindowState::kFileName)->find("\"fullscreen\": true"), std::string::npos);
}

TEST(WindowState, NoFileYetIsNoNews) {
    engine::testing::TempDir dir;
    engine::LogCapture log;
    EXPECT_FALSE(WindowState::Load(engine::Storage(dir.str())).has_value());
    EXPECT_TRUE(log.Lines().empty());
}

TEST(WindowState, ABrokenFileIsIgnoredWithOneLine) {
    const char* broken[] = {
        "not json at all",
        "{\"width\": 540,",                          // cut short by a crash of some other program
        "[540, 960]",                                 // not a record
        "{\"width\": \"wide\", \"height\": 960}",     // wrong type
        "{\"width\": 540.5, \"height\": 960}",        // not a whole number
        "{\"width\": 1e30, \"height\": 960}",         // far out of an int
        "{\"width\": 540, \"height\": 960, \"fullscreen\": \"yes\"}",
        "{\"width\": 0, \"height\": 960}",            // no window is that small
        "{\"width\": 540, \"height\": -960}",
        "{\"width\": 540, \"height\": 100000}",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    };
    for (const char* text : broken) {
        engine::testing::TempDir dir;
        dir.Write(WindowState::kFileName, text);
        engine::LogCapture log;
        EXPECT_FALSE(WindowState::Load(engine::Storage(dir.str())).has_value()) << text;
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_NE(log.Lines()[0].find("window.json"), std::string::npos) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("default size"), std::string::npos) << log.Lines()[0];
    }
}

TEST(WindowState, AFullDiskKeepsTheSizeRememberedBefore) {
    engine::testing::TempDir dir;
    engine::Storage storage(dir.str());
    ASSERT_TRUE((WindowState{.width = 600, .height = 900}).Save(storage));
    engine::StorageFaults full;
    full.diskFullAfterBytes = 10;
    storage.InjectFaults(full);
    engine::LogCapture log;
    EXPECT_FALSE((WindowState{.width = 1000, .height = 1000}).Save(storage));
    EXPECT_FALSE(log.Lines().empty());
    storage.ClearFaults();
    const auto back = WindowState::Load(storage);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 600);
    EXPECT_EQ(back->height, 900);
}

// A size this machine's screens cannot show is fitted to the largest one, in the same shape.
TEST(WindowState, ASizeLargerThanTheDisplayFitsItKeepingItsShape) {
    struct Case {
        WindowState asked;
        int maxWidth, maxHeight;
        int width, height;
    };
    const Case cases[] = {
        {{.width = 540, .height = 960}, 1920, 1080, 540, 960},            // fits: unchanged
        {{.width = 540, .height = 2160}, 1920, 1080, 270, 1080},          // too tall
        {{.width = 16384, .height = 16384}, 1920, 1080, 1080, 1080},      // both ways
        {{.width = 16384, .height = 64}, 1920, 1080, 1920, 64},           // never under the smallest window
        {{.width = 800, .height = 600, .fullscreen = true}, 640, 480, 640, 480},
    };
    for (const Case& c : cases) {
        const WindowState fitted = c.asked.FitTo(c.maxWidth, c.maxHeight);
        EXPECT_EQ(fitted.width, c.width) << c.asked.width << " x " << c.asked.height;
        EXPECT_EQ(fitted.height, c.height) << c.asked.width << " x " << c.asked.height;
        EXPECT_EQ(fitted.fullscreen, c.asked.fullscreen);
    }
}

// A file far larger than three fields is not read at all.
TEST(WindowState, AnOversizedFileIsNotRead) {
    engine::testing::TempDir dir;
    dir.Write(WindowState::kFileName, "{\"width\": 540, \"height\": 960, \"pad\": \"" +
                                          std::string(WindowState::kMaxFileBytes, 'x') + "\"}");
    engine::LogCapture log;
    EXPECT_FALSE(WindowState::Load(engine::Storage(dir.str())).has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("window.json"), std::string::npos) << log.Lines()[0];
}

}  // namespace
