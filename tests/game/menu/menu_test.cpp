// SPDX-License-Identifier: MIT
// The main menu, the animated title and the tutorial on the headless backend.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/TutorialController.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/UI/Title/TitleBase.h"
#include "GameData/Scripts/UI/Title/TitleTile.h"
#include "GameData/Scripts/UI/TutorialElement.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/controls/ScreenScene.h"
#include "platform/Localization.h"

namespace screens_test {
namespace {

using Lumiq::MainMenuController;
using Lumiq::TitleBase;
using Lumiq::TitleTile;

// The overlay and its Base are dereferenced without a check, so both must exist. 1 means the cover
// is opaque, 0 that the screen shows through.
float AlphaOf(const Lumiq::Overlay* o) { return o->Base->color().a; }

// A title wired while inactive (as the scene builder does), then activated: the image and a
// tile of scale 1.2 with three pictures to choose from.
struct Title {
    TitleBase* base = nullptr;
    TitleTile* tile = nullptr;
    engine::Image* image = nullptr;
    engine::Image* icon = nullptr;
    // Shared with the tile's patterns, so a test can tell which picture is shown by comparing
    // pointers with the icon's sprite.
    std::vector<std::shared_ptr<const engine::Sprite>> pictures;
};

// Builds the objects from the outside in and switches the root on last. The root is inactive
// before the first component is added, so that main, icon, patterns and tile are all set by the
// time the title becomes active.
Title MakeTitle(GameObject* parent) {
    Title t;
    GameObject* root = MakeBox("Title", parent, {0, 500}, {700, 250});
    root->SetActive(false);
    t.image = root->AddComponent<engine::Image>();
    t.base = root->AddComponent<TitleBase>();
    t.base->main = t.image;
    GameObject* tileObject = MakeBox("Tile", root, {300, 0}, {150, 150});
    // Deliberately not 1: a tile that grew back to the default scale instead of its own would fail
    // the checks for 1.2.
    tileObject->transform()->SetLocalScale({1.2f, 1.2f, 1.0f});
    t.icon = tileObject->AddComponent<engine::Image>();
    t.tile = tileObject->AddComponent<TitleTile>();
    t.tile->icon = t.icon;
    for (const char* emoji : {"\xF0\x9F\x8D\x8E", "\xF0\x9F\x90\xB1", "\xF0\x9F\x8C\xB5"})
        t.pictures.push_back(engine::Sprite::FromEmoji(emoji));
    t.tile->patterns = t.pictures;
    t.base->tile = t.tile;
    root->SetActive(true);
    return t;
}

// Each test starts from a title that is built and has run one frame, but has not been shown. A
// test that uses AdvanceTo sets start itself, right after the call that begins the animation.
class TitleTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        title = MakeTitle(canvas);
        tw.Step();
    }
    // Takes a moment counted from start and advances by what is still missing. With start at 2.0
    // and the world at 2.25, AdvanceTo(0.52) advances 0.27. Any overshoot of one advance is
    // therefore made up by the next and does not add up. The moments within a test must ascend, or
    // the difference turns negative.
    void AdvanceTo(double sinceStart) { tw.Advance(start + sinceStart - tw.world().time()); }
    float TileScale() const { return title.tile->transform()->localScale().x; }
    float Tilt() const { return title.tile->transform()->localRotation(); }

    Title title;
    double start = 0.0;
};

TEST_F(TitleTest, CreatedHiddenThenTheImageFadesInAndTheTileStarts) {
    EXPECT_EQ(title.image->color().a, 0.0f);
    EXPECT_EQ(TileScale(), 0.0f);
    // The live scale is already 0 here, so the tile must have stored its own scale before
    // shrinking itself. That stored value is what it grows back to.
    EXPECT_EQ(title.tile->OriginScale, Vector3(1.2f, 1.2f, 1.0f));

    title.base->ShowMain();
    start = tw.world().time();
    // The fade lasts 0.5 s: 0.25 is its middle, and 0.52 below is just past its end, where the
    // tile starts as well.
    AdvanceTo(0.25);
    EXPECT_GT(title.image->color().a, 0.0f);
    EXPECT_LT(title.image->color().a, 1.0f);
    EXPECT_EQ(Tilt(), 0.0f) << "the tile waits for the fade";
    AdvanceTo(0.52);
    EXPECT_FLOAT_EQ(title.image->color().a, 1.0f);
    EXPECT_EQ(Tilt(), -30.0f) << "the first appearance leans right";
}

