// SPDX-License-Identifier: MIT
// A minute of the real game, heard: the shipped scenes and the built sounds, played through the
// same input a player has (taps on tiles and buttons), with music and sound on. The headless
// device records every sound; the software mixer plays the record again, and the mix is judged as
// a listener would: nothing clips, the effects leave headroom, and the music sits under them.
//
// Levels are measured as in tools/sfxgen/README.md (support/SoundLevels.h), for the effects' bus
// and for the music's, each before the limiter.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/MovePlanner.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/audio/EventRender.h"
#include "engine/audio/Pcm.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/AdOverlay.h"
#include "support/SoundLevels.h"
#include "support/TestWorld.h"

namespace {

using engine::testing::Db;
using engine::testing::LevelDb;
using engine::testing::PeakDb;
using engine::testing::TestWorld;

constexpr int kRate = 44100;
constexpr double kMinute = 60.0;

// The built sounds as the record names them (file stems); the music's samples are the WAV the
// shipped Ogg was encoded from.
engine::ClipSource BuiltSounds() {
    auto cache = std::make_shared<std::map<std::string, std::shared_ptr<const engine::Pcm>>>();
    return [cache](const std::string& name) -> std::shared_ptr<const engine::Pcm> {
        auto& clip = (*cache)[name];
        if (!clip) {
            std::string error;
            auto pcm = engine::Pcm::ReadWav((std::filesystem::path(LUMIQ_SOUND_DIR) / (name + ".wav")).string(), error);
            EXPECT_TRUE(pcm.has_value()) << name << ": " << error;
            if (pcm) clip = std::make_shared<const engine::Pcm>(std::move(*pcm));
        }
        return clip;
    };
}

// Plays the game with taps, as a player would.
class Player {
public:
    explicit Player(TestWorld& tw) : tw_(tw) {}

    void Tap(engine::Vector2 screen) {
        tw_.Click(screen);
        tw_.Advance(0.25);
    }
    // Anything on a canvas: a game button, the video's close button.
    bool Press(const engine::Component* button, double pauseAfter = 0.6) {
        if (!button) return false;
        auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
        engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) return false;
        tw_.Click(canvas->CanvasToScreenPoint(rect->CanvasRect().Center()));
        tw_.Advance(pauseAfter);
        return true;
    }
    bool Press(const std::string& name, double pauseAfter = 0.6) {
        engine::GameObject* go = tw_.world().Find(name);
        return go && Press(go->GetComponent<Lumiq::ButtonBase>(), pauseAfter);
    }
    static const Lumiq::ButtonBase* ButtonUnder(engine::Component* root, const std::string& name) {
        if (!root) return nullptr;
        for (const Lumiq::ButtonBase* b : root->gameObject()->GetComponentsInChildren<Lumiq::ButtonBase>())
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }

