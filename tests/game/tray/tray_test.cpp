// SPDX-License-Identifier: MIT
// The tray as the player sees it, on the headless clock: tiles fly to the slots the level's
// rules give them and draw above the slots, a set leaving lets the rest slide left, an undone
// tile flies home, the lock overlay of the extra slot, showing and hiding. The rules themselves
// are the play model's (tests/game/model); here a tiny board of free tiles holds them, and the
// tests show each move as the play controller does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/SelectQueueLock.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "Nobrin/Layout/HorizontalGroup.h"
#include "Nobrin/Layout/LayoutElm.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/BoardScene.h"
#include "support/TestWorld.h"

namespace {

using engine::Vector3;
using Lumiq::PlayModel;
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

    // A board of free tiles at (x, 2, -0.25) showing these patterns ('A', 'B' ...), held by the tray.
    void Open(const std::string& patterns) {
        std::vector<Vector3> places;
        for (std::size_t i = 0; i < patterns.size(); ++i) places.push_back({-3.0f + 1.2f * static_cast<float>(i), 2.0f, -0.25f});
        Lumiq::BData data;
        data.l.push_back(board_test::LayerOf(0, places));
        board = scene.levels->CreateBoard(data);
        Lumiq::BoardSetup setup;
        setup.extraSlots = tray->SlotKinds();
        board->Init(setup);
        board->Show(true);
        for (std::size_t i = 0; i < patterns.size(); ++i) board->AssignPattern(static_cast<int>(i), patterns[i] - 'A');
        tray->SetBoard(board);
    }

    // What the play controller does with a move's events, without sounds and saves.
    void Show(const PlayModel::Events& events, bool init = false) {
        for (const PlayModel::Event& e : events) {
            if (e.kind == PlayModel::EventKind::Taken) board->GetTile(e.ids[0])->Select();
            if (e.kind == PlayModel::EventKind::Returned) {
                Tile* t = board->GetTile(e.ids[0]);
                t->UnSelect();
                t->ReturnOriginPos();
            }
            if (e.kind == PlayModel::EventKind::Matched) board->ProcessMatchTiles(e.ids);
            if (e.kind == PlayModel::EventKind::Unlocked) tray->ShowLocks(false);
        }
        tray->ShowRow(init);
    }
    std::vector<Tile*> Take(const std::vector<int>& ids, bool init = false) {
        std::vector<Tile*> out;
        for (int id : ids) {
            Show(board->Model().Take(id, tw.world().time()), init);
            out.push_back(board->GetTile(id));
        }
        return out;
    }

