// SPDX-License-Identifier: MIT
// lumiq_shots: a developer tool that walks through every screen of the game on the SDL backend
// (offscreen, no display needed) and writes a PNG of each, in the light and the dark theme.
//
//   lumiq_shots --out DIR [--lang CODE] [--width W] [--height H] [--theme light|dark|both]
//               [--banner-url URL]
//
// Without --banner-url the cross-promotion list is asked of its usual address; offline the
// banner then stays hidden, as it does in the game.
// It drives the real scenes the way the game does: the controllers' Do... handlers, Show() and
// Open(), the board's own take path for tiles, and it steps the world until the animations are
// over before each picture. The clock is a fixed 1/60 s step, so a run takes as long as drawing
// the frames does and the pictures come out the same every time (the deal is seeded).
//
// Besides every screen it stops at the moments of play: a take one frame into its flight, a set's
// burst near its peak and a streak's, the Shuffle's turn halfway, the tray's warning, the
// confetti of a cleared level, and every dialog it can open (tools/shots/moments.sh keeps those
// for docs/screenshots/moments).
//
// Files: DIR/<theme>-<nn>-<screen>.png, numbered in the order they were taken.

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/MatchBurst.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/TransitionManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/backends/sdl/SdlGraphics.h"
#include "GameData/Scripts/Managers/AdManager.h"
#include "Nobrin/GameService/GameServiceManager.h"
#include "engine/core/World.h"
#include "platform/gameservices/ServicesRuntime.h"
#include "platform/gameservices/ServicesScreen.h"
#include "platform/ads/AdOverlay.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"

namespace {

namespace fs = std::filesystem;

// The SDL backend with a virtual clock: every frame lasts 1/60 s of game time and nobody waits.
class FixedClockBackend final : public engine::Backend {
public:
    explicit FixedClockBackend(engine::SdlBackendOptions options) : sdl_(options) {}
    bool ok() const { return sdl_.ok(); }
    engine::SdlBackend& sdl() { return sdl_; }

    std::string Name() const override { return sdl_.Name(); }
    engine::IGraphics& graphics() override { return sdl_.graphics(); }
    engine::IAudioDevice& audio() override { return sdl_.audio(); }
    engine::ISystemServices& system() override { return sdl_.system(); }
    bool PollEvents(engine::InputState& input) override { return sdl_.PollEvents(input); }
    double NextFrameDelta(int) override { return 1.0 / 60.0; }

private:
    engine::SdlBackend sdl_;
};

struct Settings {
    std::string out;
    std::string lang;
    std::string bannerUrl;
    int width = 540;
    int height = 960;
    std::vector<bool> themes = {false, true};  // dark?
};

class Shooter {
public:
    Shooter(engine::World& world, engine::Backend& backend, std::string folder, std::string prefix)
        : world_(world), backend_(backend), folder_(std::move(folder)), prefix_(std::move(prefix)) {}

    void Advance(double seconds) {
        const double until = world_.time() + seconds;
        while (world_.time() < until) world_.Step();
    }
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds) {
        const double until = world_.time() + maxSeconds;
        while (world_.time() < until) {
            if (condition()) return true;
            world_.Step();
        }
        return condition();
    }
    void Shot(const std::string& name) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", ++count_);
        const std::string path = folder_ + "/" + prefix_ + "-" + number + "-" + name + ".png";
        world_.Step();  // the frame kept for the picture is the one just drawn
        if (backend_.graphics().SaveScreenshot(path)) {
            std::printf("%s\n", path.c_str());
            ReportTextThatDoesNotFit();
        } else {
            std::fprintf(stderr, "lumiq_shots: could not write %s\n", path.c_str());
            failed_ = true;
        }
    }
    void Fail(const std::string& why) {
        std::fprintf(stderr, "lumiq_shots: %s: %s\n", prefix_.c_str(), why.c_str());
        failed_ = true;
    }
    bool failed() const { return failed_; }

