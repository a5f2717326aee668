// SPDX-License-Identifier: MIT
// Start-up on the headless clock: the splash sequence as the player sees it (covered, uncovered
// over 0.3 s, held 2 s, covered again over 0.3 s while the music starts, then "MainScene"), the
// managers' set-up, and the transition cover's own rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "GameData/Scripts/Controllers/SplashController.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "Nobrin/Save/SaveData.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/shell/ShellScene.h"
#include "platform/Haptics.h"

namespace {

using engine::Color;
using shell_test::ShellScene;

// Runs start-up one frame at a time on the test world's clock and judges it by the cover image's
// alpha and colour, the captured log and the recorded audio events. The SplashTest cases register
// their scene builders, load "Splash" and step; the objects in `shell` exist only after the step
// that builds the scene. Options are stored before the load, so that start-up finds them. The
// ShellPiecesTest cases skip the splash: they create objects directly and call Initialize
// themselves.
constexpr double kFrame = 1.0 / 60;

// Leaves alpha out, so a cover in mid-fade or fully clear can still be compared with a theme
// colour.
bool SameRgb(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

class SplashTest : public ::testing::Test {
protected:
    // Options() runs while tw is being constructed and writes into `resources`, so it may use only
    // members declared before tw.
    SplashTest() : tw(Options()) {}

    engine::testing::TestWorldOptions Options() {
        engine::testing::TestWorldOptions o;
        o.resourceOverlay = resources.str();
        // Two items, which is the Count() of 2 the first test expects from the LevelManager.
        resources.Write("levelinfo.json", R"({"items":[{"mode":0,"level":1,"filepath":"level_001"},
                                                       {"mode":0,"level":2,"filepath":"level_002"}]})");
        return o;
    }

    // The splash scene as the builder makes it: the persistent objects first, the splash
    // controller last (its Awake uses them).
    void RegisterScenes() {
        // The lambda runs when the scene is built, not when it is registered. Until then every
        // pointer in `shell` is null, so a test has to load the scene and step before it reads
        // them.
        tw.world().RegisterScene("Splash", [this] {
            shell = shell_test::BuildShell();
            // BuildShell leaves these two managers out; they join the same object so that start-up
            // finds them and they persist with it.
            shell.managers->AddComponent<Lumiq::LevelManager>();
            shell.managers->AddComponent<Lumiq::SaveProcessManager>();
            // 30 s outlasts the splash of about 2.6 s, so the music is still playing when the main
            // scene is checked.
            shell.audio->musicClip = sounds.Clip("music", 30.0);
            engine::GameObject::Create("Splash")->AddComponent<Lumiq::SplashController>();
        });
        tw.world().RegisterScene("MainScene", [] { engine::GameObject::Create("Main menu"); });
    }

    // Must stay declared before tw: members are constructed in declaration order, and tw's
    // constructor needs this folder to exist and hold the level list.
    engine::testing::TempDir resources;
    engine::testing::TestWorld tw;
    shell_test::SoundFiles sounds;
    ShellScene shell;
    engine::LogCapture log;
};

