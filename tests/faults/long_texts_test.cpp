// SPDX-License-Identifier: MIT
// Texts far longer than any box they are shown in: a phrase as long as its table may hold, a
// player's name of 200 KB in the leaderboard file. The whole game starts on them and shows the
// screen they are on; what reaches the text layout is what the box could show, cut with an
// ellipsis, never the whole text (a 20 KB name once took 4.5 s to lay out, a 4 MB phrase never
// let the menu draw).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "platform/gameservices/LocalRecords.h"
#include "platform/gameservices/ServicesRuntime.h"
#include "platform/gameservices/ServicesScreen.h"
#include "support/TestWorld.h"
#include "faults/WholeGame.h"

namespace {

using engine::testing::TempDir;
using engine::testing::TestWorld;

std::string ShippedTable(const char* language) {
    std::ifstream in(std::string(LUMIQ_SOURCE_ASSETS) + "/Resources/Localization/" + language + ".json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped English table with one phrase replaced by `text`.
std::string TableWith(const std::string& key, const std::string& text) {
    std::string table = ShippedTable("en");
    const std::string field = "\"" + key + "\": \"";
    const std::size_t at = table.find(field);
    if (at == std::string::npos) return table;
    const std::size_t from = at + field.size();
    table.replace(from, table.find('"', from) - from, text);
    return table;
}

// Every text drawn in the world was laid out no longer than its box allows; true when the one
// whose text starts with `start` was among them and cut.
bool EveryTextFitsItsBoxAndThisOneWasCut(const std::string& start) {
    bool found = false;
    for (engine::Text* text : engine::World::Current().FindObjectsOfType<engine::Text>()) {
        if (text->texture().IsNull()) continue;
        const engine::Rect box = text->gameObject()->GetComponent<engine::RectTransform>()->CanvasRect();
        const std::size_t most = engine::Text::CharactersThatFit(box.w, box.h, text->fontSize());
        if (text->text().rfind(start, 0) == 0) {
            found = true;
            // Cut when it is laid out, or before, where the text is made (a name on a leaderboard line).
            EXPECT_TRUE(text->cut() || text->text().ends_with("\xE2\x80\xA6")) << text->gameObject()->name();
        }
        // Four bytes a character at most, and the ellipsis.
        EXPECT_LE(text->cut() ? most * 4 : text->text().size(), most * 4) << text->gameObject()->name();
    }
    return found;
}

TEST(LongTexts, AScreenWithATextFarLongerThanItsBoxIsShownAndTheTextCut) {
    const std::string phrase = "Start" + std::string(25000, 'w');
    const std::string name = "Huge" + std::string(200000, 'n');
    struct Case {
        const char* label;
        const char* start;  // how the long text begins
    };
    for (const Case& c : {Case{"a phrase as long as its table may hold", "Startwww"},
                          Case{"a player's name of 200 KB", "1. Hugennn"}}) {
        SCOPED_TRACE(c.label);
        TempDir resources;
        TempDir data;
        const bool ofThePhrase = c.start[0] == 'S';
        if (ofThePhrase) {
            resources.Write("Localization/en.json", TableWith("Button_Start", phrase));
        } else {
            // The game signs in as the stand-in's local player, whose name this file gives.
            data.Write(std::string(platform::gameservices::LocalRecords::kLeaderboardFile),
                       R"({"items": [{"LeaderboardId": "CgkIlumiqEAIQAQ", "PlayerId": "someone", "PlayerName": ")" +
                           name + R"(", "Score": 40}]})");
        }
        engine::LogCapture log;
        std::optional<TestWorld> tw;
        faults_test::StartToMainMenu(tw, data.str(), resources.str(), 5);
        ASSERT_TRUE(tw);
        if (!ofThePhrase) {
            ASSERT_TRUE(faults_test::Tap(*tw, faults_test::ButtonUnder(tw->world().Find("MenuCanvas"), "Options")));
            const auto* leaderboard = faults_test::ButtonUnder(tw->world().Find("OptionsCanvas"), "Leaderboard");
            ASSERT_TRUE(faults_test::Tap(*tw, leaderboard));
            if (platform::gameservices::ServicesRuntime::Get()->Screen() == nullptr) {
                faults_test::Tap(*tw, leaderboard);  // the first press signed in
            }
            ASSERT_NE(platform::gameservices::ServicesRuntime::Get()->Screen(), nullptr) << "no leaderboard";
        }
        tw->Step(2);
        EXPECT_TRUE(EveryTextFitsItsBoxAndThisOneWasCut(c.start)) << "the text is not on the screen";
    }
}

}  // namespace
