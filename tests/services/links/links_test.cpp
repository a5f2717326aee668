// SPDX-License-Identifier: MIT
// Links, sharing and feedback on the headless backend: the maker's URL escaping and MD5, the
// feedback mail on a phone and the contact page elsewhere, the share text with its markers, the
// share sheet's clipboard, toast and logged result, and the banner moves around the options popup.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Managers/GameManager.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/UI/Banner/AppBannerData.h"
#include "Nobrin/Common/Common.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "platform/share/ShareSheet.h"
#include "platform/share/ShareToast.h"
#include "support/TestWorld.h"

namespace {

using Lumiq::GameManager;
using Lumiq::OptionController;
using Nobrin::Common;
using platform::share::ShareToast;

// Checks what the options popup hands to the system: URLs opened, clipboard text and log lines.
// The first two tests call the string helpers of Common directly, with no world. The LinksTest
// fixture builds a world with a GameManager and an OptionController; its tests call the
// controller's actions and then read the results from the headless system or the log capture.
// SharePhraseTest builds a fresh world per phrase instead. World time moves through Step and
// Advance, so a test can look both before and after a delayed answer.
TEST(EscapeURL, SpacesBecomePercentTwentyAndEverythingElseIsEncoded) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"Lumiq-1.0_beta~", "Lumiq-1.0_beta~"},
        {"[Lumiq - Tile Matching Puzzle(1.2 beta)] Feedback",
         "%5BLumiq%20-%20Tile%20Matching%20Puzzle%281.2%20beta%29%5D%20Feedback"},
        {"a+b c", "a%2Bb%20c"},  // a plus of the text is not taken for a space
        {"\n\nPixel 7(Android 14)", "%0A%0APixel%207%28Android%2014%29"},
        {"q=1&r=/?#%", "q%3D1%26r%3D%2F%3F%23%25"},
        {"caf\xC3\xA9", "caf%C3%A9"},  // UTF-8 bytes
    };
    for (const Case& c : cases) EXPECT_EQ(Common::EscapeURL(c.text), c.escaped) << c.text;
}

TEST(CreateMD5, UpperCaseDigestOfTheAsciiBytes) {
    struct Case {
        const char* input;
        const char* digest;
    };
    // The last input has 80 bytes; with the one padding marker byte and the 8 length bytes that
    // makes 89, so the padded message fills two 64-byte blocks.
    const Case cases[] = {
        {"", ""},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
        // Two blocks of padding: 56 bytes and more.
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases) EXPECT_EQ(Common::CreateMD5(c.input), c.digest) << c.input;
    EXPECT_EQ(Common::CreateMD5("caf\xC3\xA9"), Common::CreateMD5("caf?")) << "one '?' per character outside ASCII";
}

// The constructor body runs after tw is built, so the objects it creates have a world to live in.
// The options_ pointer is for use while tw is alive.
class LinksTest : public ::testing::Test {
protected:
    LinksTest() {
        engine::GameObject::Create("StartUp")->AddComponent<GameManager>();
        options_ = engine::GameObject::Create("Options")->AddComponent<OptionController>();
    }

    engine::HeadlessSystem& system() { return tw.backend().headlessSystem(); }
    const std::vector<std::string>& opened() { return system().OpenedURLs(); }

    // Declared before tw, so the capture is in place while the world is built and until after it
    // is destroyed.
    engine::LogCapture log;
    engine::testing::TestWorld tw;
    OptionController* options_ = nullptr;
};

TEST_F(LinksTest, FeedbackOpensTheContactPageOffThePhones) {
    system().SetPlatformName("Linux");
    options_->DoFeedback();
    EXPECT_EQ(opened(), (std::vector<std::string>{GameManager::ContactURL()}));
}

