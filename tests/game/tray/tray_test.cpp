// The tray's rules with real tiles on the headless clock: where a taken tile lands, what a match
// takes out and how the gap closes, Undo, the locked extra slot, flights and drawing orders.
// No play controller is in these scenes, so the tests run the settling test (UpdateMatch)
// themselves where the controller would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/SelectQueueLock.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "Nobrin/Layout/HorizontalGroup.h"
#include "Nobrin/Layout/LayoutElm.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;
using Lumiq::SelectQueue;
using Lumiq::SelectQueueGroup;
using Lumiq::SelectQueueLock;
using Lumiq::Tile;

constexpr int kOrdinarySlots = 6;
constexpr float kSlotSize = 0.8f;
constexpr float kTrayY = -4.0f;

class TrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = engine::GameObject::Create("SelectQueueGroup");
        go->transform()->SetPosition({0.0f, kTrayY, 0.0f});
        auto* layout = go->AddComponent<HorizontalGroup>();
        layout->elementSize = kSlotSize;
        tray = go->AddComponent<SelectQueueGroup>();
        for (int i = 0; i <= kOrdinarySlots; ++i) {
            const bool extra = i == kOrdinarySlots;
            auto* slotObject = engine::GameObject::Create("Queue" + std::to_string(i), go->transform());
            slotObject->AddComponent<engine::SpriteRenderer>();
            engine::GameObject::Create("Frame", slotObject->transform())->AddComponent<engine::SpriteRenderer>();
            auto* slot = slotObject->AddComponent<SelectQueue>();
            slot->IsAdditionQueue = extra;
            if (extra) {
                auto* lockObject = engine::GameObject::Create("Lock", slotObject->transform());
                lockObject->AddComponent<engine::SpriteRenderer>();
                slot->locker = lockObject->AddComponent<SelectQueueLock>();
            }
            layout->elements.emplace_back(slotObject->AddComponent<LayoutElm>());
            tray->QueueList.emplace_back(slot);
        }
        layout->UpdateOffset();  // slot positions only: the slots keep their own scale
        tray->Init();
        tray->ClearQueue();
        tray->Show();
        tw.Advance(0.31);  // the slots stand where they will receive tiles once the tray is shown
    }

    // A tile on the board at (x, 2, z) showing pattern 'A', 'B', ...
    Tile* MakeTile(char pattern) {
        auto* go = engine::GameObject::Create(std::string("Tile") + pattern);
        const float x = -3.0f + 0.5f * static_cast<float>(made++);
        go->transform()->SetPosition({x, 2.0f, -0.25f});
        go->AddComponent<engine::SpriteRenderer>();
        auto* tile = go->AddComponent<Tile>();
        tile->PatternIndex = pattern - 'A';
        tile->UniqueID = made;
        tile->Init(0);
        return tile;
    }

    // Takes tiles of the given patterns in order, as quick taps; returns them.
    std::vector<Tile*> Take(const std::string& patterns) {
        std::vector<Tile*> out;
        for (char p : patterns) {
            out.push_back(MakeTile(p));
            EXPECT_TRUE(tray->AddQueue(out.back(), false)) << p;
        }
        return out;
    }

    // The slots left to right, a letter per tile and '.' for an empty slot.
    std::string Row() const {
        std::string row;
        for (const auto& slot : tray->QueueList) {
            const Tile* t = slot->OverlapTile.Get();
            row += t ? static_cast<char>('A' + t->PatternIndex) : '.';
        }
        return row;
    }
    // TileList, in taking order.
    std::string Taken() const {
        std::string out;
        for (const auto& t : tray->TileList) out += static_cast<char>('A' + t->PatternIndex);
        return out;
    }
    int SlotOf(const Tile* tile) const {
        for (std::size_t i = 0; i < tray->QueueList.size(); ++i)
            if (tray->QueueList[i]->OverlapTile == tile) return static_cast<int>(i);
        return -1;
    }
    static float SlotX(int i) { return kSlotSize * (static_cast<float>(i) + 0.5f - 0.5f * (kOrdinarySlots + 1)); }
    // Whether the tile stands, at rest, in slot i: position, kept depth, slot size.
    static void ExpectAtSlot(const Tile* tile, int i) {
        const Vector3 p = tile->transform()->position();
        EXPECT_NEAR(p.x, SlotX(i), 1e-4f) << tile->name() << " in slot " << i;
        EXPECT_NEAR(p.y, kTrayY, 1e-4f) << tile->name();
        EXPECT_FLOAT_EQ(p.z, -0.25f) << "the tile keeps its own depth";
        EXPECT_FLOAT_EQ(tile->transform()->localScale().x, kSlotSize);
    }
    static int Order(const engine::Component* c) {
        return c->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingOrder();
    }

    engine::LogCapture quiet;  // every settling finds no play controller here, and says so
    engine::testing::TestWorld tw;
    SelectQueueGroup* tray = nullptr;
    int made = 0;
};

