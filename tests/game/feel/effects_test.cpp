// SPDX-License-Identifier: MIT
// The moments of play, in the shipped play scene: a set leaving (its burst, and a streak's), the
// Shuffle's turn, the tray's warning and the confetti of a cleared level. What they show follows
// the rules of the level at every moment; how long they last changes nothing of the game.

#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scripts/InGame/ComboCue.h"
#include "GameData/Scripts/InGame/ConfettiBurst.h"
#include "GameData/Scripts/InGame/MatchBurst.h"
#include "GameData/Scripts/InGame/TileIcon.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "game/feel/ShippedGame.h"

namespace feel_test {
namespace {

using Lumiq::MatchBurst;

class Moments : public ShippedGame {
protected:
    // Level 1: one layer of twelve free tiles. The deal is made here: tiles 3k, 3k+1 and 3k+2
    // show picture k (four pictures).
    void PlayLevelOne() {
        PlayLevel(1);
        for (int id = 0; id < 12; ++id) CurrentBoard()->AssignPattern(id, id / 3);
    }
    Tile* TileOf(int id) { return CurrentBoard()->GetTile(id); }
    void TapIds(std::initializer_list<int> ids, double gap) {
        for (int id : ids) {
            Tap(TileOf(id));
            tw.Advance(gap);
        }
    }
    // Runs frames until the tray holds fewer tiles than `before`: a set has left (by the rules).
    bool RunUntilASetLeaves(int before, double maxSeconds = 1.0) {
        return tw.RunUntil([&] { return CurrentBoard()->Model().UsedCount() < before; }, maxSeconds);
    }
    std::vector<MatchBurst*> Bursts() { return tw.world().FindObjectsOfType<MatchBurst>(); }
    // Something of the burst can still be seen.
    static bool Showing(const MatchBurst& burst) {
        if (burst.pop->color().a > 0.01f || burst.flash->color().a > 0.01f || burst.ring->color().a > 0.01f) return true;
        for (const auto& s : burst.sparkles)
            if (s->gameObject()->activeInHierarchy() && s->transform()->localScale().x > 0.01f) return true;
        return false;
    }
};

TEST_F(Moments, ASetSquashesOntoItsMiddleAndBurstsInItsColoursForAThirdOfASecond) {
    PlayLevelOne();
    TapIds({0, 1, 2}, 0.05);
    ASSERT_TRUE(RunUntilASetLeaves(3));
    const double left = tw.world().time();
    Lumiq::SelectQueueGroup* tray = Tray();
    const Vector3 middle = tray->SlotPosition(*tray->QueueList[1]);

    ASSERT_TRUE(tw.RunUntil([&] { return !Bursts().empty(); }, 0.5)) << "the burst comes when the set has met";
    EXPECT_LE(tw.world().time() - left, Lumiq::Board::kCollapseDuration + 1.5 / 60.0);
    MatchBurst* burst = Bursts().front();
    EXPECT_NEAR(burst->transform()->position().x, middle.x, 1e-3f) << "on the middle tile of the three";
    EXPECT_NEAR(burst->transform()->position().y, middle.y, 1e-3f);
    EXPECT_EQ(burst->popIcon->sprite(), CurrentBoard()->PatternPicture(0)) << "the set's picture pops";

    // Its sparkles fly in the picture's colours (and gold).
    const auto palette = Play()->PatternColors.at(0);
    int shown = 0;
    for (const auto& sparkle : burst->sparkles) {
        if (!sparkle->gameObject()->activeInHierarchy()) continue;
        ++shown;
        const engine::Color c = sparkle->gameObject()->GetComponent<engine::SpriteRenderer>()->color();
        const bool known = c == burst->streakColor ||
                           std::any_of(palette.begin(), palette.end(), [&](engine::Color p) { return p == c; });
        EXPECT_TRUE(known) << "a sparkle in a colour of another picture";
    }
    EXPECT_EQ(shown, static_cast<int>(MatchBurst::kOrdinarySparkles));
    EXPECT_EQ(Play()->Streak(), 1);

    // 0.25 to 0.35 s from the set leaving to the last of its light.
    tw.Advance(0.25 - (tw.world().time() - left));
    EXPECT_TRUE(Showing(*burst)) << "over before a quarter of a second";
    tw.Advance(0.36 - (tw.world().time() - left));
    EXPECT_FALSE(Showing(*burst)) << "still showing after 0.35 s";
    EXPECT_EQ(Bursts().size(), 1u);
}

TEST_F(Moments, SetsWithinASecondOfEachOtherMakeAStreakWithItsBadge) {
    PlayLevelOne();
    Lumiq::ComboCue* cue = Play()->Combo.Get();
    ASSERT_NE(cue, nullptr);
    TapIds({0, 1, 3, 4, 6, 7}, 0.3);
    TapIds({2}, 0.5);  // the first set
    EXPECT_EQ(Play()->Streak(), 1);
    TapIds({5}, 0.45);  // the second, 0.5 s after the first
    EXPECT_EQ(Play()->Streak(), 2);
    EXPECT_GT(cue->transform()->localScale().x, 0.5f) << "the badge shows the streak";
    EXPECT_EQ(cue->label->text(), "\u00D7" "2");
    EXPECT_EQ(Bursts().size(), 2u);
    for (const auto& sparkle : Bursts().back()->sparkles)
        EXPECT_TRUE(sparkle->gameObject()->activeInHierarchy()) << "a streak bursts with every sparkle";

    tw.Advance(1.05);  // the third set comes more than a second later: a new streak begins
    EXPECT_EQ(cue->transform()->localScale().x, 0.0f) << "the badge has gone";
    TapIds({8}, 0.4);
    EXPECT_EQ(Play()->Streak(), 1);
    EXPECT_EQ(cue->transform()->localScale().x, 0.0f);
}

TEST_F(Moments, ShuffleTurnsTheTilesOverAndShowsTheNewPicturesHalfway) {
    PlayLevel(4);
    Lumiq::Board* board = CurrentBoard();
    std::vector<engine::Ref<Tile>> tiles;
    for (const auto& ref : board->TileList()) tiles.push_back(ref);
    const auto shownPicture = [](const Tile& t) { return t.icon->gameObject()->GetComponent<engine::SpriteRenderer>()->sprite(); };

    Play()->DoShuffle();
    int edgeOn = 0;
    int newPictureWhileTurning = 0;
    for (double t = 0.0; t < 0.5; t += 1.0 / 60.0) {
        tw.Step();
        for (const auto& ref : tiles) {
            const Tile* tile = ref.Get();
            if (!tile->IsTurning()) continue;
            const float width = tile->transform()->localScale().x;
            if (width < 0.2f) ++edgeOn;
            if (width > 0.5f && shownPicture(*tile) == board->PatternPicture(tile->PatternIndex)) ++newPictureWhileTurning;
        }
    }
    EXPECT_GT(edgeOn, 0) << "the tiles turn";
    EXPECT_GT(newPictureWhileTurning, 0) << "and come round showing the new picture";
    for (const auto& ref : tiles) {
        const Tile* tile = ref.Get();
        EXPECT_FALSE(tile->IsTurning()) << "the turn takes at most half a second";
        EXPECT_EQ(shownPicture(*tile), board->PatternPicture(board->Model().Find(tile->UniqueID)->pattern));
        EXPECT_FLOAT_EQ(tile->transform()->localScale().x, 1.0f);
    }

    // A tile taken while it turns goes to the tray showing its new picture, at the tray's size.
    Play()->DoShuffle();
    tw.Step(3);
    Tile* taken = nullptr;
    for (Tile* t : FreeTiles())
        if (t->IsTurning()) taken = t;
    ASSERT_NE(taken, nullptr);
    Tap(taken);
    EXPECT_FALSE(taken->IsTurning());
    EXPECT_EQ(shownPicture(*taken), board->PatternPicture(board->Model().Find(taken->UniqueID)->pattern));
    tw.Advance(0.5);
    EXPECT_FLOAT_EQ(taken->transform()->localScale().x, Tray()->queueSize);
}

TEST_F(Moments, TheTrayWarnsFromItsLastSlotButOneUntilASetLeaves) {
    PlayLevelOne();
    Lumiq::SelectQueueGroup* tray = Tray();
    engine::SpriteRenderer* rim = tray->warning.Get();
    ASSERT_NE(rim, nullptr);
    TapIds({0, 3, 6, 9, 1}, 0.3);
    EXPECT_FALSE(tray->IsWarning()) << "five of seven";
    EXPECT_EQ(rim->color().a, 0.0f);

    tw.backend().headlessAudio().ClearRecorded();
    TapIds({4}, 0.0);  // six of seven
    EXPECT_TRUE(tray->IsWarning()) << "the rules say so at once";
    tw.Advance(0.4);
    const float bright = rim->color().a;
    EXPECT_GT(bright, 0.3f) << "it lights up once the tile has landed";
    float lowest = bright;
    float highest = bright;
    for (int frame = 0; frame < 60; ++frame) {
        tw.Step();
        lowest = std::min(lowest, rim->color().a);
        highest = std::max(highest, rim->color().a);
    }
    EXPECT_GT(highest - lowest, 0.3f) << "and pulses";
    const std::vector<std::string> heard = Heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "warn"), 1) << "with one warning sound";

