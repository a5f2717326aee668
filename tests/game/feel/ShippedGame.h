// SPDX-License-Identifier: MIT
#pragma once

// The game as it ships (its scenes, templates, art and sounds) in the headless world, brought to
// the main menu or into a level, for the tests of how moves look: what is drawn where and above
// what, frame by frame.
//
//   class MyTest : public feel_test::ShippedGame {};
//   TEST_F(MyTest, ...) { PlayLevel(10); Tile* t = HighestFreeTile(); ... }

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/EffectRandom.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Localization.h"
#include "support/TestWorld.h"

namespace feel_test {

using engine::Vector2;
using engine::Vector3;
using Lumiq::Tile;

// A sprite's box on the screen plane (the game draws its tiles unrotated).
struct Box {
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const {
        constexpr float kTouch = 1e-3f;  // boxes that only touch do not draw over each other
        return left < o.right - kTouch && o.left < right - kTouch && bottom < o.top - kTouch && o.bottom < top - kTouch;
    }
};

inline bool Drawn(const engine::SpriteRenderer* r) {
    return r->gameObject()->activeInHierarchy() && r->enabled() && r->sprite() && r->color().a > 0.0f;
}

inline Box BoxOf(const engine::SpriteRenderer* r) {
    const Vector3 p = r->transform()->position();
    const Vector3 s = r->transform()->lossyScale();
    const float w = std::abs(r->size().x * s.x) * 0.5f;
    const float h = std::abs(r->size().y * s.y) * 0.5f;
    return {p.x - w, p.y - h, p.x + w, p.y + h};
}

inline bool IsPartOf(const engine::GameObject* object, const Tile& tile) {
    for (const engine::Transform* t = object->transform(); t != nullptr; t = t->parent())
        if (t == tile.transform()) return true;
    return false;
}

class ShippedGame : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Localization::SetLanguage(Language());
        Nobrin::ListArray::ArrayControl::Seed(7);
        Lumiq::EffectRandom::Seed(7);
        Prepare();
        Lumiq::Scenes::RegisterGameScenes(tw.world());
        tw.world().LoadScene(Lumiq::Scenes::kSplashScene);
        ASSERT_TRUE(tw.RunUntil([&] { return tw.world().activeScene() == Lumiq::Scenes::kMainScene; }, 15.0));
        tw.Advance(1.0);
    }
    void TearDown() override { platform::Localization::Reset(); }

    virtual std::string Language() const { return "en"; }
    // Before the splash scene is loaded (stored options, say).
    virtual void Prepare() {}

    static Lumiq::PlayController* Play() { return Lumiq::PlayController::Instance(); }
    static Lumiq::Board* CurrentBoard() { return Play() ? Play()->CurrentBoard() : nullptr; }
    static Lumiq::SelectQueueGroup* Tray() { return Play() ? Play()->QueueGroup() : nullptr; }
    static bool Playing() { return Play() && CurrentBoard() && Play()->State() == Lumiq::PlayState::Playing; }

    // From the main menu into `level`, with its board popped in.
    void PlayLevel(int level) {
        Lumiq::LevelManager::Instance()->SelectedLevel = level;
        tw.world().FindObjectOfType<Lumiq::MainMenuController>()->DoStart();
        ASSERT_TRUE(tw.RunUntil(Playing, 10.0));
        tw.Advance(1.0);
        tw.backend().headlessAudio().ClearRecorded();
    }

    std::vector<Tile*> FreeTiles() const {
        std::vector<Tile*> tiles;
        for (int id : CurrentBoard()->Model().FreeTiles())
            if (Tile* t = CurrentBoard()->GetTile(id)) tiles.push_back(t);
        return tiles;
    }
    Tile* HighestFreeTile() const {
        Tile* best = nullptr;
        for (Tile* t : FreeTiles())
            if (!best || t->Y() > best->Y()) best = t;
        return best;
    }

    // A tap on the tile the way a finger makes it: pressed in one frame, released in the next
    // (the release hands the tile on).
    void Tap(const Tile* tile) {
        const Vector2 at = engine::Camera::main()->WorldToScreenPoint(tile->transform()->position()).xy();
        tw.input().FeedMouseMove(at);
        tw.input().FeedMouseButton(true, at);
        tw.Step();
        tw.input().FeedMouseButton(false, at);
        tw.Step();
    }

    // The highest draw order among the sprites drawn where `tile` is, not counting its own nor
    // those of other tiles in the air (tiles flying together share their order).
    int HighestOrderUnder(const Tile& tile, bool* crossesATile = nullptr) {
        const Box box = BoxOf(tile.Face());
        int highest = INT32_MIN;
        for (const engine::SpriteRenderer* r : tw.world().FindObjectsOfType<engine::SpriteRenderer>()) {
            if (!Drawn(r) || IsPartOf(r->gameObject(), tile) || !BoxOf(r).Overlaps(box)) continue;
            const Tile* other = r->gameObject()->GetComponentInParent<Tile>();
            if (other != nullptr && other->Face()->sortingOrder() == Tile::kFlightOrder) continue;
            highest = std::max(highest, r->sortingOrder());
            if (crossesATile && r->gameObject()->GetComponent<Tile>()) *crossesATile = true;
        }
        return highest;
    }
    // The lowest order the tile itself draws at (its face; its picture draws above it).
    static int OwnOrder(const Tile& tile) {
        int lowest = tile.Face()->sortingOrder();
        for (const engine::SpriteRenderer* r : tile.gameObject()->GetComponentsInChildren<engine::SpriteRenderer>())
            if (Drawn(r)) lowest = std::min(lowest, r->sortingOrder());
        return lowest;
    }

    std::vector<std::string> Heard() {
        std::vector<std::string> names;
        for (const auto& e : tw.backend().headlessAudio().Recorded())
            if (e.kind == engine::AudioEvent::Kind::Play) names.push_back(e.clip);
        return names;
    }

    engine::LogCapture log;
    engine::testing::TestWorld tw;
};

}  // namespace feel_test