TEST_F(TrayTest, ATakenTileLandsRightAfterTheRightmostTileOfItsPattern) {
    struct Case {
        const char* before;  // taken first, in this order
        char added;
        const char* row;     // the row afterwards
    };
    const Case cases[] = {
        {"", 'A', "A......"},
        {"AB", 'B', "ABB...."},
        {"ABBD", 'A', "AABBD.."},
        {"ABB", 'D', "ABBD..."},
        {"AAB", 'A', "AAAB..."},
        {"BAAD", 'A', "BAAAD.."},
        {"ABCAB", 'C', "AABBCC."},
    };
    for (const Case& c : cases) {
        tray->ClearQueue();
        Take(c.before);
        Take(std::string(1, c.added));
        EXPECT_EQ(Row(), c.row) << c.before << " + " << c.added;
        EXPECT_EQ(Taken(), std::string(c.before) + c.added) << "TileList keeps the taking order";
        EXPECT_EQ(tray->GetUsedQueueCount(), static_cast<int>(Taken().size()));
    }
}

TEST_F(TrayTest, TilesFlyToTheirSlotsInAFifteenthOfASecondAndDrawAboveThem) {
    const auto a = Take("AB");
    const Vector3 start = a[0]->transform()->position();
    EXPECT_TRUE(a[0]->IsSelected()) << "taken from the moment its flight starts";
    tw.Advance(0.1);
    EXPECT_NE(a[0]->transform()->position(), start);
    EXPECT_GT(Vector3::Distance(a[0]->transform()->position(), {SlotX(0), kTrayY, -0.25f}), 0.01f) << "still flying";
    EXPECT_FLOAT_EQ(a[0]->transform()->localScale().x, 1.0f) << "takes the slot size on arrival";
    tw.Advance(0.06);
    ExpectAtSlot(a[0], 0);
    ExpectAtSlot(a[1], 1);

    // The slots' sprites count up from index + 5; the tile stands at index + 6.
    EXPECT_EQ(Order(tray->QueueList[1].Get()), 6);
    EXPECT_EQ(tray->QueueList[1]->gameObject()->transform()->GetChild(0)->gameObject()
                  ->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 7);
    EXPECT_EQ(Order(a[0]), 6);
    EXPECT_EQ(Order(a[1]), 7);

    // A tile inserted in front pushes B one slot right, and B's order follows its slot.
    const Tile* second = Take("A")[0];
    EXPECT_EQ(Row(), "AAB....");
    tw.Advance(0.16);
    ExpectAtSlot(second, 1);
    ExpectAtSlot(a[1], 2);
    EXPECT_EQ(Order(second), 7);
    EXPECT_EQ(Order(a[1]), 8);
}