private:
    // Every visible text drawn larger than its rectangle (a word wider than the rectangle, or more
    // lines than it is tall): the text runs over what stands next to it.
    void ReportTextThatDoesNotFit() const {
        for (engine::Text* text : world_.FindObjectsOfType<engine::Text>()) {
            if (!text->gameObject()->activeInHierarchy() || text->text().empty() || text->color().a < 0.05f) continue;
            const auto* rect = text->gameObject()->GetComponent<engine::RectTransform>();
            if (!rect) continue;
            const engine::Vector2 drawn = text->renderedSize();
            const engine::Rect box = rect->CanvasRect();
            if (drawn.x > box.w + 1.0f || drawn.y > box.h + 1.0f) {
                std::printf("  text does not fit: %s \"%s\" is %.0f x %.0f in %.0f x %.0f\n",
                            text->gameObject()->name().c_str(), text->text().c_str(), drawn.x, drawn.y, box.w, box.h);
            }
        }
    }

    engine::World& world_;
    engine::Backend& backend_;
    std::string folder_;
    std::string prefix_;
    int count_ = 0;
    bool failed_ = false;
};

// True while the transition cover is fading or covers the screen.
bool TransitionBusy() {
    Lumiq::TransitionManager* transition = Lumiq::TransitionManager::Instance();
    Lumiq::Overlay* cover = transition ? transition->overlay.Get() : nullptr;
    engine::Image* image = cover ? cover->Base.Get() : nullptr;
    return image && image->color().a > 0.001f;
}

bool InPlay() {
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    return play && !play->IsCleared() && !play->IsGameOver() && play->CurrentBoard() &&
           !TransitionBusy();
}

std::vector<Lumiq::Tile*> FreeBoardTiles() {
    std::vector<Lumiq::Tile*> tiles;
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    Lumiq::Board* board = play ? play->CurrentBoard() : nullptr;
    if (!board) return tiles;
    for (const auto& ref : board->TileList())
        if (Lumiq::Tile* t = ref.Get(); t && t->IsActivated && !t->IsSelected()) tiles.push_back(t);
    return tiles;
}

// Takes a tile through the board's own path: pick it up, hand it to the tray, put it down.
void Take(Lumiq::Tile* tile) {
    Lumiq::PlayController* play = Lumiq::PlayController::Instance();
    Lumiq::Board* board = play ? play->CurrentBoard() : nullptr;
    if (!board || !tile) return;
    board->SelectTile(tile);
    play->AddQueueTile(tile, false);
    board->UnSelectTile();
}

// Free board tiles of a pattern, in the board's order.
std::vector<Lumiq::Tile*> FreeOf(int pattern) {
    std::vector<Lumiq::Tile*> tiles;
    for (Lumiq::Tile* t : FreeBoardTiles())
        if (t->PatternIndex == pattern) tiles.push_back(t);
    return tiles;
}

// The free tile farthest from the tray: its flight crosses the most of the board.
Lumiq::Tile* HighestFreeTile() {
    Lumiq::Tile* best = nullptr;
    for (Lumiq::Tile* t : FreeBoardTiles())
        if (!best || t->Y() > best->Y()) best = t;
    return best;
}

bool BurstShown() { return engine::World::Current().FindObjectOfType<Lumiq::MatchBurst>() != nullptr; }

int TrayCount(int pattern) {
    int n = 0;
    Lumiq::SelectQueueGroup* tray = Lumiq::PlayController::Instance()->QueueGroup();
    for (const auto& ref : tray->TileList())
        if (Lumiq::Tile* t = ref.Get(); t && t->PatternIndex == pattern) ++n;
    return n;
}

// A greedy player good enough for the small first level: finish the tray's pairs first, then
// take the picture with the most free copies.
Lumiq::Tile* ClearingChoice() {
    std::vector<Lumiq::Tile*> free = FreeBoardTiles();
    if (free.empty()) return nullptr;
    std::map<int, int> freeCount;
    for (Lumiq::Tile* t : free) ++freeCount[t->PatternIndex];
    Lumiq::Tile* best = nullptr;
    int bestScore = -1;
    for (Lumiq::Tile* t : free) {
        const int score = TrayCount(t->PatternIndex) * 100 + freeCount[t->PatternIndex];
        if (score > bestScore) {
            bestScore = score;
            best = t;
        }
    }
    return best;
}

