// SPDX-License-Identifier: MIT
// The level's rules on their own, as tables: covering, where a taken tile lands, what a test takes
// out, Undo, the locked slot, when the tray is judged, combos, the clear, the shuffle, dealing and
// the snapshot's fit. No scene object is involved.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GameData/Scripts/InGame/PlayModel.h"
#include "Nobrin/ListArray/ArrayControl.h"

namespace {

using Lumiq::PlayModel;
using Kind = PlayModel::EventKind;
using engine::Vector3;

// Seven ordinary slots and one extra slot, as the play scene's tray.
const std::vector<bool> kTray = {false, false, false, false, false, false, false, true};

// One free tile per letter, far apart in one layer; the letter is its pattern (A = 0). Ids count
// from 0 in letter order.
PlayModel Flat(const std::string& letters, std::vector<bool> slots = kTray) {
    // Tile i stands at x = 2i in layer 0, well beyond the covering distance of 0.9, so a test can
    // take the tiles in any order. "AB" gives pattern 0 at x 0 and pattern 1 at x 2. Letters must
    // be capitals from A on, or the pattern would be negative or out of step with Row.
    std::vector<PlayModel::TileSpec> tiles;
    for (std::size_t i = 0; i < letters.size(); ++i)
        tiles.push_back({static_cast<int>(i), 0, {2.0f * static_cast<float>(i), 0.0f, 0.0f}, letters[i] - 'A'});
    return PlayModel(std::move(tiles), slots);
}

// The row, a letter per tile.
std::string Row(const PlayModel& m) {
    // The reverse of Flat, from left to right in the tray. Each id in the row is looked up without
    // a check, so the model must still know it.
    std::string out;
    for (int id : m.Row()) out += static_cast<char>('A' + m.Find(id)->pattern);
    return out;
}
// The same letters in the order the tiles were taken, which differs from the row as soon as a tile
// is put beside its like: A, B, A stand as AAB but were taken as ABA.
std::string Taking(const PlayModel& m) {
    std::string out;
    for (int id : m.TakingOrder()) out += static_cast<char>('A' + m.Find(id)->pattern);
    return out;
}

// The first event of this kind, or null. The pointer leads into the given list, so it is valid
// only while that list lives unchanged; with a list returned by a call, it must be used within the
// same expression.
const PlayModel::Event* Find(const PlayModel::Events& events, Kind kind) {
    for (const PlayModel::Event& e : events)
        if (e.kind == kind) return &e;
    return nullptr;
}
bool Has(const PlayModel::Events& events, Kind kind) { return Find(events, kind) != nullptr; }

// Takes the tiles with these ids, each at its own moment `gap` seconds apart from `start`.
PlayModel::Events TakeAll(PlayModel& m, const std::vector<int>& ids, double start = 0.0, double gap = 0.0) {
    PlayModel::Events all;
    double now = start;
    for (int id : ids) {
        const PlayModel::Events e = m.Take(id, now);
        all.insert(all.end(), e.begin(), e.end());
        now += gap;
    }
    return all;
}

// Distance is measured in x and y alone and must be strictly below 0.9. For the diagonal case it
// is the root of 0.63² + 0.63² = 0.794, about 0.891, so the tile is covered; for the negative
// places 0.5 and 0.4 give about 0.64. In the three-layer case tile 2 lies 0.8 from tile 0 and
// covers it too.
TEST(PlayModelCovering, ATileIsFreeExactlyWhenNoHigherTileOnTheBoardLiesWithinPointNine) {
    struct Case {
        const char* name;
        std::vector<PlayModel::TileSpec> tiles;  // id, layer, origin
        std::vector<bool> free;
    };
    const std::vector<Case> cases = {
        {"0.89 apart across layers: covered", {{0, 1, {0, 0, 0}}, {1, 2, {0.89f, 0, 0}}}, {false, true}},
        {"0.9 apart across layers: free", {{0, 1, {0, 0, 0}}, {1, 2, {0.9f, 0, 0}}}, {true, true}},
        {"diagonal 0.63, 0.63: covered", {{0, 1, {0, 0, 0}}, {1, 2, {0.63f, 0.63f, 0}}}, {false, true}},
        {"depth does not count", {{0, 1, {0, 0, 0}}, {1, 2, {0.5f, 0, 7}}}, {false, true}},
        {"same layer, same place: both free", {{0, 0, {0, 0, 0}}, {1, 0, {0, 0, 0}}}, {true, true}},
        {"only a strictly higher layer covers",
         {{0, 0, {0, 0, 0}}, {1, 1, {0.4f, 0, 0}}, {2, 2, {0.8f, 0, 0}}},
         {false, false, true}},
        {"tiles far apart in negative places", {{0, 0, {-40, -40, 0}}, {1, 1, {-40.5f, -39.6f, 0}}}, {false, true}},
    };
    for (const Case& c : cases) {
        const PlayModel m(c.tiles, kTray);
        // Ids count from 0 in list order, so the index into free is also the tile's id.
        for (std::size_t i = 0; i < c.free.size(); ++i) EXPECT_EQ(m.IsFree(static_cast<int>(i)), c.free[i]) << c.name << ", tile " << i;
        EXPECT_TRUE(m.BrokenRules(true).empty()) << c.name;
    }
}

TEST(PlayModelCovering, TakingFreesAtOnceAndUndoCoversAgain) {
    // Three tiles stacked: 0 under 1 under 2, and a free tile 3 apart.
    PlayModel m({{0, 0, {0, 0, 0}, 0}, {1, 1, {0.2f, 0, 0}, 1}, {2, 2, {0.4f, 0, 0}, 2}, {3, 0, {5, 0, 0}, 3}}, kTray);
    // All three lie within 0.4 of each other, so tile 0 has two covers, 1 and 2, and tile 1 has
    // one.
    EXPECT_FALSE(m.IsFree(0));
    EXPECT_FALSE(m.IsFree(1));

    PlayModel::Events e = m.Take(2, 0.0);
    ASSERT_TRUE(Has(e, Kind::Taken));
    ASSERT_NE(Find(e, Kind::Freed), nullptr);
    EXPECT_EQ(Find(e, Kind::Freed)->ids, std::vector<int>{1}) << "only the tile it was the last cover of";
    EXPECT_TRUE(m.IsFree(1));
    EXPECT_FALSE(m.IsFree(0)) << "tile 1 still lies on it";
    EXPECT_FALSE(m.IsFree(2)) << "a tile in the tray is not free";

    // Now the last cover of tile 0 goes. Taking tile 2 had already removed the other one.
    e = m.Take(1, 0.05);
    EXPECT_EQ(Find(e, Kind::Freed)->ids, std::vector<int>{0});
    // Tile 1 goes back and covers tile 0 again, but is free itself, since tile 2 is still in the
    // tray.
    e = m.Undo(0.1);
    ASSERT_NE(Find(e, Kind::Covered), nullptr);
    EXPECT_EQ(Find(e, Kind::Covered)->ids, std::vector<int>{0});
    EXPECT_TRUE(m.IsFree(1));
    EXPECT_TRUE(m.BrokenRules(false).empty());
}

TEST(PlayModelCovering, QuickTriplesOnTopOfTheLastTilesFreeEveryTileBeneath) {
    // Three tiles of one picture lying on three others; tapped quickly, then judged: the three
    // beneath are free, whatever the gaps between the taps.
    for (double gap : {0.0, 0.05, 0.1, 0.15, 0.2, 0.3}) {
        std::vector<PlayModel::TileSpec> tiles;
        // Each upper tile, ids 3 to 5, lies exactly on the lower one whose id is 3 less, so every
        // take frees one tile.
        for (int i = 0; i < 3; ++i) {
            tiles.push_back({i, 0, {2.0f * i, 0, 0}, 1});      // beneath
            tiles.push_back({i + 3, 1, {2.0f * i, 0, 0}, 0});  // on top, one picture
        }
        PlayModel m(tiles, kTray);
        TakeAll(m, {3, 4, 5}, 0.0, gap);
        // The last take is at twice the gap, and a further second is well past the 0.2 s after
        // which the tray is judged. For a gap of 0.3 that is 0.6 + 1.0 = 1.6.
        const PlayModel::Events judged = m.Advance(gap * 2 + 1.0);
        EXPECT_TRUE(Has(judged, Kind::Matched)) << "gap " << gap;
        EXPECT_EQ(m.FreeTiles(), (std::vector<int>{0, 1, 2})) << "gap " << gap;
        EXPECT_TRUE(m.BrokenRules(true).empty()) << "gap " << gap;
    }
}

// A tile whose pattern is not in the tray goes to the right end, as D does after ABB. Otherwise
// the tiles to the right make room: A added to ABBD pushes B, B and D one slot on. Nothing is
// judged here, so three of a kind stay, as in AAAB.
TEST(PlayModelTray, ATakenTileLandsRightAfterTheRightmostTileOfItsPattern) {
    struct Case {
        // The row before the last take follows the same rule and need not read like this string:
        // ABCAB already stands as AABBC when the C arrives.
        const char* before;  // taken first, in this order
        char added;
        const char* row;     // the row afterwards
    };
    const Case cases[] = {
        {"", 'A', "A"},           {"AB", 'B', "ABB"},     {"ABBD", 'A', "AABBD"}, {"ABB", 'D', "ABBD"},
        {"AAB", 'A', "AAAB"},     {"BAAD", 'A', "BAAAD"}, {"ABCAB", 'C', "AABBCC"},
    };
    for (const Case& c : cases) {
        const std::string letters = std::string(c.before) + c.added;
        PlayModel m = Flat(letters);
        std::vector<int> ids(letters.size());
        for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int>(i);
        TakeAll(m, ids);
        EXPECT_EQ(Row(m), c.row) << c.before << " + " << c.added;
        EXPECT_EQ(Taking(m), letters) << "the taking order is kept";
        EXPECT_EQ(m.UsedCount(), static_cast<int>(letters.size()));
        EXPECT_TRUE(m.BrokenRules(false).empty()) << c.before << " + " << c.added;
    }
}

TEST(PlayModelTray, ATestTakesOutASetAndTheRestSlideLeft) {
    struct Case {
        const char* name;
        const char* taken;         // taken quickly, in this order, before one test
        const char* matched;       // the pattern letters leaving, in taking order of their tiles
        const char* rowAfter;
        const char* afterNextTest;  // the row once the test after the gap's closing has run
    };
    // One test removes at most one set of three. In BAABAB the B leave first, although the third A
    // (id 4) was taken before the third B (id 5); the first B (id 0) is the earliest tile of all.
    // The three A then stay until the next test, which empties the tray.
    const Case cases[] = {
        {"B A A D A: the three A leave", "BAADA", "AAA", "BD", "BD"},
        {"four A before the test: three leave, the fourth stays", "AAAA", "AAA", "A", "A"},
        {"B completes first in taking order; A waits for the next test", "BAABAB", "BBB", "AAA", ""},
        {"nothing three times: nothing leaves", "ABAB", "", "AABB", "AABB"},
    };
    for (const Case& c : cases) {
        PlayModel m = Flat(c.taken);
        std::vector<int> ids;
        for (std::size_t i = 0; i < std::string(c.taken).size(); ++i) ids.push_back(static_cast<int>(i));
        TakeAll(m, ids);
        // Runs a single test, so the row can be checked before the next one. Settle below carries
        // out the tests that follow.
        const PlayModel::Events judged = m.Judge(false, 0.0);
        std::string matched;
        // The letters are looked up before Settle, while the model still finds the tiles that have
        // just been matched.
        if (const PlayModel::Event* e = Find(judged, Kind::Matched))
            for (int id : e->ids) matched += static_cast<char>('A' + m.Find(id)->pattern);
        EXPECT_EQ(matched, c.matched) << c.name;
        EXPECT_EQ(Row(m), c.rowAfter) << c.name;
        m.Settle();
        EXPECT_EQ(Row(m), c.afterNextTest) << c.name;
        EXPECT_TRUE(m.BrokenRules(false).empty()) << c.name;
    }
}

TEST(PlayModelTray, UndoGivesBackTheLatestTileStillInTheTray) {
    PlayModel m = Flat("ABA");  // row A A B, the second A in slot 1
    // Tile 2 is put in slot 1, between the first A and the B. The rightmost tile is therefore B,
    // id 1, and giving that one back would be wrong.
    TakeAll(m, {0, 1, 2});
    ASSERT_EQ(Row(m), "AAB");
    PlayModel::Events e = m.Undo(0.0);
    ASSERT_TRUE(Has(e, Kind::Returned));
    EXPECT_EQ(Find(e, Kind::Returned)->ids, std::vector<int>{2}) << "the tile taken last, not the rightmost";
    EXPECT_EQ(Row(m), "AB");
    EXPECT_TRUE(m.IsFree(2)) << "back on the board, free";

    // After a match: the latest tile still in the tray, taken several moves before.
    PlayModel n = Flat("BCAAA");
    TakeAll(n, {0, 1, 2, 3, 4});
    // The three A, ids 2 to 4, leave the tray and cannot be undone any more. What remains is B and
    // C, and C was taken later.
    n.Judge(false, 0.0);
    EXPECT_EQ(Find(n.Undo(0.0), Kind::Returned)->ids, std::vector<int>{1}) << "C";
    EXPECT_EQ(Row(n), "B");
    n.Undo(0.0);
    EXPECT_TRUE(n.Undo(0.0).empty()) << "an empty tray has nothing to give back";
}

TEST(PlayModelTray, AFullTrayOffersTheLockedSlotOrIsLost) {
    // Seven different pictures fill the seven ordinary slots.
    PlayModel m = Flat("ABCDEFGH");
    TakeAll(m, {0, 1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(m.IsTrayFull());
    // The events of a refused take begin with the refusal. The offer comes in the same list,
    // without waiting for the 0.2 s of an ordinary test.
    const PlayModel::Events refused = m.Take(7, 0.05);
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused.front().refusal, PlayModel::Refusal::TrayFull);
    EXPECT_TRUE(m.IsOnBoard(7)) << "the tile stays on the board";
    EXPECT_TRUE(Has(refused, Kind::SlotOffered)) << "judged at once";
    EXPECT_TRUE(m.IsPlaying());

    // The slot earned: one more tile fits, then the tray is full for good.
    EXPECT_EQ(Find(m.UnlockSlots(), Kind::Unlocked)->ids, std::vector<int>{7});
    // The 7 reported by the unlocking is a slot index, the extra slot at the end of kTray, and not
    // the tile with id 7. The allowed slots go from seven to eight.
    EXPECT_EQ(m.AllowedCount(), 8);
    EXPECT_TRUE(Has(m.Take(7, 0.1), Kind::Taken));
    // Eight different pictures now fill eight slots, and with no locked slot left to offer the
    // same test ends in a loss.
    EXPECT_TRUE(Has(m.Settle(), Kind::Lost));
    EXPECT_FALSE(m.IsPlaying());
    // Tile 0 already stands in the tray, yet the reason given is that the level is decided, so the
    // outcome is checked before the tile's place.
    EXPECT_EQ(m.Take(0, 1.0).front().refusal, PlayModel::Refusal::Decided) << "a lost level takes nothing";

    // Declining the offer loses at once.
    PlayModel d = Flat("ABCDEFG");
    TakeAll(d, {0, 1, 2, 3, 4, 5, 6});
    EXPECT_TRUE(Has(d.Settle(), Kind::SlotOffered));
    EXPECT_TRUE(Has(d.GiveUp(), Kind::Lost));
    EXPECT_TRUE(d.Settle().empty()) << "no test of a decided level";
}

TEST(PlayModelTiming, TheTrayIsJudgedTwoTenthsOfASecondAfterEachRearrangement) {
    PlayModel m = Flat("AAAB");
    // The two takes at 0 and 0.3 are judged by 0.5 at the latest, so the take at 1.0 starts with
    // no test pending and sets its own for 1.2.
    TakeAll(m, {0, 1}, 0.0, 0.3);
    m.Advance(0.5);
    m.Take(2, 1.0);
    EXPECT_TRUE(m.Advance(1.19).empty()) << "not due yet";
    // value_or makes a missing time fail the comparison instead of reading an empty optional.
    EXPECT_EQ(m.NextJudgementAt().value_or(0.0), 1.2);
    const PlayModel::Events due = m.Advance(1.2);
    EXPECT_TRUE(Has(due, Kind::Matched));
    ASSERT_TRUE(m.NextJudgementAt()) << "the closing of the gap is judged in turn";
    // 1.2 + 0.2: the match closed a gap, and that counts as a rearrangement like a take. The
    // tolerance allows for rounding in the sum.
    EXPECT_NEAR(*m.NextJudgementAt(), 1.4, 1e-9);
    // Quick taps: the test due first sees every tile taken by then.
    PlayModel q = Flat("ABAA");
    // The takes fall at 0, 0.05, 0.1 and 0.15. The test set by the first is due at 0.2 and is not
    // put off by the later ones, so it already finds all three A.
    TakeAll(q, {0, 1, 2, 3}, 0.0, 0.05);
    const PlayModel::Events first = q.Advance(0.2);
    ASSERT_TRUE(Has(first, Kind::Matched));
    EXPECT_EQ(Row(q), "B");
}

TEST(PlayModelTiming, CombosCountMatchingTakesUntilATakeMatchesNothing) {
    // Sets completed by takes that each match, a take that matches nothing, and an undo.
    PlayModel m = Flat("AAABBBCCCDDX");
    // Takes one tile, lets all tests run and returns the combo count of the match, or 0 if there
    // was none. The events of both calls are joined, as the match is looked for in either.
    auto takeSettled = [&](int id) {
        PlayModel::Events all = m.Take(id, 0.0);
        PlayModel::Events settled = m.Settle();
        all.insert(all.end(), settled.begin(), settled.end());
        const PlayModel::Event* match = Find(all, Kind::Matched);
        return match ? match->count : 0;
    };
    EXPECT_EQ(takeSettled(0), 0);
    EXPECT_EQ(takeSettled(1), 0);
    EXPECT_EQ(takeSettled(2), 1) << "the first match after a take that matched nothing";
    takeSettled(3);
    takeSettled(4);
    // The match of the A had raised the count to 1; the two B, which complete nothing yet, bring
    // it back to 0. The third B therefore counts 1 again and not 2.
    EXPECT_EQ(m.ComboCount(), 0) << "takes that match nothing reset it";
    EXPECT_EQ(takeSettled(5), 1);
    EXPECT_EQ(takeSettled(6), 0);
    takeSettled(7);
    EXPECT_EQ(takeSettled(8), 1);
    // Two matching takes in a row: the second is a combo.
    PlayModel n = Flat("AABBAB");
    // Two pairs are laid out first, so that the next A and the next B each complete a set, with no
    // idle take between them.
    TakeAll(n, {0, 1, 2, 3});
    n.Settle();
    n.Take(4, 1.0);
    EXPECT_EQ(Find(n.Settle(), Kind::Matched)->count, 1);
    n.Take(5, 2.0);
    EXPECT_EQ(Find(n.Settle(), Kind::Matched)->count, 2) << "no take without a match between them";
}

TEST(PlayModelOutcome, TheLastSetClearsTheLevelOnce) {
    PlayModel m = Flat("AAABBB");
    TakeAll(m, {0, 1, 2});
    // The tray is empty after the first set, but three B are still on the board, so the level goes
    // on.
    EXPECT_FALSE(Has(m.Settle(), Kind::Cleared));
    TakeAll(m, {3, 4, 5});
    const PlayModel::Events last = m.Settle();
    EXPECT_TRUE(Has(last, Kind::Cleared));
    EXPECT_EQ(m.outcome(), PlayModel::Outcome::Cleared);
    EXPECT_EQ(m.TileCount(), 0u);
    // A decided level changes no more: both calls return no events.
    EXPECT_TRUE(m.Undo(9.0).empty());
    EXPECT_TRUE(m.Shuffle().empty());
}

TEST(PlayModelShuffle, TheBoardsPicturesAreDealtAnewTheTrayAndThePlacesStay) {
    // A fixed seed makes the deal the same on each run.
    Nobrin::ListArray::ArrayControl::Seed(11);
    PlayModel m = Flat("AAABBBCCCDDDEEEFFF");
    TakeAll(m, {0, 3});  // an A and a B in the tray
    m.Settle();
    // Tiles per pattern in one place. On the board this is two A, two B and three each of C to F,
    // 16 in all, and the shuffle must keep these numbers.
    auto counts = [&](Lumiq::PlayModel::Place place) {
        std::map<int, int> c;
        for (const PlayModel::Tile& t : m.Tiles())
            if (t.place == place) ++c[t.pattern];
        return c;
    };
    const auto boardBefore = counts(PlayModel::Place::Board);
    const std::vector<int> row = m.Row();
    std::vector<Vector3> places;
    for (const PlayModel::Tile& t : m.Tiles()) places.push_back(t.origin);

    const PlayModel::Events e = m.Shuffle();
    ASSERT_TRUE(Has(e, Kind::Reshuffled));
    EXPECT_EQ(Find(e, Kind::Reshuffled)->ids.size(), 16u) << "every board tile";
    EXPECT_EQ(counts(PlayModel::Place::Board), boardBefore);
    EXPECT_EQ(m.Row(), row);
    EXPECT_EQ(m.Find(0)->pattern, 0);
    EXPECT_EQ(m.Find(3)->pattern, 1);
    // Compares by index, so it also requires that Tiles() keeps its order through the shuffle.
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(m.Tiles()[i].origin, places[i]);
    EXPECT_TRUE(m.BrokenRules(true).empty());

    // Every tile in the tray: the shuffle changes nothing.
    PlayModel all = Flat("ABC");
    TakeAll(all, {0, 1, 2});
    all.Shuffle();
    EXPECT_EQ(Row(all), "ABC");
}

TEST(PlayModelDeal, PicturesComeInTriplesEachOnAtMostThree) {
    struct Case {
        std::size_t tiles;
        std::vector<int> perPicture;  // tiles per picture, most first
    };
    // Whole triples are spread evenly: 30 tiles are ten triples on four pictures, 3, 3, 2 and 2 of
    // them, which gives 9, 9, 6 and 6 tiles. Of 10 tiles one fits in no triple and joins the
    // single picture.
    const std::vector<Case> cases = {{9, {9}}, {10, {10}}, {12, {6, 6}}, {30, {9, 9, 6, 6}}, {3, {3}}};
    for (const Case& c : cases) {
        PlayModel m = Flat(std::string(c.tiles, 'A'));
        const int pictures = PlayModel::UsePatternCount(c.tiles);
        std::vector<int> ranks;
        // The pictures start at 10 because the tiles begin with pattern 0: a tile left out of the
        // deal would show up as an extra picture in the count.
        for (int k = 0; k < pictures; ++k) ranks.push_back(10 + k);
        m.DealPatterns(ranks);
        std::map<int, int> count;
        for (const PlayModel::Tile& t : m.Tiles()) ++count[t.pattern];
        std::vector<int> got;
        for (const auto& [pattern, n] : count) got.push_back(n);
        // Which picture gets the extra triple does not matter, so only the sizes are compared,
        // largest first.
        std::sort(got.rbegin(), got.rend());
        EXPECT_EQ(got, c.perPicture) << c.tiles << " tiles";
    }
}

TEST(PlayModelSnapshot, ASnapshotIsPutBackAsItWasAndAMisfitSaysWhy) {
    PlayModel played = Flat("AAABBBCCC");
    TakeAll(played, {0, 3, 4});  // A B B in the tray
    played.Settle();
    played.UnlockSlots();
    std::vector<PlayModel::SavedTile> tiles;
    // Tiles in the tray are saved as well, with their place on the board; the slots below record
    // which of them stand in the tray.
    for (int id : played.ListOrder()) tiles.push_back({id, played.Find(id)->origin, played.Find(id)->pattern});
    std::vector<PlayModel::SavedSlot> slots;
    for (std::size_t i = 0; i < played.Slots().size(); ++i)
        slots.push_back({static_cast<int>(i), played.Slots()[i].tile, played.Slots()[i].locked});

    PlayModel fresh = Flat("AAABBBCCC");
    // The fit is asked for before anything is restored. Restore is not called for a snapshot that
    // Misfit objects to.
    ASSERT_EQ(fresh.Misfit(tiles, slots, 3), std::nullopt);
    fresh.Restore(tiles, slots);
    EXPECT_EQ(fresh.Row(), played.Row());
    EXPECT_EQ(fresh.AllowedCount(), 8) << "the earned slot stays open";
    EXPECT_TRUE(fresh.BrokenRules(true).empty());
    // The snapshot holds no taking order, so after restoring Undo goes by the slots, from the
    // right. The row is A B B, and tile 4 stands in slot 2.
    EXPECT_EQ(Find(fresh.Undo(0.0), Kind::Returned)->ids, std::vector<int>{4}) << "the rightmost comes back first";

    // One way to damage a snapshot that fits: spoil changes the tiles or the slots, and why is a
    // piece of the message that must come back.
    struct Misfit {
        const char* why;
        std::function<void(std::vector<PlayModel::SavedTile>&, std::vector<PlayModel::SavedSlot>&)> spoil;
    };
    // Each entry breaks one rule. The board has ids 0 to 8, the tray slots 0 to 7, of which only 7
    // is an extra one. For the board that could never be cleared, changing one tile's picture
    // leaves two tiles of one picture and four of another, neither a multiple of three.
    const std::vector<Misfit> misfits = {
        {"holds no tiles", [](auto& t, auto&) { t.clear(); }},
        {"tile 40 is not on this board", [](auto& t, auto&) { t[0].id = 40; }},
        {"is listed twice", [](auto& t, auto&) { t[1].id = t[0].id; }},
        {"shows picture 7", [](auto& t, auto&) { t[0].pattern = 7; }},
        {"stood at", [](auto& t, auto&) { t[0].origin.x += 1.0f; }},
        {"could never be cleared", [](auto& t, auto&) { t[0].pattern = 2; }},
        {"slot 9 is not in the tray", [](auto&, auto& s) { s[0].index = 9; }},
        {"is locked but is no extra slot", [](auto&, auto& s) { s[0].locked = true; }},
        {"stands in two slots", [](auto&, auto& s) { s[1].tile = s[0].tile; }},
    };
    for (const Misfit& m : misfits) {
        // Fresh copies for each case, so that the damage of one does not carry over and hide
        // behind the message of another.
        auto t = tiles;
        auto s = slots;
        m.spoil(t, s);
        const std::optional<std::string> why = Flat("AAABBBCCC").Misfit(t, s, 3);
        // Stops the test if no reason is given, since the next line reads it.
        ASSERT_TRUE(why) << m.why;
        EXPECT_NE(why->find(m.why), std::string::npos) << *why;
    }
}

}  // namespace
