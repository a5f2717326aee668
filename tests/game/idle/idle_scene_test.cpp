// SPDX-License-Identifier: MIT
// The shipped game on a backend that sleeps through idle time (headless, the virtual clock jumping
// over it as a real backend sleeps): the same script of a player's visits as on the plain clock,
// which runs every frame. Every picture is drawn at the same moment in both, the splash keeps
// its timings, and the sleeping game runs far fewer frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Managers/TransitionManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::TestWorld;
using engine::testing::TestWorldOptions;

constexpr double kFrame = 1.0 / 60;

struct Timeline {
    std::vector<double> drawn;                               // game time of every frame drawn
    std::vector<std::pair<std::string, double>> marks;       // what happened, when
    int frames = 0;
};

// The cover's alpha, or -1 without one.
float CoverAlpha() {
    const Lumiq::TransitionManager* transition = Lumiq::TransitionManager::Instance();
    const Lumiq::Overlay* overlay = transition ? transition->overlay.Get() : nullptr;
    const engine::Image* base = overlay ? overlay->Base.Get() : nullptr;
    return base ? base->color().a : -1.0f;
}

Timeline Play(bool sleeps) {
    TestWorldOptions options;
    options.headless.skipIdleTime = sleeps;
    TestWorld tw(options);
    engine::World& world = tw.world();
    Lumiq::BannerController::SetListAddressOverride(engine::testing::kNoBannerList);
    Nobrin::ListArray::ArrayControl::Seed(7);
    Lumiq::Scenes::RegisterGameScenes(world);
    world.LoadScene(Lumiq::Scenes::kSplashScene);

    Timeline line;
    std::string scene;
    float alpha = -1.0f;
    const auto step = [&] {
        tw.Step();
        ++line.frames;
        if (world.lastFrameDrawn()) line.drawn.push_back(world.time());
        if (world.activeScene() != scene) {
            scene = world.activeScene();
            line.marks.emplace_back("scene " + scene, world.time());
        }
        const float a = CoverAlpha();
        if (a != alpha) {
            const char* what = a == 0.0f ? "uncovered" : a == 1.0f ? "covered" : alpha == 0.0f ? "covering"
                               : alpha == 1.0f                     ? "uncovering"
                                                                   : nullptr;
            if (what) line.marks.emplace_back(what, world.time());
        }
        alpha = a;
    };
    // The player's visits, at fixed moments of game time; the world is told when (a sleeping
    // world would otherwise sleep past them).
    const std::vector<std::pair<double, std::function<void()>>> script = {
        {5.0, [] { Lumiq::OptionController::Instance()->Open(); }},
        {7.0, [] { Lumiq::OptionController::Instance()->DoClose(); }},
        {9.0, [] { Lumiq::MessageController::Instance()->ShowMessage(Lumiq::MessageBoxType::Double, "?"); }},
        {11.0, [] { Lumiq::MessageController::Instance()->CloseMessage(); }},
        {13.0, [&world] { world.FindObjectOfType<Lumiq::MainMenuController>()->DoStart(); }},
        {17.0, [] {}},
    };
    for (const auto& [at, action] : script) {
        world.WakeAt(at);
        while (world.time() < at - 1e-9) step();
        action();
        line.marks.emplace_back("action", world.time());
    }
    Lumiq::BannerController::SetListAddressOverride("");
    return line;
}

// The time in `times` nearest to `t`.
double Nearest(const std::vector<double>& times, double t) {
    double best = 1e9;
    for (double x : times)
        if (std::abs(x - t) < std::abs(best - t)) best = x;
    return best;
}

std::optional<double> MarkTime(const Timeline& line, const std::string& what, int nth = 0) {
    for (const auto& [name, t] : line.marks)
        if (name == what && nth-- == 0) return t;
    return std::nullopt;
}

TEST(IdleScenes, SleepingThroughIdleTimeKeepsEveryTimingOfThePlainClock) {
    const Timeline plain = Play(false);
    const Timeline sleeping = Play(true);

    // The same things happen at the same moments: a frame apart at most, since a sleeping world
    // wakes on a timer's exact time and the plain clock only at the next whole frame.
    ASSERT_EQ(sleeping.marks.size(), plain.marks.size());
    for (std::size_t i = 0; i < plain.marks.size(); ++i) {
        EXPECT_EQ(sleeping.marks[i].first, plain.marks[i].first) << "mark " << i;
        EXPECT_NEAR(sleeping.marks[i].second, plain.marks[i].second, kFrame + 1e-6) << plain.marks[i].first;
    }
    // Every picture is drawn when the plain clock draws it.
    EXPECT_NEAR(static_cast<double>(sleeping.drawn.size()), static_cast<double>(plain.drawn.size()), 3.0);
    for (double t : sleeping.drawn) EXPECT_NEAR(Nearest(plain.drawn, t), t, kFrame + 1e-6) << "drawn at " << t;

    // The splash as specified: uncovered over 0.3 s, held 2 s, covered over 0.3 s.
    const auto start = MarkTime(sleeping, "uncovering");
    const auto uncovered = MarkTime(sleeping, "uncovered");
    const auto covering = MarkTime(sleeping, "covering");
    const auto main = MarkTime(sleeping, "scene MainScene");
    ASSERT_TRUE(start && uncovered && covering && main);
    EXPECT_NEAR(*uncovered - *start, 0.3, 2 * kFrame);
    EXPECT_NEAR(*covering - *uncovered, 2.0, 2 * kFrame);
    EXPECT_NEAR(*main - *covering, 0.3, 2 * kFrame);
    ASSERT_TRUE(MarkTime(sleeping, "scene PlayScene"));

    // The menu's popping title tile, the fades and the popups move about a third of the time.
    EXPECT_LT(sleeping.frames, plain.frames * 6 / 10) << sleeping.frames << " frames against " << plain.frames;
}

}  // namespace
