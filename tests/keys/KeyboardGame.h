// SPDX-License-Identifier: MIT
#pragma once

// The shipped game in the headless world, from its splash to the main menu, played from the
// keyboard: keys pressed as a player's fingers press them, and what the two focuses (the ring over
// the buttons, the ring over the board's tiles) stand on.
//
//   class MyTest : public keys_test::KeyboardGame {};
//   TEST_F(MyTest, ...) { StartLevel(); TabTo("Undo"); Key(KeyCode::Return); ... }

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/Controllers/TutorialController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/InGame/TileFocus.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "GameData/Scripts/UI/Shortcuts/FocusRing.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "platform/Localization.h"
#include "support/TestWorld.h"

namespace keys_test {

using engine::KeyCode;
using Lumiq::FocusDirection;

class KeyboardGame : public ::testing::Test {
protected:
    void SetUp() override {
        Nobrin::ListArray::ArrayControl::Seed(7);
        if (SavedLevel() > 0) tw.world().prefs().SetInt(Lumiq::LevelManager::kSavedLevelKey, SavedLevel());
        Lumiq::Scenes::RegisterGameScenes(tw.world());
        tw.world().LoadScene(Lumiq::Scenes::kSplashScene);
        ASSERT_TRUE(tw.RunUntil([&] { return InMenu(); }, 15.0));
        Settle();
    }

    // The highest level cleared before the game starts: 1 opens level 2 (level 1 has the
    // tutorial and free items).
    virtual int SavedLevel() const { return 1; }

    static Lumiq::PlayController* Play() { return Lumiq::PlayController::Instance(); }
    static Lumiq::Board* CurrentBoard() { return Play() ? Play()->CurrentBoard() : nullptr; }
    static bool Playing() {
        const Lumiq::PlayController* play = Play();
        return play && play->CurrentBoard() && play->State() == Lumiq::PlayState::Playing;
    }
    bool InMenu() { return tw.world().activeScene() == Lumiq::Scenes::kMainScene; }
    static bool OptionsOpen() { return Lumiq::OptionController::Instance()->IsOpen(); }
    static int TrayCount() { return static_cast<int>(Play()->QueueGroup()->TileList().size()); }
    // The text of the dialog on screen, or empty.
    static std::string Dialog() {
        const Lumiq::MessageDialog* dialog = Lumiq::MessageController::Instance()->CurrentMessage();
        return dialog && dialog->comment ? dialog->comment->text() : std::string();
    }
    static std::string Phrase(const char* key) { return platform::Localization::Get(key); }

    // Long enough for any popup, dialog or transition to finish its animation.
    void Settle() { tw.Advance(1.5); }
    void Key(KeyCode key, std::initializer_list<KeyCode> held = {}) {
        tw.PressKey(key, held);
        Settle();
    }

    // Enter in the main menu starts the selected level.
    void StartLevel() {
        ASSERT_TRUE(InMenu());
        tw.PressKey(KeyCode::Return);
        ASSERT_TRUE(tw.RunUntil(Playing, 10.0)) << "Enter did not start the level";
        Settle();
    }

    // ---- the ring over the buttons ----
    static Lumiq::FocusRing* Ring() { return Lumiq::FocusRing::Instance(); }
    static std::string Ringed() {
        const engine::GameObject* button = Ring() ? Ring()->Focused() : nullptr;
        return button ? button->name() : std::string();
    }
    // Tab until the ring stands on the button of that name; a whole round without it fails.
    void TabTo(const std::string& name) {
        for (int i = 0; i < 20; ++i) {
            if (Ringed() == name) return;
            tw.PressKey(KeyCode::Tab);
            tw.Step(2);
        }
        FAIL() << "Tab never reached " << name;
    }
    // Every button Tab visits from where the ring stands, once round.
    std::vector<std::string> TabRound(bool backwards = false) {
        std::vector<std::string> seen;
        for (int i = 0; i < 30; ++i) {
            if (backwards)
                tw.PressKey(KeyCode::Tab, {KeyCode::LeftShift});
            else
                tw.PressKey(KeyCode::Tab);
            tw.Step(2);
            const std::string name = Ringed();
            if (!seen.empty() && name == seen.front()) break;
            seen.push_back(name);
        }
        return seen;
    }

