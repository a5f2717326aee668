// SPDX-License-Identifier: MIT
// The light and dark theme: the colour table as the themed components show it, fades on a
// change, sprites swapped at once, and which components follow a change.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "GameData/Scripts/Themes/CameraColor.h"
#include "GameData/Scripts/Themes/ImageClearColor.h"
#include "GameData/Scripts/Themes/ImageColor.h"
#include "GameData/Scripts/Themes/ImageSprite.h"
#include "GameData/Scripts/Themes/SpriteClearColor.h"
#include "GameData/Scripts/Themes/SpriteColor.h"
#include "GameData/Scripts/Themes/SpriteImage.h"
#include "GameData/Scripts/Themes/TextClearColor.h"
#include "GameData/Scripts/Themes/TextColor.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using engine::GameObject;
using Lumiq::ThemeManager;

// Runs the themed components against a real option switch and theme manager, and reads back the
// colours and sprites that end up on the engine's own graphics. The fixture builds both managers
// and a canvas, and two helpers put a component on a graphic that already has a colour. From there
// a test flips dark mode, lets simulated time pass and compares. The last test goes without the
// fixture, because it needs a world where no manager exists when the component is created.
bool SameColor(Color a, Color b) {
    // The tolerance absorbs float rounding in fades and alpha, yet is far below one step of an
    // 8-bit channel (1/255, about 0.004), so neighbouring colours still count as different.
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

class ThemeTest : public ::testing::Test {
protected:
    // The body can create objects because the member tw, and with it the world, is constructed
    // before it runs. GoogleTest makes a new fixture for each test, so a changed UpdateDelay or
    // dark mode does not reach the next one.
    ThemeTest() {
        auto* managers = GameObject::Create("Managers");
        options = managers->AddComponent<Lumiq::OptionManager>();
        theme = managers->AddComponent<ThemeManager>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>()->Stretch();
    }

    // A UI element with a graphic of type G (already coloured) and the themed component C.
    template <class G, class C>
    std::pair<G*, C*> Ui(bool reverse, Color initial = Color::White()) {
        // The graphic gets its colour before the themed component is added. The component applies
        // the theme as it is created and takes over the alpha it finds, so colouring the graphic
        // afterwards would overwrite the result under test.
        auto* go = GameObject::Create("element", canvas->transform());
        go->AddComponent<engine::RectTransform>();
        G* graphic = go->AddComponent<G>();
        graphic->SetColor(initial);
        return {graphic, go->AddComponent<C>(reverse)};
    }
    // The counterpart of Ui for sprites in the world: the same order of steps, but with no canvas
    // parent and no RectTransform.
    template <class C>
    std::pair<engine::SpriteRenderer*, C*> WorldSprite(bool reverse, Color initial = Color::White()) {
        auto* go = GameObject::Create("sprite");
        auto* renderer = go->AddComponent<engine::SpriteRenderer>();
        renderer->SetColor(initial);
        return {renderer, go->AddComponent<C>(reverse)};
    }

    engine::testing::TestWorld tw;
    Lumiq::OptionManager* options = nullptr;
    ThemeManager* theme = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(ThemeTest, ColourTableAsTheComponentsShowIt) {
    EXPECT_EQ(theme->DefaultLight, Color::Hex(0xF6EAD2));
    EXPECT_EQ(theme->ClearDrak, Color::Hex(0x3E4757));
    // One row of the table: background is what GetDefaultColor must return, contrast what
    // GetClearColor must return.
    struct Case {
        bool dark, reverse;
        Color background, contrast;
    };
    // Reverse flips the mode, so the dark pair applies when exactly one of the two flags is set.
    // With dark and reverse both true the flips cancel out and the row expects DefaultLight with
    // ClearDrak, the same as with both false.
    const Case cases[] = {
        {false, false, theme->DefaultLight, theme->ClearDrak},
        {false, true, theme->DefaultDark, theme->ClearLight},
        {true, false, theme->DefaultDark, theme->ClearLight},
        {true, true, theme->DefaultLight, theme->ClearDrak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dark " << c.dark << ", reverse " << c.reverse);
        // The mode is set before this round's components are made, and no time passes inside the
        // loop. What is read below is therefore the colour applied on creation, not the end of a
        // fade.
        options->SetIsDarkModeOn(c.dark);
        EXPECT_EQ(theme->GetDefaultColor(c.reverse), c.background);
        EXPECT_EQ(theme->GetClearColor(c.reverse), c.contrast);
        // Each component applies its colour when created, keeping its target's alpha.
        EXPECT_TRUE(SameColor((Ui<engine::Image, Lumiq::ImageColor>(c.reverse, {1, 1, 1, 0.5f}).first->color()),
                              c.background.WithAlpha(0.5f)));
        // Where no initial colour is given the graphic starts as opaque white, so the table's
        // colour is compared without adjusting its alpha.
        EXPECT_TRUE(SameColor((Ui<engine::Image, Lumiq::ImageClearColor>(c.reverse).first->color()), c.contrast));
        EXPECT_TRUE(SameColor((Ui<engine::Text, Lumiq::TextColor>(c.reverse).first->color()), c.background));
        EXPECT_TRUE(SameColor((Ui<engine::Text, Lumiq::TextClearColor>(c.reverse, {0, 0, 0, 0.25f}).first->color()),
                              c.contrast.WithAlpha(0.25f)));
        EXPECT_TRUE(SameColor(WorldSprite<Lumiq::SpriteColor>(c.reverse).first->color(), c.background));
        EXPECT_TRUE(SameColor(WorldSprite<Lumiq::SpriteClearColor>(c.reverse).first->color(), c.contrast));
        auto* cameraObject = GameObject::Create("camera");
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<Lumiq::CameraColor>(c.reverse);
        EXPECT_TRUE(SameColor(camera->backgroundColor(), c.background));
    }
}

TEST_F(ThemeTest, ChangeFadesColoursKeepsAlphaAndSwapsSpritesAtOnce) {
    // An alpha of 0.4 differs from the theme colours' own, so a fade that overwrote it would show
    // in each comparison below.
    auto [image, imageColor] = Ui<engine::Image, Lumiq::ImageColor>(false, {1, 1, 1, 0.4f});
    auto [text, textColor] = Ui<engine::Text, Lumiq::TextClearColor>(false);
    // The sprites have empty image sources; only which of the two pointers is set matters here.
    auto light = std::make_shared<engine::Sprite>(engine::ImageSource{}, "light");
    auto dark = std::make_shared<engine::Sprite>(engine::ImageSource{}, "dark");
    auto* pictureObject = GameObject::Create("picture", canvas->transform());
    pictureObject->AddComponent<engine::RectTransform>();
    auto* picture = pictureObject->AddComponent<engine::Image>();
    pictureObject->AddComponent<Lumiq::ImageSprite>(light, dark);
    auto* veil = GameObject::Create("veil")->AddComponent<engine::SpriteRenderer>();
    veil->gameObject()->AddComponent<Lumiq::SpriteImage>(light, dark, true);
    EXPECT_EQ(picture->sprite(), light);
    EXPECT_EQ(veil->sprite(), dark) << "reversed";
    tw.Step();

    options->SetIsDarkModeOn(true);
    EXPECT_EQ(picture->sprite(), dark) << "sprites swap in the same frame";
    EXPECT_EQ(veil->sprite(), light);
    // No time has passed since the switch, so the fade still stands at its starting colour.
    EXPECT_TRUE(SameColor(image->color(), theme->DefaultLight.WithAlpha(0.4f))) << "colours fade, from here";
    tw.Advance(0.25);
    // Halfway through, the test asks only that the colour has left one end and not reached the
    // other, which leaves the easing curve free to change. Alpha must hold during the fade too,
    // not just at its ends.
    const Color half = image->color();
    EXPECT_FALSE(SameColor(half, theme->DefaultLight.WithAlpha(0.4f)));
    EXPECT_FALSE(SameColor(half, theme->DefaultDark.WithAlpha(0.4f)));
    EXPECT_NEAR(half.a, 0.4f, 1e-4f);
    // Together with the 0.25 s above this makes 0.52 s, just past the end of the fade.
    tw.Advance(0.27);
    EXPECT_TRUE(SameColor(image->color(), theme->DefaultDark.WithAlpha(0.4f))) << "over UpdateDelay (0.5 s)";
    EXPECT_TRUE(SameColor(text->color(), theme->ClearLight));

    // Back again before a fade has ended: the newer fade wins.
    theme->UpdateDelay = 1.0f;
    // The fade to light is 0.3 s into its 1 s when the fade to dark begins. After another 1.1 s
    // both would have run out, so a dark result means the older one did not have the last word.
    options->SetIsDarkModeOn(false);
    tw.Advance(0.3);
    options->SetIsDarkModeOn(true);
    tw.Advance(1.1);
    EXPECT_TRUE(SameColor(image->color(), theme->DefaultDark.WithAlpha(0.4f)));

    // A screen made after the change shows the new colours at once.
    EXPECT_TRUE(SameColor((Ui<engine::Image, Lumiq::ImageColor>(false).first->color()), theme->DefaultDark));
}

TEST_F(ThemeTest, OnlyEnabledComponentsFollowAndTheCameraCatchesUp) {
    auto [image, imageColor] = Ui<engine::Image, Lumiq::ImageColor>(false);
    auto* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    auto* cameraColor = cameraObject->AddComponent<Lumiq::CameraColor>();
    // Both components are switched off before the mode changes, so neither may react to it; the
    // 0.6 s wait is longer than a fade and would reveal one that had started.
    imageColor->SetEnabled(false);
    cameraColor->SetEnabled(false);
    options->SetIsDarkModeOn(true);
    tw.Advance(0.6);
    EXPECT_TRUE(SameColor(image->color(), theme->DefaultLight)) << "disabled during the change";
    EXPECT_TRUE(SameColor(camera->backgroundColor(), theme->DefaultLight));

    imageColor->SetEnabled(true);
    cameraColor->SetEnabled(true);
    // The same wait after enabling tells the two apart: the image colour stays on the old theme,
    // while the camera has reached the new one by the end.
    tw.Advance(0.6);
    EXPECT_TRUE(SameColor(image->color(), theme->DefaultLight)) << "waits for the next change";
    EXPECT_TRUE(SameColor(camera->backgroundColor(), theme->DefaultDark)) << "the camera catches up when enabled";

    // Destroyed components leave the event; no listener is left behind.
    engine::Destroy(image->gameObject());
    // Both components are enabled again at this point, so the event has listeners to lose. The
    // frame that follows lets the destruction take effect before the event is checked.
    engine::Destroy(cameraObject);
    tw.Step();
    EXPECT_TRUE(theme->OnUpdateTheme.Empty());
}

TEST(ThemeWithoutManagerTest, ComponentsKeepTheirLookAndDoNotListen) {
    engine::testing::TestWorld tw;
    auto* go = GameObject::Create("sprite");
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    // A colour that is in neither theme, so any themed write to the renderer would be noticed.
    renderer->SetColor({0.1f, 0.2f, 0.3f, 1});
    go->AddComponent<Lumiq::SpriteColor>();
    tw.Step();
    EXPECT_EQ(renderer->color(), Color(0.1f, 0.2f, 0.3f, 1));
    // A manager that turns up later is not listened to by components enabled before it.
    auto* managers = GameObject::Create("Managers");
    // Dark mode is already on when the theme manager is added, so UpdateTheme is called directly
    // to announce the theme. The wait after it would expose a fade on the sprite.
    managers->AddComponent<Lumiq::OptionManager>()->SetIsDarkModeOn(true);
    auto* theme = managers->AddComponent<ThemeManager>();
    theme->UpdateTheme();
    tw.Advance(0.6);
    EXPECT_EQ(renderer->color(), Color(0.1f, 0.2f, 0.3f, 1));
}

}  // namespace
