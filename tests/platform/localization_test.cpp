// SPDX-License-Identifier: MIT
// The localization stand-in: which phrase table is used, what Get gives for present, missing and
// token-bearing phrases, broken tables, and scene texts that follow a change of language.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "platform/LocalizedText.h"
#include "platform/Localization.h"
#include "support/TestWorld.h"

namespace {

using platform::Localization;

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest() {
        tables.Write("Localization/en.json", R"({"Greeting": "Hello", "Share": "Level [1] in [0]! {Game}",
                                                 "Only_English": "here"})");
        tables.Write("Localization/de.json", R"({"Greeting": "Hallo", "Share": "Level [1] in [0]!"})");
        tables.Write("Localization/pt.json", R"({"Greeting": "Olá"})");
        tables.Write("Localization/fr.json", R"({"Greeting": "Bonjour", "Count": 3, "Nested": {"a": "b"}})");
        tables.Write("Localization/it.json", R"({"Greeting": "Ciao", )");  // cut short
        options.resourceOverlay = tables.str();
    }
    ~LocalizationTest() override { Localization::Reset(); }

    engine::testing::TempDir tables;
    engine::testing::TestWorldOptions options;
    engine::LogCapture log;
};

TEST_F(LocalizationTest, LanguageFromPreferencesOrForcedWithEnglishAsFallback) {
    engine::testing::TestWorld tw(options);
    auto& system = tw.backend().headlessSystem();
    struct Case {
        std::vector<std::string> preferred;
        std::string forced;
        std::string language;
        std::string greeting;
    };
    const Case cases[] = {
        {{"en"}, "", "en", "Hello"},
        {{"pt-BR", "de"}, "", "pt", "Olá"},
        {{"ja", "de"}, "", "de", "Hallo"},  // the first preferred language with a table
        {{"ja"}, "", "en", "Hello"},
        {{}, "", "en", "Hello"},
        {{"it", "de"}, "", "de", "Hallo"},  // a broken table counts as none
        {{"de"}, "pt", "pt", "Olá"},         // --lang wins over the system
        {{"de"}, "pt_PT", "pt", "Olá"},
        {{"de"}, "xx", "en", "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language + " forced '" + c.forced + "'");
        system.SetPreferredLanguages(c.preferred);
        Localization::SetLanguage(c.forced);
        EXPECT_EQ(Localization::CurrentLanguage(), c.language);
        EXPECT_EQ(Localization::Get("Greeting"), c.greeting);
    }
    EXPECT_TRUE(log.Contains("no phrase table for the language \"xx\""));
    EXPECT_TRUE(log.Contains("phrase table Localization/it"));

    // A language code names a file: anything but letters, digits, '-' and '_' is refused.
    Localization::SetLanguage("de");
    for (const char* bad : {"../en", "de/../../x", "de.json", "de de", "abcdefghijklmnopq"}) {
        Localization::SetLanguage(bad);
        EXPECT_EQ(Localization::ForcedLanguage(), "de") << bad;
    }
    EXPECT_EQ(log.Count("refused the language code"), 5u);
}

TEST_F(LocalizationTest, PhrasesTokensAndMissingKeys) {
    engine::testing::TestWorld tw(options);
    EXPECT_EQ(Localization::Get("Share"), "Level [1] in [0]! {Game}") << "markers are the caller's";
    Localization::SetToken("Game", "Lumiq");
    EXPECT_EQ(Localization::Get("Share"), "Level [1] in [0]! Lumiq");
    Localization::SetToken("Game", "{Game}");  // a value is not searched again
    EXPECT_EQ(Localization::Get("Share"), "Level [1] in [0]! {Game}");

    // A missing key: empty, and said once per key and language; no English text for German.
    tw.backend().headlessSystem().SetPreferredLanguages({"de"});
    EXPECT_EQ(Localization::Get("Only_English"), "");
    EXPECT_EQ(Localization::Get("Only_English"), "");
    EXPECT_EQ(log.Count("no phrase \"Only_English\" for the language \"de\""), 1u);
    Localization::SetLanguage("pt");
    EXPECT_EQ(Localization::Get("Only_English"), "");
    EXPECT_EQ(log.Count("no phrase \"Only_English\""), 2u);

    // Values that are not texts are left out, the rest of the table is used.
    Localization::SetLanguage("fr");
    EXPECT_EQ(Localization::Get("Greeting"), "Bonjour");
    EXPECT_EQ(Localization::Get("Count"), "");
    EXPECT_TRUE(log.Contains("\"Count\" in Localization/fr is not a text"));
}

TEST_F(LocalizationTest, EveryWorldReadsTheTablesAfresh) {
    engine::testing::TempDir data;
    options.dataDir = data.str();
    {
        engine::testing::TestWorld tw(options);
        tw.Step(3);
        EXPECT_EQ(Localization::Get("Greeting"), "Hello");
        EXPECT_EQ(Localization::Get("Missing"), "");
    }
    tables.Write("Localization/en.json", R"({"Greeting": "Hi"})");
    engine::testing::TestWorld restarted(options);
    EXPECT_EQ(Localization::Get("Greeting"), "Hi");
    EXPECT_EQ(Localization::Get("Missing"), "");
    EXPECT_EQ(log.Count("no phrase \"Missing\""), 2u) << "each run reports it";
}

TEST_F(LocalizationTest, LocalizedTextFollowsTheLanguage) {
    engine::testing::TestWorld tw(options);
    auto* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    auto* label = go->AddComponent<platform::LocalizedText>("Greeting");
    EXPECT_EQ(text->text(), "Hello");

    Localization::SetLanguage("de");
    EXPECT_EQ(text->text(), "Hallo");

    label->SetEnabled(false);
    Localization::SetLanguage("pt");
    EXPECT_EQ(text->text(), "Hallo");
    label->SetEnabled(true);
    EXPECT_EQ(text->text(), "Olá") << "caught up when enabled again";

    label->SetKey("Share");
    EXPECT_EQ(text->text(), "") << "no such phrase in Portuguese";

    // A label destroyed with its world does not hear later changes.
    engine::Destroy(go);
    tw.Step();
    Localization::SetLanguage("en");
    EXPECT_TRUE(Localization::OnLanguageChanged().Empty());
}

// Tables of many phrases read in time that grows with their size; a table beyond the limit is
// refused before it is read, and a key from the file is shown escaped in the log.
TEST_F(LocalizationTest, TablesOfManyPhrasesAndTablesOverTheLimit) {
    std::string many = "{\"Greeting\": \"Hej\"";
    for (int i = 0; many.size() < Localization::kMaxTableBytes - 64; ++i) many += ",\"K" + std::to_string(i) + "\":\"v\"";
    tables.Write("Localization/sv.json", many + ", \"bad\\u001b[2Jkey\": 1}");
    const std::string huge = "{\"Greeting\": \"" + std::string(Localization::kMaxTableBytes, 'a') + "\"}";
    tables.Write("Localization/nl.json", huge);
    engine::testing::TestWorld tw(options);

    Localization::SetLanguage("sv");
    EXPECT_EQ(Localization::CurrentLanguage(), "sv");
    EXPECT_EQ(Localization::Get("Greeting"), "Hej");
    EXPECT_EQ(Localization::Get("K1000"), "v");
    EXPECT_TRUE(log.Contains("the phrase \"bad\\x1B[2Jkey\" in Localization/sv is not a text")) << log.Lines().back();

    Localization::SetLanguage("nl");
    EXPECT_EQ(Localization::CurrentLanguage(), "en");
    EXPECT_TRUE(log.Contains("Localization/nl': " + std::to_string(huge.size()) +
                             " bytes is more than the limit of " + std::to_string(Localization::kMaxTableBytes)));
}

}  // namespace
