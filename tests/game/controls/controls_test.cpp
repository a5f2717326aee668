// SPDX-License-Identifier: MIT
// The game's UI controls on the headless backend: the button sound and click, the pressed look
// of an image button, and the toggles' theme colours and knob.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "GameData/Scripts/UI/Buttons/ImageButton.h"
#include "GameData/Scripts/UI/ToggleButton/ToggleButton.h"
#include "GameData/Scripts/UI/ToggleButton/ToggleSwitch.h"
#include "ScreenScene.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace screens_test {
namespace {

using Lumiq::ButtonBase;
using Lumiq::ImageButton;
using Lumiq::ToggleButton;
using Lumiq::ToggleSwitch;

// The button tests compare sprites by pointer, so pictures loaded from the same file count as
// different only while FromFile returns a new object for each call. If it handed out one shared
// sprite, dark and darkPush would be equal and a wrong choice of sprite would pass unnoticed.
std::shared_ptr<const engine::Sprite> Picture(const std::string& name) {
    // Real art files, so that drawing them is quiet; each call is a picture of its own.
    (void)name;
    return engine::Sprite::FromFile(engine::World::Current().config().assetRoot + "/Art/panel.svg");
}

// For colours at the end of a fade, where interpolation may leave a rounding error. The tolerance
// of 0.0001 is far below one step of an 8-bit channel (1/255, about 0.004), so a visibly wrong
// colour still fails.
void ExpectColorNear(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

class ControlsTest : public ScreenScene {};

// Both listeners must run once per click, in the order they were added. The sound belongs to the
// press and the click to the release, so the two are checked separately.
TEST_F(ControlsTest, ButtonSoundsOnPressAndClicksOnReleaseOverIt) {
    GameObject* g = MakeBox("Button", canvas, {0, 0}, {300, 150});
    g->AddComponent<engine::Image>();
    auto* button = g->AddComponent<ButtonBase>();
    std::vector<std::string> calls;
    button->onClick().Add([&] { calls.push_back("first"); });
    button->onClick().Add([&] { calls.push_back("second"); });
    tw.Step();
    ForgetSenses();

    Press(Centre(g));
    EXPECT_EQ(Heard(), std::vector<std::string>{"button"}) << "the sound comes with the press";
    EXPECT_TRUE(calls.empty());
    Release(Centre(g));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    // Released elsewhere: no click. With sound off the press is silent, the click still works.
    Press(Centre(g));
    Release({40, 40});
    EXPECT_EQ(calls.size(), 2u);
    options->SetIsSoundOn(false);
    // Clears the sounds of the two earlier presses; otherwise the check for silence below would
    // find them.
    ForgetSenses();
    Tap(g);
    EXPECT_TRUE(Heard().empty());
    // Two calls from the first click and two from this tap; the release elsewhere added none.
    EXPECT_EQ(calls.size(), 4u);
}

class ImageButtonTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        // Wired while inactive, as the scene builder does, then activated.
        root = MakeBox("ImageButton", canvas, {0, 0}, {200, 200});
        // Nothing in this fixture assigns originPos, yet the first test expects it to equal the
        // icon's (10, 20). The button takes it from the icon itself, so the icon has to be wired
        // before activation.
        root->SetActive(false);
        image = root->AddComponent<engine::Image>();
        button = root->AddComponent<ImageButton>();
        GameObject* iconObject = MakeBox("Icon", root, {10, 20}, {80, 80});
        button->icon = iconObject->GetComponent<engine::RectTransform>();
        button->image = image;
        button->darkSpr = dark;
        button->darkPushSpr = darkPush;
        button->lightSpr = light;
        button->lightPushSpr = lightPush;
        image->SetSprite(light);
        root->SetActive(true);
        button->onClick().Add([this] { ++clicks; });
        tw.Step();
    }
    Vector2 IconPos() const { return button->icon->anchoredPosition(); }