// One cycle is 0.3 s of waiting, 0.3 s of growing, 1 s of holding and 0.2 s of shrinking, 1.8 s in
// all. The samples sit about 0.02 s to either side of these boundaries, so that the length of a
// frame does not decide the result.
TEST_F(TitleTest, TheTileCyclesEvery1_8SecondsTiltingEachTimeTheOtherWay) {
    title.tile->Show();
    start = tw.world().time();
    EXPECT_EQ(Tilt(), -30.0f);
    AdvanceTo(0.28);
    EXPECT_EQ(TileScale(), 0.0f) << "0.3 s wait";
    AdvanceTo(0.45);
    EXPECT_GT(TileScale(), 0.0f);
    AdvanceTo(0.62);
    EXPECT_FLOAT_EQ(TileScale(), 1.2f) << "popped in to its own scale after 0.6 s";
    AdvanceTo(1.58);
    EXPECT_FLOAT_EQ(TileScale(), 1.2f) << "held 1 s";
    AdvanceTo(1.7);
    // Halfway through the shrink it is enough that the scale has left 1.2; the exact value depends
    // on the easing.
    EXPECT_NE(TileScale(), 1.2f);
    EXPECT_EQ(Tilt(), -30.0f);
    AdvanceTo(1.82);
    // The tilt turns at the start of a cycle, while the scale is still 0, so the tile is never
    // seen flipping over.
    EXPECT_EQ(Tilt(), 30.0f) << "the second appearance, after 1.8 s, leans left";
    EXPECT_EQ(TileScale(), 0.0f);
    // Third and fourth appearances: 2 x 1.8 + 0.02 = 3.62 and 3 x 1.8 + 0.02 = 5.42. The sign
    // alternates with each one.
    AdvanceTo(3.62);
    EXPECT_EQ(Tilt(), -30.0f);
    AdvanceTo(5.42);
    EXPECT_EQ(Tilt(), 30.0f);

    // Any of the three pictures will do, so the test does not depend on which one the tile picks.
    const auto shown = title.icon->sprite();
    EXPECT_TRUE(shown == title.pictures[0] || shown == title.pictures[1] || shown == title.pictures[2]);
}

// A menu nobody touches comes to rest: the fourth appearance stays, and nothing moves until the
// title is shown again.
TEST_F(TitleTest, TheTileRestsAfterFourAppearancesUntilShownAgain) {
    title.tile->Show();
    // Three whole cycles, then the 0.6 s in which the fourth appearance waits and grows, with 0.05
    // s to spare: 6.05 s.
    tw.Advance(3 * 1.8 + 0.65);
    EXPECT_TRUE(title.tile->AtRest());
    EXPECT_FLOAT_EQ(TileScale(), 1.2f);
    const float tilt = Tilt();
    // Longer than five cycles, so a tile that had not come to rest would have shrunk or tilted in
    // the meantime.
    tw.Advance(10.0);
    EXPECT_FLOAT_EQ(TileScale(), 1.2f) << "still shown";
    EXPECT_EQ(Tilt(), tilt);
    EXPECT_FALSE(engine::tween::IsTweening(title.tile->transform())) << "nothing left to animate";

    title.base->ShowMain();
    // Without a new wait and growth at the beginning, the resting tile goes straight into its hold
    // once the title has faded in. The sum of 1.75 s ends 0.05 s after the shrink, inside the 0.3
    // s wait of the next appearance.
    tw.Advance(0.5 + 1.0 + 0.25);  // the fade, the hold, the shrink
    EXPECT_EQ(TileScale(), 0.0f) << "the cycle goes on from the shown tile";
    EXPECT_FALSE(title.tile->AtRest());
    tw.Advance(0.6);
    EXPECT_EQ(Tilt(), -tilt) << "the next appearance leans the other way";
}