TEST_F(SplashTest, CoveredUncoveredHeldCoveredThenMainScene) {
    RegisterScenes();
    engine::World& world = tw.world();
    // A value other than 60, so the 60 read after the first step can only have been set during
    // start-up.
    world.SetTargetFrameRate(30);
    world.LoadScene("Splash");
    tw.Step();  // the scene is built at the end of this frame
    ASSERT_EQ(world.activeScene(), "Splash");
    EXPECT_EQ(world.targetFrameRate(), 60);
    EXPECT_TRUE(log.HasLine("Initialize TransitionManager..."));
    EXPECT_EQ(shell.cover->color().a, 1.0f) << "the splash starts covered";
    EXPECT_TRUE(shell.cover->raycastTarget());
    EXPECT_EQ(shell.overlay->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition(),
              engine::Vector2(0, 0));
    EXPECT_TRUE(SameRgb(shell.cover->color(), Lumiq::ThemeManager::kDefaultLight));

    // Taken after the step that built the scene, so the first fade is measured from the covered
    // screen rather than from the load.
    const double start = world.time();
    std::optional<double> uncovered, musicAt, mainAt, coverBegins;
    bool managersWhileCovered = false;
    // The whole sequence takes about 0.3 + 2 + 0.3 = 2.6 s. The limit of 4 s ends the loop when a
    // phase never comes, and the ASSERT below then reports it.
    while (world.time() < start + 4.0 && !mainAt) {
        tw.Step();
        const double now = world.time();
        // Looks at the frames of the first fade only: once `uncovered` is set, the theme manager's
        // log line is expected.
        if (!uncovered && shell.cover->color().a > 0.0f)
            managersWhileCovered = managersWhileCovered || log.HasLine("Initialize Theme Manager...");
        // Compares with exactly 0, so the fade has to land on its end value and not merely come
        // near it.
        if (!uncovered && shell.cover->color().a == 0.0f) {
            uncovered = now;
            EXPECT_TRUE(log.HasLine("Initialize Theme Manager..."));
            EXPECT_FALSE(shell.cover->raycastTarget()) << "an uncovered screen takes touches";
        }
        // Cannot fire in the frame that sets `uncovered`, because alpha is 0 there. It catches the
        // first later frame with some cover, which may be a frame after the fade was started.
        if (uncovered && !coverBegins && shell.cover->color().a > 0.0f) coverBegins = now;
        if (!musicAt && !shell_test::Plays(tw, "music").empty()) musicAt = now;
        if (world.activeScene() == "MainScene") mainAt = now;
    }
    // Stops the test here if a phase was missed; the lines below dereference all four optionals.
    ASSERT_TRUE(uncovered && coverBegins && musicAt && mainAt);
    // Each time is seen only at a frame boundary, so a duration between two of them may be off by
    // a frame at either end: 2/60 s, about 0.033 s.
    EXPECT_NEAR(*uncovered - start, 0.3, 2 * kFrame);
    EXPECT_FALSE(managersWhileCovered) << "the managers start once the screen is uncovered";
    EXPECT_NEAR(*coverBegins - *uncovered, 2.0, 2 * kFrame);
    EXPECT_NEAR(*musicAt - *coverBegins, 0.0, kFrame) << "the music starts with the last fade";
    EXPECT_NEAR(*mainAt - *coverBegins, 0.3, 2 * kFrame);

    // Start-up ran in order, and what it set up survives the scene change.
    const auto lines = log.Lines();
    // Gives the position of a line in the log, or lines.size() when it is absent. A missing haptic
    // line therefore fails the comparison below, since the theme line is already known to be
    // there.
    const auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    EXPECT_LT(at("Initialize Haptic Manager..."), at("Initialize Theme Manager..."));
    ASSERT_NE(world.Find("Main menu"), nullptr);
    EXPECT_EQ(world.Find("Splash"), nullptr);
    EXPECT_EQ(Lumiq::ManagerHelper::Instance.Get(), shell.helper);
    EXPECT_EQ(Lumiq::TransitionManager::Instance(), shell.transition);
    EXPECT_EQ(shell.cover->color().a, 1.0f) << "the main scene starts covered";
    EXPECT_TRUE(Lumiq::AudioManager::Instance()->IsPlayingMusic());
    // Of the nine output sources under the managers, only the eight of type Audio are counted; the
    // music voice is not in this list.
    EXPECT_EQ(shell.audio->audioSources.size(), static_cast<std::size_t>(shell_test::kVoices));
    EXPECT_EQ(Lumiq::LevelManager::Instance()->Count(), 2) << "the level list was read during the splash";
}

// The run still has to reach the main scene: with the music off, the last fade must not wait for a
// sound.
TEST_F(SplashTest, MusicOffKeepsTheSplashSilent) {
    Nobrin::Save::SaveData::SetBool("OPTION_MUSIC", false);
    RegisterScenes();
    tw.world().LoadScene("Splash");
    ASSERT_TRUE(tw.RunUntil([&] { return tw.world().activeScene() == "MainScene"; }, 5.0));
    EXPECT_TRUE(shell_test::Plays(tw, "music").empty());
    EXPECT_FALSE(shell.audio->IsPlayingMusic());
}

TEST_F(SplashTest, DarkThemeFadesThroughTheDarkBackground) {
    Nobrin::Save::SaveData::SetBool("OPTION_DARK", true);
    RegisterScenes();
    tw.world().LoadScene("Splash");
    tw.Step();
    EXPECT_TRUE(SameRgb(shell.cover->color(), Lumiq::ThemeManager::kDefaultDark));
    // Every frame of both fades shows the dark colour at some alpha.
    bool allDark = true;
    // World time ends the loop even if the main scene never loads. The result is gathered in one
    // flag, so a wrong colour is reported once and not for each frame.
    while (tw.world().activeScene() != "MainScene" && tw.world().time() < 5.0) {
        tw.Step();
        allDark = allDark && SameRgb(shell.cover->color(), Lumiq::ThemeManager::kDefaultDark);
    }
    EXPECT_TRUE(allDark);
    EXPECT_EQ(shell.cover->color().a, 1.0f);
}

TEST_F(SplashTest, HapticsOptionIsAppliedAtStartUp) {
    Nobrin::Save::SaveData::SetBool("OPTION_HAPTIC", false);
    RegisterScenes();
    tw.world().LoadScene("Splash");
    // The managers start only when the first fade has ended, about 0.3 s in, so the test waits for
    // the log line before it reads the haptics state.
    ASSERT_TRUE(tw.RunUntil([&] { return log.HasLine("Initialize Haptic Manager..."); }, 2.0));
    EXPECT_FALSE(platform::Haptics::IsEnabled());
}