TEST_F(LinksTest, FeedbackOnAPhoneWritesAMailWithEscapedSubjectAndBody) {
    system().SetDeviceModel("Pixel 7");
    system().SetOperatingSystem("Android OS 14 / API-34");
    for (const char* phone : {"Android", "iOS"}) {
        // Without this the second round would find the Android mail still in the list, and the
        // comparison expects exactly one URL.
        system().ClearOpenedURLs();
        system().SetPlatformName(phone);
        options_->DoFeedback();
        // The escapes are written out by hand rather than made with EscapeURL, so a mistake there
        // can't cancel itself out. The version goes in unescaped, which holds while it has just
        // letters, digits, dots and the like. The body starts with four line breaks, each %0A.
        const std::string expected = "mailto:" + GameManager::FeedbackMail() +
                                     "?subject=%5BLumiq%20-%20Tile%20Matching%20Puzzle%28" +
                                     Common::ApplicationVersion() + "%29%5D%20Feedback" +
                                     "&body=%0A%0A%0A%0APixel%207%28Android%20OS%2014%20%2F%20API-34%29";
        EXPECT_EQ(opened(), (std::vector<std::string>{expected})) << phone;
    }
    ASSERT_EQ(GameManager::GameTitle(), "Lumiq - Tile Matching Puzzle") << "the expected subject above";
}

TEST_F(LinksTest, MoreGamesOpensTheStorePage) {
    options_->DoMore();
    EXPECT_EQ(opened(), (std::vector<std::string>{GameManager::StoreURL()}));
}

TEST_F(LinksTest, ShareCopiesTheTextShowsAToastAndLogsTheResultLater) {
    auto* levels = engine::GameObject::Create("Levels")->AddComponent<Lumiq::LevelManager>();
    levels->SetSavedLevel(7);
    levels->SelectedLevel = 3;  // replaying an earlier level: the share names the highest one

    options_->DoShare();
    const std::string text = system().GetClipboardText();
    EXPECT_NE(text.find("7"), std::string::npos) << text;
    EXPECT_NE(text.find(GameManager::GameTitle()), std::string::npos) << text;
    EXPECT_EQ(text.find("[0]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[1]"), std::string::npos) << text;
    // Takes the last characters, one more than the address has, so the line break before it is
    // checked too and nothing may follow it.
    EXPECT_EQ(text.substr(text.size() - GameManager::GameURL().size() - 1), "\n" + GameManager::GameURL());
    EXPECT_FALSE(log.Contains("Nobr:: Shared")) << "the sheet answers later";

    // One frame is enough for the sheet to deliver its result.
    tw.Step();
    EXPECT_TRUE(log.HasLine("Nobr:: Shared - Clipboard"));
    ShareToast* toast = ShareToast::Current();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->message(), "Copied to the clipboard");
    EXPECT_GT(toast->gameObject()->GetComponent<engine::Canvas>()->sortingOrder(), 1000);
    EXPECT_FALSE(toast->group->blocksRaycasts()) << "the toast lets touches through";

    // At about 1.5 s the toast must still be fully opaque; one more second, 2.5 s in all, takes it
    // past its fade.
    tw.Advance(1.5);
    ASSERT_NE(ShareToast::Current(), nullptr);
    EXPECT_FLOAT_EQ(toast->group->alpha(), 1.0f);
    tw.Advance(1.0);
    EXPECT_EQ(ShareToast::Current(), nullptr) << "faded out and gone after about two seconds";
    EXPECT_EQ(log.Count("Nobr:: Shared - Clipboard"), 1u);
}