    static Lumiq::Board* Board() {
        Lumiq::PlayController* play = Lumiq::PlayController::Instance();
        return play ? play->CurrentBoard() : nullptr;
    }
    static bool InPlay() {
        const Lumiq::PlayController* play = Lumiq::PlayController::Instance();
        return play && play->CurrentBoard() && !play->IsCleared() && !play->IsGameOver();
    }
    bool TakeTile(int id) {
        Lumiq::Board* board = Board();
        Lumiq::Tile* tile = board ? board->GetTile(id) : nullptr;
        engine::Camera* camera = engine::Camera::main();
        if (!tile || !camera) return false;
        Tap(camera->WorldToScreenPoint(tile->transform()->position()).xy());
        return true;
    }
    // Takes the free tile the level's clearing line starts with (or the planner's rule of thumb).
    bool TakeGoodTile() {
        Lumiq::Board* board = Board();
        if (!board) return false;
        if (board->Model().FreeTiles().empty()) {  // the last set is about to leave, or a tile to land
            tw_.Advance(0.2);
            return true;
        }
        const int capacity = Lumiq::PlayController::Instance()->QueueGroup()->GetAllowQueueCount();
        if (auto line = Lumiq::MovePlanner::FindClearingLine(board->Model(), capacity); line && !line->empty())
            return TakeTile(line->front());
        if (auto id = Lumiq::MovePlanner::ThumbChoice(board->Model(), capacity)) return TakeTile(*id);
        return false;
    }
    // How many tiles of each picture stand in the tray.
    static std::map<int, int> InTray(const Lumiq::PlayModel& model) {
        std::map<int, int> count;
        for (const auto& t : model.Tiles())
            if (model.IsInTray(t.id)) ++count[t.pattern];
        return count;
    }
    // Takes a free tile of a picture the tray holds fewer than two of: the tray fills up without
    // a set.
    bool TakeUnmatchedTile() {
        Lumiq::Board* board = Board();
        if (!board) return false;
        const Lumiq::PlayModel& model = board->Model();
        std::map<int, int> inTray = InTray(model);
        for (int id : model.FreeTiles())
            if (inTray[model.Find(id)->pattern] < 2) return TakeTile(id);
        return false;
    }
    // Plays for combos: gathers pairs while the tray has room, then completes their sets one take
    // after another.
    bool TakeForCombo() {
        Lumiq::Board* board = Board();
        if (!board) return false;
        const Lumiq::PlayModel& model = board->Model();
        std::map<int, int> inTray = InTray(model);
        std::map<int, std::vector<int>> freeByPattern;
        for (int id : model.FreeTiles()) freeByPattern[model.Find(id)->pattern].push_back(id);
        std::vector<int> completing, pairing, opening;
        for (const auto& [pattern, ids] : freeByPattern) {
            const int held = inTray[pattern];
            (held == 2 ? completing : held == 1 ? pairing : opening).push_back(ids.front());
        }
        const int used = model.UsedCount();
        if (completing.size() >= 2 || (!completing.empty() && used >= 5)) return TakeTile(completing.front());
        if (!pairing.empty() && used <= 4) return TakeTile(pairing.front());
        if (!opening.empty() && used <= 3) return TakeTile(opening.front());
        return TakeGoodTile();
    }
    // The open dialog's first (accept) or second (decline) button.
    bool AnswerDialog(bool accept) {
        Lumiq::MessageController* host = Lumiq::MessageController::Instance();
        Lumiq::MessageDialog* dialog = host && host->IsOpen() ? host->CurrentMessage() : nullptr;
        if (!dialog) return false;
        tw_.Advance(0.6);  // read it as it opens
        return Press(accept || !dialog->button2 ? dialog->button1.Get() : dialog->button2.Get());
    }
    // Watches the rewarded video to its end and closes it.
    bool WatchVideo() {
        platform::ads::AdOverlay* overlay = nullptr;
        const bool shown = tw_.RunUntil([&] {
            engine::GameObject* go = tw_.world().Find("AdOverlay");
            overlay = go ? go->GetComponentInChildren<platform::ads::AdOverlay>() : nullptr;
            return overlay && overlay->finished();
        }, 40.0);
        return shown && overlay->closeButton && Press(overlay->closeButton.Get());
    }

private:
    TestWorld& tw_;
};