// ---- pieces of the start-up ----

class ShellPiecesTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    engine::LogCapture log;
};

TEST_F(ShellPiecesTest, FirstManagerHelperRegistersAndStaysAcrossScenes) {
    // Builds nothing, so whatever is found after the load was carried over from before.
    tw.world().RegisterScene("Next", [] {});
    auto* first = engine::GameObject::Create("Start-up")->AddComponent<Lumiq::ManagerHelper>();
    // A second helper neither replaces the first nor becomes persistent, so its object goes with
    // the old scene.
    auto* second = engine::GameObject::Create("Stray")->AddComponent<Lumiq::ManagerHelper>();
    EXPECT_EQ(Lumiq::ManagerHelper::Instance.Get(), first);
    EXPECT_TRUE(first->gameObject()->IsPersistent());
    EXPECT_FALSE(second->gameObject()->IsPersistent());
    tw.world().LoadScene("Next");
    tw.Step();
    EXPECT_EQ(Lumiq::ManagerHelper::Instance.Get(), first);
    EXPECT_EQ(tw.world().Find("Stray"), nullptr);

    // Start-up with managers missing from the scene says so and goes on.
    first->Initialize();
    // Both messages are expected from one call: a missing ThemeManager must not end the set-up
    // before the LevelManager is looked for.
    EXPECT_TRUE(log.Contains("no ThemeManager found"));
    EXPECT_TRUE(log.Contains("no LevelManager found"));
}

TEST_F(ShellPiecesTest, TransitionWithoutOverlayDoesNothing) {
    auto* go = engine::GameObject::Create("Transition");
    auto* transition = go->AddComponent<Lumiq::TransitionManager>();
    EXPECT_EQ(Lumiq::TransitionManager::Instance(), transition);
    EXPECT_TRUE(go->IsPersistent()) << "the lookup keeps the transition across scenes";
    transition->Initialize();
    int calls = 0;
    transition->Show(false, [&] { ++calls; });
    transition->Hide(true, [&] { ++calls; });
    // Longer than the usual 0.3 s fade, so a callback that was merely delayed would be counted
    // too.
    tw.Advance(1.0);
    EXPECT_EQ(calls, 0) << "no overlay: the scene change it would lead to never happens";
}

TEST_F(ShellPiecesTest, OverlayFadesBlocksAndCallsBack) {
    // No sound-effect voices: this test looks only at the cover.
    ShellScene s = shell_test::BuildShell(0);
    s.transition->Initialize();
    EXPECT_EQ(s.transition->overlay.Get(), s.overlay) << "found among the children";
    EXPECT_EQ(s.overlay->Base.Get(), s.cover) << "the image on the overlay's own object";
    EXPECT_EQ(s.cover->color().a, 0.0f);
    EXPECT_FALSE(s.cover->raycastTarget());

    int shown = 0, hidden = 0;
    s.transition->Show(false, [&] { ++shown; });
    EXPECT_TRUE(s.cover->raycastTarget()) << "a cover blocks touches from its first moment";
    // Halfway through the 0.3 s fade. The wide bounds ask only for a partly faded cover and do not
    // fix the shape of the curve.
    tw.Advance(0.15);
    EXPECT_GT(s.cover->color().a, 0.1f);
    EXPECT_LT(s.cover->color().a, 0.99f);
    EXPECT_EQ(shown, 0);
    // 0.15 + 0.2 = 0.35 s, just past the end of the fade; the callback must have run exactly once
    // by then.
    tw.Advance(0.2);
    EXPECT_EQ(s.cover->color().a, 1.0f);
    EXPECT_EQ(shown, 1);

    // Set after Initialize, yet the next fade must follow it: still blocking at 0.9 s, done at 1.1
    // s.
    s.overlay->duration = 1.0f;
    s.transition->Hide(false, [&] { ++hidden; });
    tw.Advance(0.9);
    EXPECT_TRUE(s.cover->raycastTarget()) << "still blocking until the fade has ended";
    EXPECT_EQ(hidden, 0);
    tw.Advance(0.2);
    EXPECT_FALSE(s.cover->raycastTarget());
    EXPECT_EQ(hidden, 1);

    // At once: the colour is there in the same frame, the callback follows with the next update.
    s.transition->Show(true, [&] { ++shown; });
    EXPECT_EQ(s.cover->color().a, 1.0f);
    tw.Step();
    EXPECT_EQ(shown, 2);

    // The theme is read at every fade.
    Nobrin::Save::SaveData::SetBool("OPTION_DARK", true);
    // No callback is passed, which is allowed. The cover is now clear, but its colour must already
    // be the dark one, although the option changed after the previous fade.
    s.transition->Hide(true);
    EXPECT_TRUE(SameRgb(s.cover->color(), s.theme->DefaultDark));
}

}  // namespace
