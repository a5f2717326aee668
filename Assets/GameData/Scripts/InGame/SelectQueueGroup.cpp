#include "GameData/Scripts/InGame/SelectQueueGroup.h"

#include <algorithm>
#include <utility>

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"  // PlayController.h reads Board inline
#include "GameData/Scripts/InGame/Tile.h"
#include "Nobrin/Layout/HorizontalGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
// From a rearrangement to the play controller's settling test.
constexpr float kSettleDelay = 0.2f;
constexpr float kShowDuration = 0.3f;
// A tray tile draws at its slot's index + 6, above the slot's own sprites (index + 5 on).
constexpr int kTileOrderBase = 6;
}  // namespace

void SelectQueueGroup::Init() {
    if (auto* group = gameObject()->GetComponent<HorizontalGroup>()) {
        queueSize = group->ElementSize();
    } else {
        engine::Log("SelectQueueGroup: no HorizontalGroup on " + gameObject()->name() + ", tray tiles keep size 1");
    }
    for (std::size_t i = 0; i < QueueList.size(); ++i)
        if (SelectQueue* slot = QueueList[i].Get()) slot->Init(static_cast<int>(i));
    Hide(true);
}

void SelectQueueGroup::ClearQueue() {
    for (const auto& ref : QueueList)
        if (SelectQueue* slot = ref.Get()) slot->Reset();
    TileList.clear();
}

bool SelectQueueGroup::AddQueue(Tile* tile, bool init) {
    if (tile == nullptr) return false;
    if (static_cast<int>(TileList.size()) >= GetAllowQueueCount()) return false;
    // A tile stands in the tray at most once.
    if (std::find(TileList.begin(), TileList.end(), engine::Ref<Tile>(tile)) != TileList.end()) return false;

    const int position = GetSamePatternTileIndex(tile->PatternIndex);
    SortQueueTiles(AddQueueSort(tile, position), false, init);
    TileList.emplace_back(tile);
    return true;
}

bool SelectQueueGroup::UndoQueue() {
    if (TileList.empty()) return false;
    Tile* tile = TileList.back().Get();
    if (tile == nullptr) {
        // Its object is gone: nothing to give back, but the tray must not keep holding it.
        TileList.pop_back();
        return false;
    }
    SelectQueue* holder = nullptr;
    for (const auto& ref : QueueList)
        if (SelectQueue* slot = ref.Get(); slot != nullptr && slot->OverlapTile == tile) holder = slot;
    if (holder == nullptr) return false;

    holder->OverlapTile.Reset();
    TileList.pop_back();
    tile->UnSelect();
    tile->ReturnOriginPos();
    UndoQueueSort();
    return true;
}

std::vector<engine::Ref<Tile>> SelectQueueGroup::UpdateMatch() {
    std::vector<engine::Ref<Tile>> matched;
    if (const std::optional<int> pattern = MatchPatternType()) {
        for (const auto& ref : TileList)
            if (Tile* t = ref.Get(); t != nullptr && t->PatternIndex == *pattern) matched.emplace_back(t);
    }
    ProcessMatchTiles(matched);
    return matched;
}

void SelectQueueGroup::UnLockQueue() {
    for (const auto& ref : QueueList) {
        if (SelectQueue* slot = ref.Get()) {
            slot->IsLocked = false;
            slot->UpdateLocker(false);
        }
    }
}

int SelectQueueGroup::GetAllowQueueCount() const {
    int count = 0;
    for (const auto& ref : QueueList)
        if (const SelectQueue* slot = ref.Get(); slot != nullptr && !slot->IsLocked) ++count;
    return count;
}

int SelectQueueGroup::GetUsedQueueCount() const {
    int count = 0;
    for (const auto& ref : QueueList)
        if (const SelectQueue* slot = ref.Get(); slot != nullptr && slot->IsUsed()) ++count;
    return count;
}

bool SelectQueueGroup::IsExistLockedQueue() const {
    return std::any_of(QueueList.begin(), QueueList.end(), [](const engine::Ref<SelectQueue>& ref) {
        const SelectQueue* slot = ref.Get();
        return slot != nullptr && slot->IsLocked;
    });
}

SelectQueue* SelectQueueGroup::GetSelectQueue(int index) const {
    for (const auto& ref : QueueList)
        if (SelectQueue* slot = ref.Get(); slot != nullptr && slot->Index == index) return slot;
    return nullptr;
}

void SelectQueueGroup::Show() {
    engine::tween::Kill(transform());
    engine::tween::Scale(transform(), 1.0f, kShowDuration).SetEase(engine::Ease::OutBack);
}

void SelectQueueGroup::Hide(bool init) {
    engine::tween::Kill(transform());
    if (init) {
        transform()->SetLocalScale(engine::Vector3::Zero());
        return;
    }
    engine::tween::Scale(transform(), 0.0f, kShowDuration).SetEase(engine::Ease::InBack);
}