TEST_F(TitleTest, HideMainIsInstantAndTheTileGoesOnCycling) {
    title.base->ShowMain();
    // The fade takes 0.5 s, which leaves the tile 1.0 s into its cycle, in the middle of its hold,
    // when the title is hidden.
    tw.Advance(1.5);
    title.base->HideMain();
    EXPECT_EQ(title.image->color().a, 0.0f);
    const float tilt = Tilt();
    // Exactly one cycle, so the tile is at the same point of the next appearance and the tilt has
    // changed sign once. Two cycles would bring the old sign back and prove nothing.
    tw.Advance(1.8);
    EXPECT_EQ(Tilt(), -tilt) << "the tile keeps cycling behind the transparent title";

    title.base->ShowMain();
    tw.Advance(0.25);
    EXPECT_GT(title.image->color().a, 0.0f);
    EXPECT_LT(title.image->color().a, 1.0f) << "fades in again over 0.5 s";
}

TEST_F(TitleTest, TitleWithoutPartsDoesNothing) {
    // Without its image the title does not start the tile either: after 1 s, twice the length of
    // the fade, the tilt is still 0.
    title.base->main.Reset();
    title.base->ShowMain();
    title.base->HideMain();
    tw.Advance(1.0);
    EXPECT_EQ(Tilt(), 0.0f);
    // With no pictures to choose from the icon stays empty, yet the tile runs its animation and
    // reaches its full scale after 0.6 s.
    title.tile->patterns.clear();
    title.tile->Show();
    EXPECT_EQ(title.icon->sprite(), nullptr);
    tw.Advance(0.7);
    EXPECT_FLOAT_EQ(TileScale(), 1.2f);
}

// ---- the main menu ------------------------------------------------------------------------------

class MainMenuTest : public ScreenScene {
protected:
    void SetUp() override {
        ScreenScene::SetUp();
        messages = MakeMessageHost();
        optionsPopup = MakeCanvas("Options", 50)->AddComponent<Lumiq::OptionController>();
        levels = GameObject::Create("Levels")->AddComponent<Lumiq::LevelManager>();
        // Levels 1 to 5, named level_001 to level_005. Five is the end of the list, which the test
        // of returning after a clear relies on.
        for (int i = 1; i <= 5; ++i) levels->LevelList.push_back({0, i, "level_00" + std::to_string(i)});
        // Loading the scene just sets a flag, so a test sees that it was asked for without
        // building the play scene.
        tw.world().RegisterScene("PlayScene", [this] { playLoaded = true; });
    }

    // The menu scene as it arrives: the controller with its title and three buttons.
    void BuildMenu() {
        GameObject* root = MakeFill("Menu", canvas);
        root->SetActive(false);
        menu = root->AddComponent<MainMenuController>();
        title = MakeTitle(root);
        menu->title = title.base;
        // The actions capture the fixture and read menu when the button is pressed, so the fixture
        // must outlive the buttons.
        startButton = MakeButton("Start", root, {0, -200}, [this] { menu->DoStart(); });
        optionButton = MakeButton("Option", root, {-300, -500}, [this] { menu->DoOption(); });
        moreButton = MakeButton("More", root, {300, -500}, [this] { menu->DoMore(); });
        root->SetActive(true);
    }
    GameObject* MakeButton(const std::string& name, GameObject* parent, Vector2 at, std::function<void()> action) {
        GameObject* g = MakeBox(name, parent, at, {300, 120});
        g->AddComponent<engine::Image>();
        g->AddComponent<Lumiq::ButtonBase>()->onClick().Add(std::move(action));
        return g;
    }

    MessageHost messages;
    Lumiq::OptionController* optionsPopup = nullptr;
    Lumiq::LevelManager* levels = nullptr;
    MainMenuController* menu = nullptr;
    Title title;
    GameObject* startButton = nullptr;
    GameObject* optionButton = nullptr;
    GameObject* moreButton = nullptr;
    bool playLoaded = false;
};