    tw.Advance(6.0);
    const float held = rim->color().a;
    tw.Advance(0.5);
    EXPECT_EQ(rim->color().a, held) << "after a few seconds it stays lit without pulsing";
    EXPECT_GT(held, 0.3f);

    TapIds({2}, 0.0);  // the seventh tile completes a set: the tray is not full any more
    ASSERT_TRUE(RunUntilASetLeaves(7));
    EXPECT_FALSE(tray->IsWarning());
    tw.Advance(0.3);
    EXPECT_EQ(rim->color().a, 0.0f) << "gone when a set leaves";
}

TEST_F(Moments, ALostLevelPutsTheWarningOut) {
    PlayLevelOne();
    TapIds({0, 3, 6, 9, 1, 4}, 0.3);
    ASSERT_TRUE(Tray()->IsWarning());
    Play()->GameOver();
    EXPECT_FALSE(Tray()->IsWarning());
    tw.Advance(0.3);
    EXPECT_EQ(Tray()->warning->color().a, 0.0f);
}

TEST_F(Moments, AClearedLevelThrowsConfettiOverTheWholeScreen) {
    PlayLevelOne();
    Lumiq::ConfettiBurst* confetti = Play()->Confetti.Get();
    ASSERT_NE(confetti, nullptr);
    EXPECT_EQ(confetti->Flying(), 0);
    for (int id = 0; id < 12; ++id) {
        Tap(TileOf(id));
        tw.Advance(0.25);
    }
    ASSERT_TRUE(tw.RunUntil([&] { return log.Contains("Level cleared: 1"); }, 2.0));
    EXPECT_GE(confetti->Flying(), 40);

    // Where the pieces are, and how they are turned, a little later and once they fall.
    struct Seen {
        Vector2 at;
        float rotation;
    };
    auto look = [&] {
        std::vector<Seen> seen;
        for (const auto& piece : confetti->pieces) {
            const auto* rect = piece->gameObject()->GetComponent<engine::RectTransform>();
            seen.push_back({rect->anchoredPosition(), piece->transform()->localRotation()});
        }
        return seen;
    };
    tw.Advance(0.8);
    const std::vector<Seen> early = look();
    tw.Advance(1.0);
    const std::vector<Seen> later = look();
    float left = 1e9f;
    float right = -1e9f;
    int falling = 0;
    int spinning = 0;
    for (std::size_t i = 0; i < early.size(); ++i) {
        left = std::min(left, later[i].at.x);
        right = std::max(right, later[i].at.x);
        if (later[i].at.y < early[i].at.y - 100.0f) ++falling;
        if (std::abs(later[i].rotation - early[i].rotation) > 90.0f) ++spinning;
    }
    EXPECT_LT(left, 250.0f) << "the burst reaches the left edge";
    EXPECT_GT(right, 830.0f) << "and the right one";
    EXPECT_GT(falling, static_cast<int>(early.size()) * 9 / 10);
    EXPECT_GT(spinning, static_cast<int>(early.size()) * 9 / 10);

    tw.Advance(Lumiq::ConfettiBurst::kMaxLife);
    EXPECT_EQ(confetti->Flying(), 0);
    for (const auto& piece : confetti->pieces) EXPECT_EQ(piece->transform()->localScale().x, 0.0f);
}

TEST_F(Moments, EveryPictureHasTheColoursItBurstsIn) {
    const auto pictures = Lumiq::Scenes::PatternPictures();
    const auto palettes = Lumiq::Scenes::PatternPalettes();
    ASSERT_EQ(palettes.size(), pictures.size());
    for (std::size_t i = 0; i < palettes.size(); ++i) EXPECT_GE(palettes[i].size(), 2u) << "picture " << i;
    EXPECT_FALSE(log.Contains("PatternColors:"));
}

}  // namespace
}  // namespace feel_test