// A losing choice: a picture the tray does not hold yet, so nothing ever matches.
Lumiq::Tile* LosingChoice() {
    std::vector<Lumiq::Tile*> free = FreeBoardTiles();
    for (Lumiq::Tile* t : free)
        if (TrayCount(t->PatternIndex) == 0) return t;
    for (Lumiq::Tile* t : free)
        if (TrayCount(t->PatternIndex) < 2) return t;
    return nullptr;
}

int LargestLevel() {
    Lumiq::LevelManager* levels = Lumiq::LevelManager::Instance();
    int best = 1;
    std::size_t bestTiles = 0;
    for (int level = 1; level <= levels->Count(); ++level) {
        const auto data = levels->GetLevelJSonData(level);
        if (!data) continue;
        std::size_t tiles = 0;
        for (const auto& layer : data->l) tiles += layer.t.size();
        if (tiles > bestTiles) {
            bestTiles = tiles;
            best = level;
        }
    }
    return best;
}

bool DialogShown() {
    Lumiq::MessageController* host = Lumiq::MessageController::Instance();
    Lumiq::MessageDialog* dialog = host ? host->CurrentMessage() : nullptr;
    return dialog && dialog->transform()->localScale().x > 0.999f;
}

void CloseDialog(Shooter& s) {
    if (Lumiq::MessageController* host = Lumiq::MessageController::Instance()) host->CloseMessage();
    s.Advance(0.6);
}

void ShootOptions(Shooter& s, const std::string& name) {
    Lumiq::OptionController* options = Lumiq::OptionController::Instance();
    options->Open();
    s.Advance(1.0);
    s.Shot(name);
    options->DoClose();
    s.RunUntil([options] { return !options->IsOpen(); }, 3.0);
}