TEST_F(MainMenuTest, ArrivalCoversSelectsTheLevelUncoversThenShowsTheTitle) {
    BuildMenu();
    // No frame has run yet: the cover is set during activation itself, so the uncovered menu is
    // not seen for a frame.
    EXPECT_FLOAT_EQ(AlphaOf(cover), 1.0f) << "covered at once when created";
    tw.Step();
    EXPECT_EQ(levels->SelectedLevel, 1) << "nothing cleared yet";
    tw.Advance(0.25);
    EXPECT_GT(AlphaOf(cover), 0.0f);
    EXPECT_EQ(title.image->color().a, 0.0f);
    // 0.55 s after the first frame the uncovering is over and the title's own fade has begun. At
    // 0.25 s the title was still at 0, so the two run one after the other and not together.
    tw.Advance(0.3);
    EXPECT_FLOAT_EQ(AlphaOf(cover), 0.0f);
    EXPECT_GT(title.image->color().a, 0.0f) << "the title follows the uncovering";
}

TEST_F(MainMenuTest, ReturningAfterAClearSelectsTheNextLevelWithinTheList) {
    struct Case {
        // The level after the saved one is selected, up to the last in the list: 2 gives 3, 4
        // gives 5, and 5 stays 5 because there is no level 6.
        int saved, selected;
    } cases[] = {{2, 3}, {4, 5}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE("saved " + std::to_string(c.saved));
        levels->SetSavedLevel(c.saved);
        GameObject* root = GameObject::Create("Menu");
        // A controller without a title or buttons is enough here. Each case gets a new one, since
        // the selection is made as the menu arrives, and the old one is destroyed before the next.
        root->AddComponent<MainMenuController>();
        tw.Step();
        EXPECT_EQ(levels->SelectedLevel, c.selected);
        engine::Destroy(root);
    }
}

TEST_F(MainMenuTest, StartCoversTheScreenBlocksTouchesAndLoadsThePlayScene) {
    BuildMenu();
    // Lets the uncovering finish first; until then the cover could take the tap meant for the
    // button.
    tw.Advance(1.0);
    Tap(startButton);
    Tap(optionButton);
    EXPECT_FALSE(optionsPopup->IsOpen()) << "the cover takes every touch from the start of its fade";
    EXPECT_FALSE(playLoaded);
    // The scene is not loaded by the tap itself but within the next 0.4 s, once the cover has had
    // time to close.
    EXPECT_TRUE(tw.RunUntil([this] { return playLoaded; }, 0.4));
}

TEST_F(MainMenuTest, OptionButtonOpensTheOptionsPopup) {
    BuildMenu();
    tw.Advance(1.0);
    Tap(optionButton);
    EXPECT_TRUE(optionsPopup->IsOpen());
}

TEST_F(MainMenuTest, MoreGamesAsksFirstAndOpensTheStorePageOnYes) {
    BuildMenu();
    tw.Advance(1.0);
    Tap(moreButton);
    ASSERT_TRUE(messages.host->IsOpen());
    EXPECT_EQ(messages.host->CurrentMessage()->comment->text(), platform::Localization::Get("Comment_ShowMore"));
    tw.Advance(0.5);
    // The second button refuses: no address is opened. The first one, further down, agrees.
    Tap(DialogButton(2));
    EXPECT_TRUE(tw.backend().headlessSystem().OpenedURLs().empty());

    tw.Advance(0.5);
    Tap(moreButton);
    tw.Advance(0.5);
    Tap(DialogButton(1));
    // The whole list is compared, so it also shows that the refused round added nothing and that
    // the accepted one opened the page once.
    EXPECT_EQ(tw.backend().headlessSystem().OpenedURLs(), std::vector<std::string>{Lumiq::GameManager::StoreURL()});
    EXPECT_FALSE(messages.host->IsOpen());
}

// ---- the tutorial -------------------------------------------------------------------------------

