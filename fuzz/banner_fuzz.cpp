// SPDX-License-Identifier: MIT
// The cross-promotion list (the downloaded document, not the download) read by the banner, and
// its first games put on the banner's card: picture, title, description, a few frames of the
// sliding and rotating panel, and a tap on each, which may only ever open a web page.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "GameData/Scenes/BannerScene.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/UI/Banner/BannerButton.h"
#include "engine/backends/headless/HeadlessSystem.h"
#include "engine/core/GameObject.h"
#include "engine/text/Utf8.h"
#include "fuzz/FuzzWorld.h"

namespace {

// Upper bound on the cards drawn per input, since each one costs a frame; the checks on the texts
// still cover the whole list.
constexpr std::size_t kGamesShown = 3;

// One banner serves all inputs of the process, so whatever an input leaves on it is seen by the
// next. The target calls FuzzWorld::Get() first, so that the world is there when the banner is
// built.
Lumiq::BannerController& Banner() {
    static engine::Ref<Lumiq::BannerController> banner = [] {
        engine::GameObject* root = Lumiq::Scenes::BuildBanner(nullptr);
        root->SetActive(true);
        return engine::Ref<Lumiq::BannerController>(root->GetComponent<Lumiq::BannerController>());
    }();
    return *banner.Get();
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE2 shifted right by 4 is 0xE, so 3 bytes. A stray
        // continuation byte such as 0x80 matches no case and gives 0.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Catches a cut through a character: a text ending in a lone 0xC3 needs 2 bytes but has 1
        // left.
        if (length == 0 || i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0u) != 0x80u) return false;
        i += length;
    }
    return true;
}

bool IsWebPage(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.rfind("https://", 0) == 0 || head.rfind("http://", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get();
    Lumiq::BannerController& banner = Banner();
    const Lumiq::BannerController::Settings settings;

    engine::LogCapture log;
    std::optional<std::vector<Lumiq::AppBannerData>> games =
        Lumiq::BannerController::ReadList(fuzz::AsText(data, size), settings);
    // No value means the document was refused, which must be logged. An empty list is a valid
    // result and goes on through the checks below.
    if (!games) {
        fuzz::Check(!log.Lines().empty(), "a list that does not read left no log line", &log);
        return 0;
    }
    fuzz::Check(games->size() <= static_cast<std::size_t>(settings.MaxEntries), "more games kept than allowed", &log);
    for (const Lumiq::AppBannerData& game : *games) {
        // The limit counts characters, not bytes: a text fits when its prefix of that many
        // characters is already the whole text.
        auto fits = [](const std::string& text, std::size_t characters) {
            return engine::Utf8PrefixBytes(text, characters) == text.size();
        };
        fuzz::Check(fits(game.title, Lumiq::BannerController::kMaxTitleCharacters) &&
                        fits(game.description, Lumiq::BannerController::kMaxDescriptionCharacters),
                    "a text was not cut to the card", &log);
        fuzz::Check(IsValidUtf8(game.title) && IsValidUtf8(game.description), "a cut text is no longer UTF-8", &log);
    }

    // The first games on the card, each shown, drawn and tapped.
    banner.BannerList.clear();
    // Seven games give three cards, one game gives one. Each entry is copied into a shared object,
    // which the list and CurrentData then hold together.
    for (std::size_t i = 0; i < std::min(games->size(), kGamesShown); ++i)
        banner.BannerList.push_back(std::make_shared<Lumiq::AppBannerData>((*games)[i]));
    banner.Show();
    engine::HeadlessSystem& system = fw.backend().headlessSystem();
    for (const auto& game : banner.BannerList) {
        // The card is set directly instead of waiting for the panel to rotate to it, so each game
        // gets its turn in one frame.
        banner.CurrentData = game;
        banner.UpdateData();
        fw.Step(1);
        // The first call fetches the click event and the second fires it, without going through
        // pointer input.
        if (banner.button) banner.button->onClick()();
    }
    for (const std::string& url : system.OpenedURLs())
        fuzz::Check(IsWebPage(url), "a tap on the banner opened something other than a web page: " + url, &log);
    // The system object outlives this input, so addresses left in it would be checked again with
    // the next one.
    system.ClearOpenedURLs();
    banner.Hide(true);
    return 0;
}
