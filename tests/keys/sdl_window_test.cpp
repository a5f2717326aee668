// SPDX-License-Identifier: MIT
// The SDL backend's window under the offscreen video driver: keys as the window system sends
// them, and fullscreen on and off with the ordinary window's size kept for the next run.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlBackend.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/system/SystemServices.h"

namespace {

using engine::KeyCode;

class SdlWindow : public ::testing::Test {
protected:
    void Open(bool fullscreen, int width = 500, int height = 800) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::SdlBackendOptions options;
        options.width = width;
        options.height = height;
        options.fullscreen = fullscreen;
        backend = std::make_unique<engine::SdlBackend>(options);
        ASSERT_TRUE(backend->ok());
        Pump();
    }
    // Lets the window system's events arrive, as frames do.
    void Pump() {
        for (int i = 0; i < 5; ++i) backend->PollEvents(input);
    }
    static void PushKey(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    // One frame: the events since the last one, then the frame's view.
    void Frame() {
        backend->PollEvents(input);
        input.EndPoll();
    }
    void ExpectRemembered(int width, int height, bool fullscreen) {
        const engine::WindowState state = backend->CurrentWindowState();
        EXPECT_EQ(state.width, width);
        EXPECT_EQ(state.height, height);
        EXPECT_EQ(state.fullscreen, fullscreen);
    }

    engine::InputState input;
    std::unique_ptr<engine::SdlBackend> backend;
};

TEST_F(SdlWindow, KeysArriveAsPressesWithoutTheirRepeats) {
    Open(false);
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    PushKey(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 1);  // held long enough to repeat
    Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    PushKey(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));

    // A layout without Latin letters: the key where Z sits is Z (Ctrl+Z stays under the fingers).
    PushKey(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL);
    PushKey(SDL_KEYDOWN, 0x44F, SDL_SCANCODE_Z);  // the Cyrillic letter on that key
    PushKey(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11);
    Frame();
    EXPECT_TRUE(input.control());
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Z));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::F11));
}

TEST_F(SdlWindow, LeavingFullscreenGivesBackTheOrdinarySize) {
    Open(false);
    engine::ISystemServices& system = backend->system();
    EXPECT_FALSE(system.IsFullscreen());
    ExpectRemembered(500, 800, false);

    ASSERT_TRUE(system.SetFullscreen(true));
    Pump();
    EXPECT_TRUE(system.IsFullscreen());
    EXPECT_GT(backend->Metrics().pointWidth, 500) << "the window covers the screen";
    ExpectRemembered(500, 800, true);

    ASSERT_TRUE(system.SetFullscreen(false));
    Pump();
    EXPECT_FALSE(system.IsFullscreen());
    EXPECT_EQ(backend->Metrics().pointWidth, 500);
    EXPECT_EQ(backend->Metrics().pointHeight, 800);
    ExpectRemembered(500, 800, false);
}

TEST_F(SdlWindow, AWindowThatStartsFullscreenKnowsItsOrdinarySize) {
    Open(true);
    EXPECT_TRUE(backend->system().IsFullscreen());
    ExpectRemembered(500, 800, true);
    ASSERT_TRUE(backend->system().SetFullscreen(false));
    Pump();
    EXPECT_EQ(backend->Metrics().pointWidth, 500);
    ExpectRemembered(500, 800, false);
}

}  // namespace

namespace {

// Without a display SDL would fall back to drawing off screen, a window nobody sees; the backend
// refuses that unless SDL_VIDEODRIVER=offscreen asked for it.
TEST(SdlWithoutDisplay, AWindowedStartIsRefusedUnlessDrawingOffScreenWasAskedFor) {
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
        unsetenv(name);
    }
    {
        engine::SdlBackend backend;
        EXPECT_FALSE(backend.ok());
        EXPECT_EQ(backend.failure().rfind("no display to open the window on", 0), 0u) << backend.failure();
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    {
        engine::SdlBackend backend;
        EXPECT_TRUE(backend.ok());
    }
    for (const Saved& s : saved) {
        if (s.set)
            setenv(s.name, s.value.c_str(), 1);
        else
            unsetenv(s.name);
    }
}

// A remembered size no screen can show (16384 x 16384 took 1.9 GB and never drew) opens at the
// largest size there is, in the shape the player had.
TEST_F(SdlWindow, ASizeNoScreenCanShowOpensFittedToTheLargest) {
    engine::LogCapture log;
    Open(false, 16384, 8192);
    ExpectRemembered(4096, 2048, false);
    ASSERT_EQ(log.Lines().size(), 2u) << "the renderer's line and the fitting's";
    EXPECT_NE(log.Lines()[0].find("16384 x 8192 is larger than the off-screen limit"), std::string::npos)
        << log.Lines()[0];
}

}  // namespace