class TutorialTest : public ScreenScene {
protected:
    // Pages and buttons are in place before Init. The fixture does not fill Elements itself; the
    // controller finds the three pages on its own.
    void SetUp() override {
        ScreenScene::SetUp();
        GameObject* root = MakeFill("Tutorial", canvas);
        tutorial = root->AddComponent<Lumiq::TutorialController>();
        for (int i = 0; i < 3; ++i) {
            GameObject* page = MakeBox("Page" + std::to_string(i), root, {0, 300}, {900, 300});
            texts.push_back(page->AddComponent<engine::Text>());
            texts.back()->SetText("page " + std::to_string(i));
            page->AddComponent<Lumiq::TutorialElement>();
        }
        prev = MakeButton("Prev", root, {-300, 0});
        next = MakeButton("Next", root, {300, 0});
        tutorial->PrevButton = prev;
        tutorial->NextButton = next;
        tutorial->Init();
        tw.Step();
    }
    // The button gets no action here: turning the pages depends entirely on the listeners the
    // controller adds.
    engine::Button* MakeButton(const std::string& name, GameObject* parent, Vector2 at) {
        GameObject* g = MakeBox(name, parent, at, {200, 120});
        g->AddComponent<engine::Image>();
        return g->AddComponent<engine::Button>();
    }
    // One alpha per page, in page order, so a single comparison shows that the right page is
    // visible and the others are not.
    std::vector<float> Alphas() const {
        std::vector<float> out;
        for (const engine::Text* t : texts) out.push_back(t->color().a);
        return out;
    }

    Lumiq::TutorialController* tutorial = nullptr;
    std::vector<engine::Text*> texts;
    engine::Button* prev = nullptr;
    engine::Button* next = nullptr;
};

TEST_F(TutorialTest, HiddenAfterInitThenPagesFollowTheButtons) {
    EXPECT_EQ(tutorial->Elements.size(), 3u);
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 0}));
    EXPECT_FALSE(prev->gameObject()->activeSelf());
    EXPECT_FALSE(next->gameObject()->activeSelf());

    tutorial->ShowTutorial();
    EXPECT_TRUE(prev->gameObject()->activeSelf());
    EXPECT_TRUE(next->gameObject()->activeSelf());
    EXPECT_FALSE(prev->interactable());
    EXPECT_TRUE(next->interactable());
    tw.Advance(0.15);
    EXPECT_GT(texts[0]->color().a, 0.0f);
    EXPECT_LT(texts[0]->color().a, 1.0f) << "fades in over 0.3 s";
    tw.Advance(0.2);
    EXPECT_EQ(Alphas(), (std::vector<float>{1, 0, 0}));

    // The tap lands on a button that is shown but not interactable, so the page stays 0.
    Tap(prev->gameObject());
    EXPECT_EQ(tutorial->CurrentPage, 0) << "no previous page from the first";
    Tap(next->gameObject());
    EXPECT_EQ(tutorial->CurrentPage, 1);
    EXPECT_TRUE(prev->interactable());
    EXPECT_TRUE(next->interactable());
    // 0.35 s covers the 0.3 s fade, after which the old page is fully out and the new one fully
    // in.
    tw.Advance(0.35);
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 1, 0}));

    Tap(next->gameObject());
    tw.Advance(0.35);
    EXPECT_EQ(tutorial->CurrentPage, 2);
    EXPECT_TRUE(prev->interactable());
    EXPECT_FALSE(next->interactable());
    // Called directly because the button is disabled on the last page; this way the method's own
    // limit is tested.
    tutorial->Next();
    EXPECT_EQ(tutorial->CurrentPage, 2) << "next on the last page changes nothing";
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 1}));

    Tap(prev->gameObject());
    tw.Advance(0.35);
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 1, 0}));

    // No time passes before the check, so the argument true must skip the fade. The tutorial is on
    // page 1 at this point, which makes the return to page 0 below a real change.
    tutorial->HideTutorial(true);
    EXPECT_EQ(Alphas(), (std::vector<float>{0, 0, 0})) << "hidden at once";
    EXPECT_FALSE(next->gameObject()->activeSelf());
    tutorial->ShowTutorial();
    EXPECT_EQ(tutorial->CurrentPage, 0) << "shown again from the first page";
}

TEST_F(TutorialTest, InitAgainKeepsOneListenerPerButton) {
    // SetUp has already called Init once. If the listeners had doubled, one tap would turn two
    // pages and end on page 2.
    tutorial->Init();
    tutorial->ShowTutorial();
    Tap(next->gameObject());
    EXPECT_EQ(tutorial->CurrentPage, 1);
    // Back on page 0 the buttons must follow as well, so Prev is disabled again.
    tutorial->Reset();
    EXPECT_EQ(tutorial->CurrentPage, 0);
    EXPECT_FALSE(prev->interactable());
}

}  // namespace
}  // namespace screens_test