TEST_F(TrayTest, PlacingAtOnceNeedsNoClock) {
    auto* tile = MakeTile('C');
    ASSERT_TRUE(tray->AddQueue(tile, true));
    ExpectAtSlot(tile, 0);
    EXPECT_EQ(Order(tile), 6);
    EXPECT_TRUE(tile->IsSelected());
}

TEST_F(TrayTest, ThreeOfAPatternAreTakenOutAndTheRestSlideLeft) {
    const auto t = Take("BAADA");  // row B A A A D
    ASSERT_EQ(Row(), "BAAAD..");
    tw.Advance(0.2);
    const auto matched = tray->UpdateMatch();
    ASSERT_EQ(matched.size(), 3u);
    EXPECT_EQ(matched[0].Get(), t[1]);
    EXPECT_EQ(matched[1].Get(), t[2]);
    EXPECT_EQ(matched[2].Get(), t[4]) << "matched tiles come in taking order";
    EXPECT_EQ(Row(), "BD.....");
    EXPECT_EQ(Taken(), "BD");
    // The tray neither moves nor destroys the matched tiles: the board collapses them.
    for (const auto& m : matched) {
        ASSERT_TRUE(m);
        EXPECT_TRUE(m->IsSelected());
    }
    tw.Advance(0.16);
    ExpectAtSlot(t[0], 0);
    ExpectAtSlot(t[3], 1);  // D slid from slot 4 to slot 1
    EXPECT_EQ(Order(t[3]), 7);

    EXPECT_TRUE(tray->UpdateMatch().empty()) << "nothing left to match";
    EXPECT_EQ(Row(), "BD.....");
}

TEST_F(TrayTest, QuickTapsMatchEveryTileOfThePatternAndOnlyOnePatternPerTest) {
    Take("AAAA");
    EXPECT_EQ(tray->UpdateMatch().size(), 4u) << "the fourth A was admitted before the test ran";
    EXPECT_EQ(Row(), ".......");

    // B completes first in taking order; A waits for the next test.
    tray->ClearQueue();
    Take("BAABAB");
    ASSERT_EQ(Row(), "BBBAAA.");
    const auto first = tray->UpdateMatch();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->PatternIndex, 1);
    EXPECT_EQ(Row(), "AAA....");
    const auto second = tray->UpdateMatch();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0]->PatternIndex, 0);
    EXPECT_TRUE(tray->TileList.empty());
}