int SelectQueueGroup::GetSamePatternTileIndex(int patternIndex) const {
    if (TileList.empty()) return 0;
    for (std::size_t i = QueueList.size(); i-- > 0;) {
        const SelectQueue* slot = QueueList[i].Get();
        if (slot == nullptr) continue;
        if (const Tile* t = slot->OverlapTile.Get(); t != nullptr && t->PatternIndex == patternIndex)
            return static_cast<int>(i) + 1;
    }
    return static_cast<int>(TileList.size());
}

std::vector<Tile*> SelectQueueGroup::AddQueueSort(Tile* tile, int position) const {
    std::vector<Tile*> row;
    bool placed = false;
    for (std::size_t i = 0; i < QueueList.size(); ++i) {
        if (static_cast<int>(i) == position) {
            row.push_back(tile);
            placed = true;
        }
        if (const SelectQueue* slot = QueueList[i].Get())
            if (Tile* standing = slot->OverlapTile.Get()) row.push_back(standing);
    }
    if (!placed) row.push_back(tile);  // past the last slot: only if the slots were miscounted
    return row;
}

void SelectQueueGroup::SortQueueTiles(std::vector<Tile*> row, bool isAfterMatch, bool init) {
    StartRoutine(Rearrange(std::move(row), isAfterMatch, init));
}

engine::Routine SelectQueueGroup::Rearrange(std::vector<Tile*> row, bool isAfterMatch, bool init) {
    // At once: the slots take the new row and every tray tile is sent to its slot. Raw pointers
    // are used only before the first wait, within this call.
    const engine::Ref<SelectQueueGroup> self(this);
    for (std::size_t i = 0; i < QueueList.size(); ++i) {
        SelectQueue* slot = QueueList[i].Get();
        if (slot == nullptr) continue;
        slot->OverlapTile = i < row.size() ? engine::Ref<Tile>(row[i]) : engine::Ref<Tile>();
    }
    for (const auto& ref : QueueList) {
        SelectQueue* slot = ref.Get();
        if (slot == nullptr) continue;
        if (Tile* t = slot->OverlapTile.Get()) {
            t->MoveToQueue(slot->transform()->position(), queueSize, [self] {
                if (SelectQueueGroup* group = self.Get()) group->UpdateQueuedTileOrder();
            }, init);
        }
    }
    row.clear();

    co_await engine::WaitForSeconds{kSettleDelay};

    if (PlayController* play = PlayController::Instance()) {
        play->UpdateMatchQueues(isAfterMatch);
    } else {
        engine::Log("SelectQueueGroup: no PlayController to tell that the tray has settled");
    }
}

void SelectQueueGroup::UpdateQueuedTileOrder() {
    for (std::size_t i = 0; i < QueueList.size(); ++i) {
        const SelectQueue* slot = QueueList[i].Get();
        if (slot == nullptr) continue;
        if (Tile* t = slot->OverlapTile.Get()) t->UpdateSortOrder(static_cast<int>(i) + kTileOrderBase, true);
    }
}

std::optional<int> SelectQueueGroup::MatchPatternType() const {
    for (const auto& ref : TileList) {
        const Tile* t = ref.Get();
        if (t == nullptr) continue;
        const auto same = std::count_if(TileList.begin(), TileList.end(), [t](const engine::Ref<Tile>& other) {
            const Tile* o = other.Get();
            return o != nullptr && (o == t || o->PatternIndex == t->PatternIndex);
        });
        if (same >= 3) return t->PatternIndex;
    }
    return std::nullopt;
}

void SelectQueueGroup::ProcessMatchTiles(const std::vector<engine::Ref<Tile>>& matchTiles) {
    if (matchTiles.empty()) return;
    for (const auto& matched : matchTiles) {
        for (const auto& ref : QueueList)
            if (SelectQueue* slot = ref.Get(); slot != nullptr && slot->OverlapTile == matched) slot->OverlapTile.Reset();
        TileList.erase(std::remove(TileList.begin(), TileList.end(), matched), TileList.end());
    }
    MatchQueueSort();
}

void SelectQueueGroup::MatchQueueSort() { SortQueueTiles(CurrentRow(), true, false); }

void SelectQueueGroup::UndoQueueSort() { SortQueueTiles(CurrentRow(), false, false); }

std::vector<Tile*> SelectQueueGroup::CurrentRow() const {
    std::vector<Tile*> row;
    for (const auto& ref : QueueList)
        if (const SelectQueue* slot = ref.Get())
            if (Tile* t = slot->OverlapTile.Get()) row.push_back(t);
    return row;
}

}  // namespace Lumiq