TEST(SoundMix, AMinuteOfPlayNeverClipsAndTheMusicStaysUnderTheEffects) {
    TestWorld tw;
    Player player(tw);
    Nobrin::ListArray::ArrayControl::Seed(11);
    // From level 4 on: level 5 has pictures enough to fill the tray without a set.
    engine::PlayerPrefs::SetInt("SAVED_LEVEL", 3);
    Lumiq::Scenes::RegisterGameScenes(tw.world());
    tw.world().LoadScene(Lumiq::Scenes::kSplashScene);
    ASSERT_TRUE(tw.RunUntil([&] { return tw.world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0));
    tw.Advance(1.0);

    // The options from the menu: a button, the popup's sound, the close button.
    ASSERT_TRUE(player.Press("Options", 1.0));
    ASSERT_TRUE(Lumiq::OptionController::Instance()->IsOpen());
    ASSERT_TRUE(player.Press(Player::ButtonUnder(Lumiq::OptionController::Instance(), "Close"), 0.8));

    // Level 4, played to its end, with an undo and a shuffle on the way.
    ASSERT_TRUE(player.Press("Start", 0.5));
    {
        ASSERT_TRUE(tw.RunUntil(Player::InPlay, 10.0));
        tw.Advance(1.0);
        for (int take = 0; Player::InPlay() && take < 80; ++take) {
            if (take == 4) {
                ASSERT_TRUE(player.Press("Undo", 0.4));
            } else if (take == 8) {
                ASSERT_TRUE(player.Press("Shuffle", 0.7));
            }
            ASSERT_TRUE(player.TakeGoodTile()) << "take " << take;
        }
        ASSERT_TRUE(Lumiq::PlayController::Instance()->IsCleared());
        tw.Advance(3.0);  // the celebration, then the popup
        ASSERT_TRUE(player.Press(Player::ButtonUnder(Lumiq::LevelClearController::Instance(), "Next"), 0.5));
    }

    // Level 5, lost: the tray fills without a set, the extra slot is bought with a video, then the
    // tray fills again.
    ASSERT_TRUE(tw.RunUntil(Player::InPlay, 10.0));
    tw.Advance(1.0);
    bool watched = false;
    for (int take = 0; Player::InPlay() && take < 40; ++take) {
        if (Lumiq::MessageController::Instance()->IsOpen()) {
            ASSERT_TRUE(player.AnswerDialog(!watched));
            if (!watched) {
                ASSERT_TRUE(player.WatchVideo());
            }
            watched = true;
            tw.Advance(0.5);
            continue;
        }
        if (!player.TakeUnmatchedTile()) {
            ASSERT_TRUE(player.TakeGoodTile());
        }
    }
    ASSERT_TRUE(watched);
    ASSERT_TRUE(tw.RunUntil([] { return Lumiq::PlayController::Instance()->IsGameOver(); }, 5.0));
    tw.Advance(3.0);  // the tumble, then the popup
    ASSERT_TRUE(player.Press(Player::ButtonUnder(Lumiq::GameOverController::Instance(), "Retry"), 0.5));

    // Level 5 again, played for combos until the minute is over.
    while (tw.world().time() < kMinute) {
        if (!Player::InPlay()) {
            tw.Advance(0.5);
            continue;
        }
        ASSERT_TRUE(player.TakeForCombo());
    }

    const std::vector<engine::AudioEvent>& events = tw.backend().headlessAudio().Recorded();
    std::set<std::string> heard;
    for (const engine::AudioEvent& e : events)
        if (e.kind == engine::AudioEvent::Kind::Play) heard.insert(e.clip.substr(0, e.clip.find_first_of("123")));
    // Every sound the game has a moment for (the level start's has none).
    EXPECT_EQ(heard, (std::set<std::string>{"button", "clear", "combo", "drop", "gameover", "item", "match", "music",
                                            "pickup", "popup", "refill", "shuffle", "warn"}));

    const engine::RenderedRun run = engine::RenderEvents(events, tw.world().time(), kRate, BuiltSounds());
    std::size_t clipped = 0;
    for (std::int16_t s : run.output) clipped += s >= 32767 || s <= -32767 ? 1 : 0;
    EXPECT_EQ(clipped, 0u) << "samples at full scale";
    EXPECT_LE(PeakDb(run.effects), -3.0) << "the effects together, before the limiter";
    const double effects = LevelDb(run.effects, kRate), music = LevelDb(run.music, kRate);
    EXPECT_GE(effects - music, 8.0) << "effects " << effects << " dBFS, music " << music << " dBFS";
    EXPECT_LE(effects - music, 11.0) << "the music should still be heard: effects " << effects << " dBFS, music "
                                     << music << " dBFS";
    std::printf("effects peak %.1f dBFS, level %.1f dBFS; music peak %.1f dBFS, level %.1f dBFS; limiter %.1f dB\n",
                PeakDb(run.effects), effects, PeakDb(run.music), music, Db(run.lowestGain));
}

}  // namespace