TEST_F(TrayTest, UndoGivesBackTheTileTakenLastNotTheRightmost) {
    const auto t = Take("ABA");  // row A A B, the second A in slot 1
    ASSERT_EQ(Row(), "AAB....");
    ASSERT_EQ(SlotOf(t[2]), 1);
    tw.Advance(0.2);
    engine::LogCapture log;
    ASSERT_TRUE(tray->UndoQueue());
    EXPECT_EQ(Row(), "AB.....");
    EXPECT_EQ(Taken(), "AB");
    EXPECT_FALSE(t[2]->IsSelected()) << "the board may pick it up again";
    tw.Advance(0.21);
    EXPECT_EQ(t[2]->transform()->position(), t[2]->OriginPos);
    EXPECT_FLOAT_EQ(t[2]->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(log.HasLine("Return Tile Done"));
    ExpectAtSlot(t[1], 1);  // B slid from slot 2 to slot 1
}

TEST_F(TrayTest, UndoAfterAMatchGivesBackTheLatestTileStillInTheTray) {
    const auto t = Take("BCAAA");
    ASSERT_EQ(tray->UpdateMatch().size(), 3u);
    ASSERT_TRUE(tray->UndoQueue());
    EXPECT_FALSE(t[1]->IsSelected()) << "C, taken two moves before the match";
    EXPECT_EQ(Row(), "B......");
    ASSERT_TRUE(tray->UndoQueue());
    EXPECT_EQ(Row(), ".......");
    EXPECT_FALSE(tray->UndoQueue()) << "an empty tray has nothing to give back";
    EXPECT_EQ(Row(), ".......");
}

TEST_F(TrayTest, TheLockedExtraSlotIsEarnedOncePerLevel) {
    SelectQueue* extra = tray->QueueList.back().Get();
    const auto overlay = [&] { return extra->locker->transform()->localScale().x; };
    EXPECT_EQ(tray->GetAllowQueueCount(), kOrdinarySlots);
    EXPECT_TRUE(tray->IsExistLockedQueue());
    EXPECT_EQ(overlay(), 1.0f);

    Take("ABCDEF");
    Tile* refused = MakeTile('G');
    const Vector3 where = refused->transform()->position();
    EXPECT_FALSE(tray->AddQueue(refused, false)) << "full: as many tiles as unlocked slots";
    EXPECT_FALSE(refused->IsSelected());
    EXPECT_EQ(refused->transform()->position(), where);
    EXPECT_EQ(Row(), "ABCDEF.");
    EXPECT_EQ(tray->GetUsedQueueCount(), tray->GetAllowQueueCount());

    tray->UnLockQueue();
    EXPECT_EQ(tray->GetAllowQueueCount(), kOrdinarySlots + 1);
    EXPECT_FALSE(tray->IsExistLockedQueue());
    tw.Advance(0.15);
    EXPECT_GT(overlay(), 0.0f) << "the overlay shrinks away";
    tw.Advance(0.16);
    EXPECT_EQ(overlay(), 0.0f);
    EXPECT_TRUE(tray->AddQueue(refused, false));
    EXPECT_EQ(Row(), "ABCDEFG");
    EXPECT_FALSE(tray->AddQueue(MakeTile('H'), false));

    // The next level load locks it again, overlay at once.
    tray->ClearQueue();
    EXPECT_EQ(Row(), ".......");
    EXPECT_TRUE(tray->TileList.empty());
    EXPECT_EQ(tray->GetAllowQueueCount(), kOrdinarySlots);
    EXPECT_EQ(overlay(), 1.0f);
}

TEST_F(TrayTest, SlotsAreNumberedAndTheTrayHidesAndShows) {
    for (int i = 0; i <= kOrdinarySlots; ++i) EXPECT_EQ(tray->GetSelectQueue(i), tray->QueueList[static_cast<std::size_t>(i)].Get());
    EXPECT_EQ(tray->GetSelectQueue(kOrdinarySlots + 1), nullptr);
    EXPECT_EQ(tray->GetSelectQueue(-1), nullptr);
    EXPECT_FLOAT_EQ(tray->queueSize, kSlotSize);

    EXPECT_FLOAT_EQ(tray->transform()->localScale().x, 1.0f);
    tray->Hide(false);
    tw.Advance(0.31);
    EXPECT_FLOAT_EQ(tray->transform()->localScale().x, 0.0f);
    tray->Show();
    tray->Hide(true);
    EXPECT_FLOAT_EQ(tray->transform()->localScale().x, 0.0f) << "hiding at once stops the show";
    tw.Advance(0.31);
    EXPECT_FLOAT_EQ(tray->transform()->localScale().x, 0.0f);
}

TEST_F(TrayTest, ATileIsAdmittedOnceAndNullIsRefused) {
    Tile* a = Take("A")[0];
    EXPECT_FALSE(tray->AddQueue(a, false));
    EXPECT_FALSE(tray->AddQueue(nullptr, false));
    EXPECT_EQ(Row(), "A......");
}

TEST_F(TrayTest, ATileDestroyedInTheTrayIsNotGivenBack) {
    const auto t = Take("AB");
    engine::Destroy(t[1]->gameObject());
    EXPECT_FALSE(tray->UndoQueue());
    EXPECT_EQ(Taken(), "A");
    ASSERT_TRUE(tray->UndoQueue());
    EXPECT_TRUE(tray->TileList.empty());
    tw.Advance(0.5);
}

}  // namespace