void ShootTheme(const Settings& settings, bool dark) {
    const std::string theme = dark ? "dark" : "light";
    const std::string data = settings.out + "/.data-" + theme;
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);

    engine::SdlBackendOptions windowOptions;
    windowOptions.width = settings.width;
    windowOptions.height = settings.height;
    windowOptions.resizable = false;
    FixedClockBackend backend(windowOptions);
    if (!backend.ok()) {
        std::fprintf(stderr, "lumiq_shots: no window (is SDL_VIDEODRIVER=offscreen available?)\n");
        std::exit(1);
    }
    backend.sdl().sdlGraphics().SetKeepFramePixels(true);

    engine::WorldConfig config;
    config.assetRoot = LUMIQ_SOURCE_ASSETS;
    config.resourceRoot = config.assetRoot + "/Resources";
    config.dataDir = data;
    int failures = 0;
    {
        engine::World world(backend, config);
        if (!settings.lang.empty()) platform::Localization::SetLanguage(settings.lang);
        if (!settings.bannerUrl.empty()) Lumiq::BannerController::SetListAddressOverride(settings.bannerUrl);
        Nobrin::ListArray::ArrayControl::Seed(7);
        world.prefs().SetInt("OPTION_DARK", dark ? 1 : 0);
        world.prefs().SetInt("OPTION_MUSIC", 0);
        Lumiq::Scenes::RegisterGameScenes(world);
        Shooter s(world, backend, settings.out, theme);

        // Splash: uncovered after 0.3 s, held for 2 s.
        world.LoadScene(Lumiq::Scenes::kSplashScene);
        s.Advance(1.0);
        s.Shot("splash");

        // Main menu: the cover fades out, the title fades in and its tile pops.
        if (!s.RunUntil([&] { return world.activeScene() == Lumiq::Scenes::kMainScene; }, 10.0))
            s.Fail("the main menu never came");
        s.Advance(1.6);
        s.Shot("menu");
        ShootOptions(s, "options-from-menu");
        world.FindObjectOfType<Lumiq::MainMenuController>()->DoMore();
        s.RunUntil(DialogShown, 2.0);
        s.Advance(0.2);
        s.Shot("dialog-Comment_ShowMore");
        CloseDialog(s);

        // Level 1 with its tutorial.
        world.FindObjectOfType<Lumiq::MainMenuController>()->DoStart();
        if (!s.RunUntil(InPlay, 10.0)) s.Fail("level 1 never came into play");
        s.Advance(1.2);
        s.Shot("play-level1-tutorial");

        Lumiq::PlayController* play = Lumiq::PlayController::Instance();
        auto dialog = [&](const std::string& key, const std::function<void()>& open) {
            open();
            if (!s.RunUntil(DialogShown, 2.0)) s.Fail("no dialog " + key);
            s.Advance(0.2);
            s.Shot("dialog-" + key);
            CloseDialog(s);
        };
        dialog("Comment_Restart", [play] { play->DoRestart(); });
        dialog("Comment_IsFirstLevel", [play] { play->DoPrevLevel(); });
        dialog("Comment_NotAllowNextLevel", [play] { play->DoNextLevel(); });
        // An item with none left offers a video.
        Lumiq::OptionManager* options = Lumiq::OptionManager::Instance();
        const int undos = options->UndoCount();
        options->SetUndoCount(0);
        dialog("Comment_Charge", [play] { play->DoUndo(); });
        options->SetUndoCount(undos);
        ShootOptions(s, "options-from-play");
        Lumiq::OptionController::Instance()->Open();
        s.Advance(1.0);
        dialog("Comment_ExitGame", [] { Lumiq::OptionController::Instance()->DoExit(); });
        Lumiq::OptionController::Instance()->DoClose();
        s.RunUntil([] { return !Lumiq::OptionController::Instance()->IsOpen(); }, 3.0);

        // A rewarded video halfway through its countdown, and the leaderboard screen.
        Lumiq::AdManager::Instance()->ShowRewardAd("Undo");
        s.Advance(3.0);
        s.Shot("video-ad");
        if (engine::GameObject* ad = world.Find("AdOverlay"))
            if (auto* overlay = ad->GetComponentInChildren<platform::ads::AdOverlay>()) overlay->Close();
        s.Advance(1.0);
        Nobrin::GameService::GameServiceManager::Instance()->ShowLeaderboardUI();
        s.Advance(1.5);
        Nobrin::GameService::GameServiceManager::Instance()->ShowLeaderboardUI();
        s.Advance(1.0);
        s.Shot("leaderboard");
        // Close it, as its close button would, or every later picture shows it.
        if (auto* runtime = platform::gameservices::ServicesRuntime::Find())
            if (platform::gameservices::ServicesScreen* screen = runtime->Screen()) screen->Close();
        s.Advance(0.5);

        // Level 1 deals two pictures, six tiles each: two of each in the tray, then the third of
        // one and, a moment later, of the other: a set, and a streak.
        const int first = FreeBoardTiles().empty() ? 0 : FreeBoardTiles().front()->PatternIndex;
        int second = -1;
        for (Lumiq::Tile* t : FreeBoardTiles())
            if (t->PatternIndex != first) second = t->PatternIndex;
        for (int pattern : {first, first, second, second}) {
            const auto tiles = FreeOf(pattern);
            if (!tiles.empty()) Take(tiles.front());
            s.Advance(0.4);
        }
        s.Shot("play-level1-tray");
        if (const auto tiles = FreeOf(first); !tiles.empty()) Take(tiles.front());
        if (!s.RunUntil(BurstShown, 1.0)) s.Fail("no burst after a set");
        s.Advance(0.09);
        s.Shot("triple");
        // The second set leaves within a second of the first: a streak, with its badge.
        if (const auto tiles = FreeOf(second); !tiles.empty()) Take(tiles.front());
        if (!s.RunUntil([&] { return world.FindObjectsOfType<Lumiq::MatchBurst>().size() >= 2; }, 1.0))
            s.Fail("no second burst");
        s.Advance(0.06);
        s.Shot("streak");
        while (InPlay()) {
            Lumiq::Tile* tile = ClearingChoice();
            if (!tile) break;
            Take(tile);
            s.Advance(0.3);
        }
        s.Advance(0.4);  // the confetti is spread over the screen
        s.Shot("win-burst");
        s.Advance(0.9);  // the celebration grows; the popup opens 1.7 s after the clear
        s.Shot("play-level1-celebration");
        Lumiq::LevelClearController* clear = Lumiq::LevelClearController::Instance();
        if (!s.RunUntil([clear] { return clear->paddingArea->transform()->localScale().x > 0.999f; }, 5.0))
            s.Fail("the level-cleared popup never opened");
        s.Advance(0.8);
        s.Shot("level-cleared");

        // Level 2: a take in flight over the board, a streak, and the Shuffle's turn.
        clear->DoNext();
        if (!s.RunUntil(InPlay, 10.0)) s.Fail("level 2 never came into play");
        s.Advance(1.0);
        s.Shot("play-level2");
        Take(HighestFreeTile());
        s.Shot("take");  // one frame into its flight
        s.Advance(0.5);
        play->DoShuffle();
        s.Advance(0.2);
        s.Shot("shuffle");
        s.Advance(0.6);

        // The largest level, lost on purpose: the tray's warning, the extra-slot offer, the
        // tumble and the game-over popup.
        Lumiq::LevelManager::Instance()->SelectedLevel = LargestLevel();
        Lumiq::PlayController::Instance()->DoRetryLevel();
        if (!s.RunUntil([] { return !InPlay(); }, 2.0)) s.Fail("the level did not start loading");
        if (!s.RunUntil(InPlay, 10.0)) s.Fail("the largest level never came into play");
        s.Advance(1.0);
        s.Shot("play-level" + std::to_string(Lumiq::LevelManager::Instance()->SelectedLevel) + "-largest");

        bool warned = false;
        while (InPlay() && !Lumiq::MessageController::Instance()->IsOpen()) {
            Lumiq::Tile* tile = LosingChoice();
            if (!tile) break;
            Take(tile);
            s.Advance(0.45);
            if (!warned && Lumiq::PlayController::Instance()->QueueGroup()->IsWarning()) {
                s.Advance(0.1);
                s.Shot("tray-warning");
                warned = true;
            }
        }
        if (!warned) s.Fail("the tray never warned");
        if (s.RunUntil(DialogShown, 2.0)) {
            s.Advance(0.2);
            s.Shot("dialog-Comment_UnLockQueue");
            Lumiq::MessageController::Instance()->CurrentMessage()->PerformClick2();  // no: game over
        } else {
            s.Fail("no extra-slot offer when the tray filled");
        }
        s.Advance(1.0);
        s.Shot("play-tumble");
        Lumiq::GameOverController* over = Lumiq::GameOverController::Instance();
        if (!s.RunUntil([over] { return over->paddingArea->transform()->localScale().x > 0.999f; }, 5.0))
            s.Fail("the game-over popup never opened");
        s.Advance(0.8);
        s.Shot("game-over");

        failures = s.failed() ? 1 : 0;
    }
    fs::remove_all(data, ec);
    if (failures) std::exit(1);
}

int Usage() {
    std::fputs("usage: lumiq_shots --out DIR [--lang CODE] [--width W] [--height H] [--theme light|dark|both]\n"
               "                   [--banner-url URL]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        if (arg == "--out") {
            settings.out = value();
        } else if (arg == "--lang") {
            settings.lang = value();
        } else if (arg == "--banner-url") {
            settings.bannerUrl = value();
        } else if (arg == "--width") {
            settings.width = std::atoi(value().c_str());
        } else if (arg == "--height") {
            settings.height = std::atoi(value().c_str());
        } else if (arg == "--theme") {
            const std::string t = value();
            if (t == "light") settings.themes = {false};
            else if (t == "dark") settings.themes = {true};
            else if (t == "both") settings.themes = {false, true};
            else return Usage();
        } else {
            return Usage();
        }
    }
    if (settings.out.empty() || settings.width < 100 || settings.height < 100) return Usage();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ec;
    fs::create_directories(settings.out, ec);
    for (bool dark : settings.themes) ShootTheme(settings, dark);
    return 0;
}