    // ---- the ring over the tiles ----
    static Lumiq::TileFocus* TileRing() { return Lumiq::TileFocus::Instance(); }
    static std::optional<int> FocusedTile() { return TileRing() ? TileRing()->Focused() : std::nullopt; }
    static const char* ArrowName(FocusDirection d) { return Lumiq::ToString(d); }
    static KeyCode Arrow(FocusDirection d) {
        switch (d) {
            case FocusDirection::Left: return KeyCode::LeftArrow;
            case FocusDirection::Right: return KeyCode::RightArrow;
            case FocusDirection::Up: return KeyCode::UpArrow;
            case FocusDirection::Down: return KeyCode::DownArrow;
        }
        return KeyCode::RightArrow;
    }
    // The arrows that take the focus from where it stands to tile `id` (fewest presses), worked
    // out on the rules as the focus moves on them; none when the arrows cannot get there.
    static std::optional<std::vector<FocusDirection>> ArrowsTo(int id) {
        const std::optional<int> from = FocusedTile();
        if (!from) return std::nullopt;
        const Lumiq::PlayModel& model = CurrentBoard()->Model();
        std::unordered_map<int, std::pair<int, FocusDirection>> cameFrom;
        std::queue<int> todo;
        todo.push(*from);
        cameFrom[*from] = {*from, FocusDirection::Left};
        while (!todo.empty()) {
            const int at = todo.front();
            todo.pop();
            if (at == id) break;
            for (FocusDirection d : {FocusDirection::Left, FocusDirection::Right, FocusDirection::Up, FocusDirection::Down}) {
                const std::optional<int> next = Lumiq::TileFocus::InDirection(model, at, d);
                if (next && !cameFrom.count(*next)) {
                    cameFrom[*next] = {at, d};
                    todo.push(*next);
                }
            }
        }
        if (!cameFrom.count(id)) return std::nullopt;
        std::vector<FocusDirection> path;
        for (int at = id; at != *from; at = cameFrom[at].first) path.insert(path.begin(), cameFrom[at].second);
        return path;
    }
    // Arrows to tile `id`, each press checked to land where the rules say.
    void FocusOn(int id) {
        if (!FocusedTile()) tw.PressKey(KeyCode::RightArrow);  // the first press shows the focus
        ASSERT_TRUE(FocusedTile()) << "an arrow did not show the board's focus";
        const auto path = ArrowsTo(id);
        ASSERT_TRUE(path) << "the arrows cannot reach tile " << id << " from tile " << *FocusedTile();
        for (FocusDirection d : *path) {
            const std::optional<int> expected = Lumiq::TileFocus::InDirection(CurrentBoard()->Model(), *FocusedTile(), d);
            tw.PressKey(Arrow(d));
            ASSERT_EQ(FocusedTile(), expected) << ArrowName(d);
        }
        ASSERT_EQ(FocusedTile(), id);
    }
    // The focus stands on a free tile and its ring is drawn on that tile, or it is not shown.
    static ::testing::AssertionResult FocusOnAFreeTile() {
        const std::optional<int> id = FocusedTile();
        if (!id) return ::testing::AssertionSuccess();
        if (!CurrentBoard()->Model().IsFree(*id))
            return ::testing::AssertionFailure() << "the focus stands on tile " << *id << ", which is not free";
        const Lumiq::Tile* tile = CurrentBoard()->GetTile(*id);
        const engine::Transform* ring = tile ? tile->transform()->Find("TileFocusRing") : nullptr;
        if (ring == nullptr || !ring->gameObject()->activeInHierarchy())
            return ::testing::AssertionFailure() << "no ring drawn on the focused tile " << *id;
        return ::testing::AssertionSuccess();
    }

    std::size_t SoundMark() { return tw.backend().headlessAudio().Recorded().size(); }
    bool Heard(const std::string& clip, std::size_t since) {
        const auto& events = tw.backend().headlessAudio().Recorded();
        for (std::size_t i = since; i < events.size(); ++i)
            if (events[i].kind == engine::AudioEvent::Kind::Play && events[i].clip == clip) return true;
        return false;
    }

    engine::testing::TestWorld tw;
};

}  // namespace keys_test