    // These initializers run after the ScreenScene base is constructed but before SetUp, so
    // Picture relies on the base's constructor having made World::Current() usable.
    std::shared_ptr<const engine::Sprite> dark = Picture("dark"), darkPush = Picture("dark_push");
    std::shared_ptr<const engine::Sprite> light = Picture("light"), lightPush = Picture("light_push");
    GameObject* root = nullptr;
    engine::Image* image = nullptr;
    ImageButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ImageButtonTest, PressShowsThemePushSpriteAndNudgesIconUntilRelease) {
    options->SetIsDarkModeOn(true);
    EXPECT_EQ(button->originPos, Vector2(10, 20));

    Press(Centre(root));
    EXPECT_EQ(image->sprite(), darkPush);
    // The y axis points up, so 5 down is a subtraction: (10 + 5, 20 - 5) = (15, 15).
    EXPECT_EQ(IconPos(), Vector2(15, 15)) << "5 right and 5 down";
    Release(Centre(root));
    EXPECT_EQ(image->sprite(), dark);
    EXPECT_EQ(IconPos(), Vector2(10, 20));
    EXPECT_EQ(clicks, 1);

    // Released outside the button: the same restore, no click.
    Press(Centre(root));
    Release({30, 30});
    EXPECT_EQ(image->sprite(), dark);
    EXPECT_EQ(IconPos(), Vector2(10, 20));
    EXPECT_EQ(clicks, 1);

    // The theme is read at the moment of the press.
    options->SetIsDarkModeOn(false);
    Press(Centre(root));
    EXPECT_EQ(image->sprite(), lightPush);
    Release(Centre(root));
    EXPECT_EQ(image->sprite(), light);
}

// Calls the handlers directly to get two downs in a row with no up between them. Each down shifts
// the icon from where it is now, (10, 20) to (15, 15) to (20, 10), while the up returns it to the
// stored origin. Undoing a single nudge instead would leave it at (15, 15).
TEST_F(ImageButtonTest, TwoDownsMoveTheIconTwiceAndOneReleasePutsItBack) {
    const engine::PointerEventData event;
    button->OnPointerDown(event);
    button->OnPointerDown(event);
    EXPECT_EQ(IconPos(), Vector2(20, 10));
    button->OnPointerUp(event);
    EXPECT_EQ(IconPos(), Vector2(10, 20));
}

// Only the button's references are cleared; the components stay on their objects. The fixture's
// own image pointer therefore still works and shows that the sprite was not touched, while the
// click goes through as usual.
TEST_F(ImageButtonTest, MissingImageAndIconAreSkipped) {
    button->image.Reset();
    button->icon.Reset();
    Tap(root);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->sprite(), light);
}

// A toggle of the options popup: a 160 x 80 track with an 80 x 80 knob designed at x = 0.
class ToggleTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        GameObject* track = MakeBox("Toggle", canvas, {0, 0}, {160, 80});
        track->AddComponent<engine::Image>();
        toggle = track->AddComponent<ToggleButton>();
        GameObject* knobObject = MakeBox("Knob", track, {0, 0}, {80, 80});
        knobObject->AddComponent<engine::Image>();
        knob = knobObject->AddComponent<ToggleSwitch>();
        toggle->token = knob;
        tw.Step();
    }
    // The fixture never sets img or rect; the components fill them in themselves. These helpers
    // are therefore only for a toggle that has an Image and a knob.
    Color TrackColor() const { return toggle->img->color(); }
    Color KnobColor() const { return knob->img->color(); }
    float KnobX() const { return knob->rect->anchoredPosition().x; }

    ToggleButton* toggle = nullptr;
    ToggleSwitch* knob = nullptr;
};

TEST_F(ToggleTest, InitShowsTheStoredStateInThemeColoursWithoutAnimation) {
    const Color light = theme->DefaultLight, dark = theme->DefaultDark;
    // The track is dark when the theme and the state differ, and light when they agree; the knob
    // takes the other colour. Light theme and on gives a dark track, dark theme and on a light
    // one. The knob's x is half its width of 80, so 40 to the right for on and 40 to the left for
    // off.
    struct Case {
        bool darkTheme, on;
        Color track, knob;
        float knobX;
    } cases[] = {
        {false, true, dark, light, 40},
        {false, false, light, dark, -40},
        {true, true, light, dark, 40},
        {true, false, dark, light, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.darkTheme ? "dark" : "light") + (c.on ? " on" : " off"));
        options->SetIsDarkModeOn(c.darkTheme);
        // Longer than the 0.3 s fade that a theme change starts, so a tween found after Init can
        // only come from Init itself.
        tw.Advance(0.5);
        toggle->Init(c.on);
        EXPECT_EQ(toggle->IsOn(), c.on);
        EXPECT_EQ(TrackColor(), c.track);
        EXPECT_EQ(KnobColor(), c.knob);
        EXPECT_FLOAT_EQ(KnobX(), c.knobX) << "half the knob's width beside its designed centre";
        EXPECT_FALSE(engine::tween::IsTweening(toggle->img.Get()));
        EXPECT_FALSE(engine::tween::IsTweening(knob->img.Get()));
        EXPECT_FALSE(engine::tween::IsTweening(knob->rect.Get()));
    }
}

