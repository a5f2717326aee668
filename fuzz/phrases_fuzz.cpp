// SPDX-License-Identifier: MIT
// A phrase table ("Localization/<code>.json") read by the localization package when its language
// is chosen, every phrase of the game looked up in it, and the texts shown on screen through the
// game's localized labels.
//
// A table that cannot be used (no JSON object, or larger than the limit) leaves the game in
// English, with a log line; a table that can gives back every text it holds as it stands (a key
// given twice, its last text).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fuzz/FuzzWorld.h"
#include "platform/Localization.h"
#include "platform/LocalizedText.h"

namespace {

constexpr const char* kCode = "zz";

// Every phrase key of the game: the keys of the English table.
const std::vector<std::string>& GameKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        const auto text = fuzz::FuzzWorld::Get().world().resources().LoadText("Localization/en");
        const auto doc = text ? engine::ParseJson(*text, "en") : std::nullopt;
        if (!doc || !doc->is_object()) fuzz::FailCheck("the English phrase table does not read");
        for (auto it = doc->begin(); it != doc->end(); ++it) out.push_back(it.key());
        return out;
    }();
    return keys;
}

// A label for each key of the game, as the screens have them.
std::vector<engine::Ref<platform::LocalizedText>>& Labels() {
    static std::vector<engine::Ref<platform::LocalizedText>> labels = [] {
        std::vector<engine::Ref<platform::LocalizedText>> out;
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        for (const std::string& key : GameKeys()) {
            engine::GameObject* go = engine::GameObject::Create(key, canvas->transform());
            go->AddComponent<engine::RectTransform>()->SetSizeDelta({800.0f, 200.0f});
            go->AddComponent<engine::Text>();
            out.emplace_back(go->AddComponent<platform::LocalizedText>(key));
        }
        return out;
    }();
    return labels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get();
    const std::vector<std::string>& keys = GameKeys();
    std::vector<engine::Ref<platform::LocalizedText>>& labels = Labels();
    const std::string_view text = fuzz::AsText(data, size);
    fw.WriteOverlay(std::string("Localization/") + kCode + ".json", text);

    engine::LogCapture log;
    platform::Localization::Reset();
    platform::Localization::SetLanguage(kCode);
    const std::string language = platform::Localization::CurrentLanguage();
    const std::optional<engine::JsonDocument> doc = engine::ParseJson(text, "table");
    const bool usable = text.size() <= platform::Localization::kMaxTableBytes && doc && doc->is_object();
    fuzz::Check(usable == (language == kCode), "the table was used or refused against its content", &log);
    if (!usable) {
        fuzz::Check(language == platform::Localization::kFallbackLanguage, "a refused table did not fall back to English", &log);
        fuzz::Check(log.Contains("using English"), "a refused table left no log line", &log);
        fuzz::Check(!platform::Localization::Get("Button_Start").empty(), "the English fallback has no text", &log);
    } else {
        for (auto it = doc->begin(); it != doc->end(); ++it) {
            if (!it.value().is_string()) continue;
            fuzz::Check(platform::Localization::Get(it.key()) == it.value().get<std::string>(),
                        "the phrase '" + it.key() + "' does not read back as it stands", &log);
        }
    }
    for (const std::string& key : keys) (void)platform::Localization::Get(key);

    // The labels of the screens take the new texts and are drawn.
    for (const auto& label : labels)
        if (platform::LocalizedText* l = label.Get()) l->Apply();
    fw.Step(1);
    return 0;
}
