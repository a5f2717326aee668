// SPDX-License-Identifier: MIT
#pragma once

// The cross-promotion banner at the top of the main menu. At start-up it downloads the maker's
// list of games once (when this run fetches it at all: see SetListFetching), drops this game's own entry, shuffles the rest and fetches their pictures
// one after the other. While shown it slides in and rotates to the next game every 5 s; a tap
// opens the current game's page. Persistent: it lives in the splash scene for the whole run.
//
// The list and its pictures come from outside, so every part of them is held to a limit: only
// http and https addresses are fetched, the list and each picture have a size and time limit,
// the list keeps at most MaxEntries games, pictures must be PNGs of bounded size, and a tap opens
// only an http or https page. Anything else costs one log line and degrades the banner: no list
// means no banner for the run, no picture means an entry shown without one.
//
// Being persistent, the banner's object is a root object: give it a Canvas of its own.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameData/Scripts/UI/Banner/AppBannerData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Lumiq {

class BannerButton;
class BannerIcon;
class BannerTitle;
class BannerDescription;

class BannerController : public engine::Component {
public:
    // Where the list comes from and how much of it is accepted; read from the text resource
    // "Settings/BannerSettings" (any missing or unreadable value keeps the default below).
    struct Settings {
        std::string ListURL = "https://nobrin.games/apps/banner.json";
        double TimeoutSeconds = 10.0;            // per request, the connection included
        std::size_t MaxListBytes = 256u << 10;   // the list document
        std::size_t MaxImageBytes = 512u << 10;  // one picture
        int MaxImageSide = 1024;                 // pixels, width and height alike
        int MaxEntries = 50;                     // games kept from the list
    };
    static Settings LoadSettings();

    // The address given on the command line (--banner-url); empty restores the setting.
    static void SetListAddressOverride(std::string url);
    // The override when there is one, otherwise the setting.
    static std::string ListAddress();

    // Whether this run downloads the list and its pictures (the executable decides: a game in a
    // window does, a headless or bot run only with an address of its own, an offline run never).
    // Without it the banner logs one line and never shows. A build without network
    // (LUMIQ_NETWORK=0) never downloads, whatever is set here.
    static void SetListFetching(bool fetch);
    static bool IsListFetching();

    // The games of a downloaded list document, as the banner keeps them: at most MaxEntries of
    // them (with a log line when the list holds more), titles and descriptions cut to fit the
    // card. None, with a log line, when the document does not read as a list of games.
    static std::optional<std::vector<AppBannerData>> ReadList(std::string_view body, const Settings& settings);

    // The single banner; the first lookup marks it persistent across scene loads.
    static BannerController* Instance();
    static inline engine::Ref<BannerController> instance;

    static constexpr float slideInterval = 5.0f;  // seconds between two games
    // Longer texts from the list are cut to this many characters (the last an ellipsis): room for
    // a store title ("Lumiq - Tile Matching Puzzle") and a store's short description.
    static constexpr std::size_t kMaxTitleCharacters = 40;
    static constexpr std::size_t kMaxDescriptionCharacters = 160;

    std::vector<std::shared_ptr<AppBannerData>> BannerList;
    engine::Ref<BannerButton> button;
    engine::Ref<BannerIcon> icon;
    engine::Ref<BannerTitle> title;
    engine::Ref<BannerDescription> description;
    float currentTime = 0.0f;                     // seconds the entry on display was shown, up to the last hide
    int CurrentIndex = 0;                         // the entry of BannerList to display
    std::shared_ptr<AppBannerData> CurrentData;   // the entry on display; empty until the first
    bool IsSliding = false;                       // shown and rotating

    bool IsReady() const { return !BannerList.empty(); }
    // True once the list download and every picture download have ended, however they ended.
    bool IsDownloadDone() const { return downloadDone_; }

    // Starts the one download of the run (later calls do nothing).
    void Initialize();
    // Slides the panel in and starts rotating; does nothing while the list is empty.
    void Show();
    // Stops rotating and slides the panel out (at once when init).
    void Hide(bool init);
    // Puts CurrentData on display: the tap target, the picture and both texts.
    void UpdateData();

    void Awake() override;
    void Update() override;

private:
    // Moves on to the next game every slideInterval seconds while shown: a timer, so that a menu
    // at rest sleeps between two games.
    engine::Routine Rotate();
    // Keeps the index on the list and puts the entry it names on display if it is not.
    void ShowCurrentEntry();
    engine::Routine UpdateBannerData();
    engine::Routine UpdateImageTexture(std::shared_ptr<AppBannerData> data, Settings settings);
    static void OpenDownload(const std::string& url);

    bool downloadStarted_ = false;
    bool downloadDone_ = false;
    engine::RoutineHandle rotation_;
    double shownSince_ = 0.0;  // game time the entry on display would have been shown from, had it never hidden
};

}  // namespace Lumiq