TEST_F(ToggleTest, SwitchingOffSlidesTheKnobWithOvershootAndFadesBothColours) {
    toggle->Init(true);
    const double start = tw.world().time();
    // The state changes at once and only the looks lag behind, so IsOn is already false before a
    // frame has passed.
    toggle->UpdateState(false, false);
    EXPECT_FALSE(toggle->IsOn());
    float lowest = KnobX();
    tw.Advance(0.15);
    EXPECT_LT(KnobX(), 40.0f);
    // Halfway through the 0.3 s the knob may already be past its stop: with the common OutBack
    // constant 1.70158 the curve is at about 1.09, which puts x near 40 - 80 * 1.09 = -47. Hence
    // the check is for "not at -40" and not for "still right of it".
    EXPECT_NE(KnobX(), -40.0f) << "still under way";
    const Color midTrack = TrackColor();
    EXPECT_NE(midTrack, theme->DefaultDark);
    EXPECT_NE(midTrack, theme->DefaultLight);
    // Goes frame by frame to catch the lowest point of the swing; one long Advance would show only
    // the final -40.
    while (engine::tween::IsTweening(knob->rect.Get())) {
        tw.Step();
        lowest = std::min(lowest, KnobX());
    }
    EXPECT_LT(lowest, -40.5f) << "OutBack swings past the stop";
    EXPECT_FLOAT_EQ(KnobX(), -40.0f);
    ExpectColorNear(TrackColor(), theme->DefaultLight, "track");
    ExpectColorNear(KnobColor(), theme->DefaultDark, "knob");
    // The end is noticed only on a frame boundary, so the measured time may be off by up to one
    // and a half frames, 0.025 s at 60 frames per second.
    EXPECT_NEAR(tw.world().time() - start, 0.3, 1.5 / 60);

    // Toggle flips and reports the new state, animated again.
    EXPECT_TRUE(toggle->Toggle());
    EXPECT_TRUE(engine::tween::IsTweening(knob->rect.Get()));
}

TEST_F(ToggleTest, ThemeChangeFadesTheColoursOfEnabledTogglesOnly) {
    toggle->Init(true);
    GameObject* otherTrack = MakeBox("Other", canvas, {0, 300}, {160, 80});
    otherTrack->AddComponent<engine::Image>();
    auto* other = otherTrack->AddComponent<ToggleButton>();
    other->Init(false);
    // Disabled after Init, so it already has its light-theme colour for off, a light track.
    // Following the change to the dark theme would turn that track dark, which is how the last
    // check tells a toggle that ignored the change from one that followed it.
    other->SetEnabled(false);

    options->SetIsDarkModeOn(true);
    tw.Advance(0.15);
    EXPECT_NE(TrackColor(), theme->DefaultDark);
    EXPECT_NE(TrackColor(), theme->DefaultLight) << "a fade, not a jump";
    // 0.15 + 0.2 = 0.35 s in total, just past the 0.3 s fade.
    tw.Advance(0.2);
    ExpectColorNear(TrackColor(), theme->DefaultLight, "dark theme, on: light track");
    ExpectColorNear(KnobColor(), theme->DefaultDark, "dark theme, on: dark knob");
    EXPECT_FLOAT_EQ(KnobX(), 40.0f) << "the knob stays where it is";
    EXPECT_EQ(other->img->color(), theme->DefaultLight) << "a disabled toggle keeps its colour";
}

// Covers two gaps: the fixture's toggle loses its knob but keeps its image, and the bare one has
// neither. In both, Toggle must return the new state, so true becomes false and false becomes
// true.
TEST_F(ToggleTest, ToggleWithoutKnobOrImageStillKeepsItsState) {
    toggle->token.Reset();
    GameObject* bare = MakeBox("Bare", canvas, {0, -300}, {160, 80});
    auto* plain = bare->AddComponent<ToggleButton>();
    plain->Init(true);
    EXPECT_TRUE(plain->IsOn());
    EXPECT_FALSE(plain->Toggle());
    toggle->Init(false);
    EXPECT_TRUE(toggle->Toggle());
    // The knob still stands at its designed x = 0. Had the toggle reached it, Init or Toggle would
    // have moved it towards -40 or 40.
    EXPECT_FLOAT_EQ(knob->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x, 0.0f)
        << "a knob that is not wired is left alone";
}

}  // namespace
}  // namespace screens_test