TEST_F(LinksTest, EveryShareIsAnsweredOnceAndAnEmptyOneIsNotShared) {
    auto logResult = [](platform::share::ShareResult r, const std::string& target) {
        engine::Log("Nobr:: " + platform::share::ToString(r) + " - " + target);
    };
    // The sheet is a temporary that is gone at the end of this statement, so its pending answer
    // must not depend on it.
    platform::share::ShareSheet().SetCallback(logResult).Share();
    options_->DoShare();  // replaces the first toast before it has answered
    EXPECT_TRUE(log.Lines().empty());
    tw.Step();
    // Both answers arrive in the same frame, in the order of the calls. The replaced share still
    // gets its own, with an empty target after the dash.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Nobr:: NotShared - ", "Nobr:: Shared - Clipboard"}));
    EXPECT_EQ(ShareToast::Current()->message(), "Copied to the clipboard");
    // Long enough for the toast to end, which must not bring a second answer.
    tw.Advance(3.0);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A share phrase of the test's own, through a resource folder searched first.
class SharePhraseTest : public ::testing::Test {
protected:
    // Shares one phrase in a world of its own and returns the clipboard text. The folder is
    // declared before the world and so outlives it. The phrase is pasted into the JSON as it is,
    // so it must hold no quotes or backslashes.
    std::string Shared(const std::string& phrase, int highest) {
        engine::testing::TempDir resources;
        resources.Write("Localization/en.json", "{\"Comment_Share\": \"" + phrase + "\"}");
        engine::testing::TestWorldOptions options;
        options.resourceOverlay = resources.str();
        engine::testing::TestWorld tw(options);
        engine::GameObject::Create("Levels")->AddComponent<Lumiq::LevelManager>()->SetSavedLevel(highest);
        engine::GameObject::Create("Options")->AddComponent<OptionController>()->DoShare();
        tw.Step();
        return tw.backend().headlessSystem().GetClipboardText();
    }

    engine::LogCapture log;
};

TEST_F(SharePhraseTest, MarkersAreReplacedEverywhereAndTheAddressAppended) {
    const std::string title = GameManager::GameTitle();
    const std::string url = GameManager::GameURL();
    // [0] stands for the title and [1] for the highest level, here 12, and both places of [1] are
    // filled.
    EXPECT_EQ(Shared("[1] in [0], [1] again", 12), "12 in " + title + ", 12 again\n" + url);
    EXPECT_EQ(Shared("[0][0]", 0), title + title + "\n" + url);
    EXPECT_EQ(Shared("Play with me", 5), "Play with me\n" + url) << "no markers: shared as it stands";
    // Just the exact markers count: an unknown number or a space inside the brackets leaves the
    // text alone.
    EXPECT_EQ(Shared("[2] and [ 1]", 5), "[2] and [ 1]\n" + url);
}

// The options popup over the main menu moves the cross-promotion banner out and back in.
TEST_F(LinksTest, OptionsOverTheMainMenuHideTheBannerAndShowItAgain) {
    engine::GameObject* panel = engine::GameObject::Create("Panel", options_->transform());
    options_->paddingArea = panel->AddComponent<engine::RectTransform>();
    auto* banner = engine::GameObject::Create("Banner")->AddComponent<Lumiq::BannerController>();
    banner->BannerList.push_back(std::make_shared<Lumiq::AppBannerData>());
    auto* menu = engine::GameObject::Create("Menu")->AddComponent<Lumiq::MainMenuController>();
    tw.Step();
    banner->Show();
    // IsSliding stays true as long as the banner is in, not just during the move, as the checks a
    // second after closing show.
    ASSERT_TRUE(banner->IsSliding);

    options_->Open();
    tw.Advance(0.5);
    EXPECT_FALSE(banner->IsSliding);
    options_->DoClose();
    tw.Advance(1.0);
    EXPECT_TRUE(banner->IsSliding);

    // Closing on the way to another action leaves it out.
    options_->Open();
    tw.Advance(0.5);
    options_->Close(false, [] {});
    // The same wait that brought the banner back after DoClose, so a false here means it stays out
    // and was not merely read too early.
    tw.Advance(1.0);
    EXPECT_FALSE(banner->IsSliding);

    banner->Show();
    // No frame runs between this call and the check, so the flag has to change within the call
    // itself.
    menu->DoStart();
    EXPECT_FALSE(banner->IsSliding) << "the start button slides it out";
}

}  // namespace