    // The slots left to right, a letter per tile and '.' for an empty slot.
    std::string Row() const {
        std::string row;
        for (const auto& slot : tray->QueueList) {
            const Tile* t = slot->OverlapTile();
            row += t ? static_cast<char>('A' + t->PatternIndex) : '.';
        }
        return row;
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

    engine::LogCapture quiet;
    engine::testing::TestWorld tw;
    board_test::BoardScene scene;
    SelectQueueGroup* tray = nullptr;
    Lumiq::Board* board = nullptr;
};

TEST_F(TrayTest, TilesFlyToTheirSlotsInAFifteenthOfASecondAndDrawAboveThem) {
    Open("ABA");
    const auto a = Take({0, 1});
    const Vector3 start = a[0]->transform()->position();
    EXPECT_TRUE(a[0]->IsSelected()) << "taken from the moment its flight starts";
    tw.Advance(0.1);
    EXPECT_NE(a[0]->transform()->position(), start);
    EXPECT_GT(Vector3::Distance(a[0]->transform()->position(), {SlotX(0), kTrayY, -0.25f}), 0.01f) << "still flying";
    // On its way to the slot's size, which it reaches as it lands: no jump in size on arrival.
    EXPECT_LT(a[0]->transform()->localScale().x, 1.0f);
    EXPECT_GT(a[0]->transform()->localScale().x, kSlotSize);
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
    const Tile* second = Take({2})[0];
    EXPECT_EQ(Row(), "AAB....");
    tw.Advance(0.16);
    ExpectAtSlot(second, 1);
    ExpectAtSlot(a[1], 2);
    EXPECT_EQ(Order(second), 7);
    EXPECT_EQ(Order(a[1]), 8);
}

TEST_F(TrayTest, PlacingAtOnceNeedsNoClock) {
    Open("C");
    Tile* tile = Take({0}, true)[0];
    ExpectAtSlot(tile, 0);
    EXPECT_EQ(Order(tile), 6);
    EXPECT_TRUE(tile->IsSelected());
}

TEST_F(TrayTest, ASetLeavesAndTheRestSlideLeft) {
    Open("BAADA");
    const auto t = Take({0, 1, 2, 3, 4});  // row B A A A D
    ASSERT_EQ(Row(), "BAAAD..");
    tw.Advance(0.2);
    Show(board->Model().Judge(false, tw.world().time()));
    EXPECT_EQ(Row(), "BD.....");
    EXPECT_EQ(tray->TileList().size(), 2u);
    tw.Advance(0.16);
    ExpectAtSlot(t[0], 0);
    ExpectAtSlot(t[3], 1);  // D slid from slot 4 to slot 1
    EXPECT_EQ(Order(t[3]), 7);
}

TEST_F(TrayTest, AnUndoneTileFliesHomeAndTheRestCloseUp) {
    Open("ABA");
    const auto t = Take({0, 1, 2});  // row A A B, the second A in slot 1
    ASSERT_EQ(Row(), "AAB....");
    tw.Advance(0.2);
    engine::LogCapture log;
    Show(board->Model().Undo(tw.world().time()));
    EXPECT_EQ(Row(), "AB.....");
    EXPECT_FALSE(t[2]->IsSelected()) << "the board may pick it up again";
    tw.Advance(0.21);
    EXPECT_EQ(t[2]->transform()->position(), t[2]->OriginPos);
    EXPECT_FLOAT_EQ(t[2]->transform()->localScale().x, 1.0f);
    EXPECT_TRUE(log.HasLine("Return Tile Done"));
    ExpectAtSlot(t[1], 1);  // B slid from slot 2 to slot 1
}

TEST_F(TrayTest, TheExtraSlotsOverlayShrinksAwayWhenEarnedAndIsBackOnTheNextLevel) {
    SelectQueue* extra = tray->QueueList.back().Get();
    const auto overlay = [&] { return extra->locker->transform()->localScale().x; };
    EXPECT_TRUE(tray->IsExistLockedQueue()) << "locked before any level, as every level starts";
    EXPECT_EQ(overlay(), 1.0f);
    Open("ABCDEFG");
    EXPECT_EQ(tray->GetAllowQueueCount(), kOrdinarySlots);
    EXPECT_TRUE(extra->IsLocked());

    Take({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(tray->GetUsedQueueCount(), tray->GetAllowQueueCount());
    Show(board->Model().UnlockSlots());
    EXPECT_EQ(tray->GetAllowQueueCount(), kOrdinarySlots + 1);
    EXPECT_FALSE(tray->IsExistLockedQueue());
    tw.Advance(0.15);
    EXPECT_GT(overlay(), 0.0f) << "the overlay shrinks away";
    tw.Advance(0.16);
    EXPECT_EQ(overlay(), 0.0f);
    Take({6});
    EXPECT_EQ(Row(), "ABCDEFG");

    // The next level load locks it again, overlay at once.
    tray->ClearQueue();
    EXPECT_EQ(Row(), ".......");
    EXPECT_TRUE(tray->TileList().empty());
    EXPECT_EQ(tray->GetAllowQueueCount(), kOrdinarySlots);
    EXPECT_EQ(overlay(), 1.0f);
}

TEST_F(TrayTest, SlotsAreNumberedAndTheTrayHidesAndShows) {
    for (int i = 0; i <= kOrdinarySlots; ++i) EXPECT_EQ(tray->GetSelectQueue(i), tray->QueueList[static_cast<std::size_t>(i)].Get());
    EXPECT_EQ(tray->GetSelectQueue(kOrdinarySlots + 1), nullptr);
    EXPECT_EQ(tray->GetSelectQueue(-1), nullptr);
    EXPECT_FLOAT_EQ(tray->queueSize, kSlotSize);
    EXPECT_EQ(tray->SlotKinds(), (std::vector<bool>{false, false, false, false, false, false, true}));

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

}  // namespace
