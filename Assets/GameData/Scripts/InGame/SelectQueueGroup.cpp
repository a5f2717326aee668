// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/SelectQueueGroup.h"

#include <algorithm>

#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioSourceClip.h"
#include "Nobrin/Layout/HorizontalGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {
constexpr float kShowDuration = 0.3f;
// A tray tile draws at its slot's index + 6, above the slot's own sprites (index + 5 on).
constexpr int kTileOrderBase = 6;
// The warning rim's alpha while it pulses, and how fast it lights up or goes out.
constexpr float kWarningBright = 0.95f;
constexpr float kWarningFaint = 0.35f;
constexpr float kWarningRise = 0.15f;
constexpr int kWarningRounds = 12;  // bright to faint or back: 12 x 0.45 s
}  // namespace

void SelectQueueGroup::Init() {
    if (auto* group = gameObject()->GetComponent<HorizontalGroup>()) {
        queueSize = group->ElementSize();
    } else {
        engine::Log("SelectQueueGroup: no HorizontalGroup on " + gameObject()->name() + ", tray tiles keep size 1");
    }
    for (std::size_t i = 0; i < QueueList.size(); ++i)
        if (SelectQueue* slot = QueueList[i].Get()) slot->Init(static_cast<int>(i), this);
    Hide(true);
}

void SelectQueueGroup::ClearQueue() {
    board_.Reset();
    ShowLocks(true);
    FollowWarning(true);
}

void SelectQueueGroup::SetBoard(Board* board) {
    board_ = board;
    ShowLocks(true);
    FollowWarning(true);
}

Board* SelectQueueGroup::CurrentBoard() const { return board_.Get(); }

void SelectQueueGroup::ShowRow(bool init) {
    const Board* board = board_.Get();
    if (board == nullptr) return;
    const engine::Ref<SelectQueueGroup> self(this);
    for (const auto& ref : QueueList) {
        SelectQueue* slot = ref.Get();
        if (slot == nullptr) continue;
        // Every tray tile is sent to its slot, also the ones whose slot did not change: a tile
        // sent again while still flying takes the newest slot only. Each one takes its slot's
        // draw order when it lands, not before: until then it flies above everything.
        if (Tile* t = TileInSlot(slot->Index)) {
            t->MoveToQueue(SlotPosition(*slot), queueSize, [self, tile = engine::Ref<Tile>(t)] {
                SelectQueueGroup* group = self.Get();
                if (Tile* landed = tile.Get(); group != nullptr && landed != nullptr) group->ShowLandedOrder(*landed);
            }, init);
        }
    }
    FollowWarning(init);
}

engine::Vector3 SelectQueueGroup::SlotPosition(const SelectQueue& slot) const {
    // The tray is laid out unrotated, and its slots are its children: at full size a slot stands
    // at the tray's place plus its own offset.
    const engine::Vector3 local = transform()->localPosition() + slot.transform()->localPosition();
    const engine::Transform* parent = transform()->parent();
    return parent != nullptr ? parent->TransformPoint(local) : local;
}

void SelectQueueGroup::ShowLocks(bool init) {
    for (const auto& ref : QueueList)
        if (SelectQueue* slot = ref.Get()) slot->UpdateLocker(init);
    FollowWarning(init);
}

bool SelectQueueGroup::IsNearlyFull() const {
    const Board* board = board_.Get();
    if (board == nullptr || !board->Model().IsPlaying()) return false;
    const int used = board->Model().UsedCount();
    return used > 0 && used >= board->Model().AllowedCount() - 1;
}

void SelectQueueGroup::FollowWarning(bool init) {
    const bool on = IsNearlyFull();
    if (on == warningOn_ && !init) return;
    const bool starts = on && !warningOn_;
    warningOn_ = on;
    CancelInvoke();
    engine::SpriteRenderer* rim = warning.Get();
    if (rim != nullptr) engine::tween::Kill(rim);
    if (rim != nullptr) engine::tween::Kill(rim->transform());
    if (init) {
        if (rim != nullptr) {
            rim->SetColor(kWarningColor.WithAlpha(on ? kWarningBright : 0.0f));
            rim->transform()->SetLocalScale(engine::Vector3::One());
            if (on) PulseWarning();
        }
        return;
    }
    if (rim != nullptr) {
        rim->transform()->SetLocalScale(engine::Vector3::One());
        if (on) {
            // It lights up as the tile that fills the slot lands, then keeps pulsing.
            const engine::Ref<SelectQueueGroup> self(this);
            rim->SetColor(kWarningColor.WithAlpha(0.0f));
            engine::tween::Fade(rim, kWarningBright, kWarningRise)
                .SetDelay(Tile::kQueueMoveDuration)
                .OnComplete([self] {
                    if (SelectQueueGroup* group = self.Get()) group->PulseWarning();
                });
        } else {
            engine::tween::Fade(rim, 0.0f, kWarningRise);
        }
    }
    if (starts) Invoke(&SelectQueueGroup::WarningSound, Tile::kQueueMoveDuration);
}

void SelectQueueGroup::PulseWarning() {
    engine::SpriteRenderer* rim = warning.Get();
    if (rim == nullptr || !warningOn_) return;
    // A few seconds of pulsing, then it stays lit: an even number of rounds ends where it began,
    // and a player thinking over a full tray (or reading the offer over it) costs no frames.
    engine::tween::Fade(rim, kWarningFaint, kWarningPulse)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(kWarningRounds, engine::LoopType::Yoyo);
    engine::tween::Scale(rim->transform(), {1.015f, 1.06f, 1.0f}, kWarningPulse)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(kWarningRounds, engine::LoopType::Yoyo);
}

void SelectQueueGroup::WarningSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioSourceClip::Warn);
}

std::vector<engine::Ref<Tile>> SelectQueueGroup::TileList() const {
    std::vector<engine::Ref<Tile>> tiles;
    const Board* board = board_.Get();
    if (board == nullptr) return tiles;
    for (int id : board->Model().TakingOrder())
        if (Tile* t = board->GetTile(id)) tiles.emplace_back(t);
    return tiles;
}

Tile* SelectQueueGroup::TileInSlot(int index) const {
    const Board* board = board_.Get();
    if (board == nullptr) return nullptr;
    const auto& slots = board->Model().Slots();
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) return nullptr;
    const int id = slots[static_cast<std::size_t>(index)].tile;
    return id >= 0 ? board->GetTile(id) : nullptr;
}

bool SelectQueueGroup::IsSlotLocked(int index) const {
    const Board* board = board_.Get();
    if (board == nullptr) return false;
    const auto& slots = board->Model().Slots();
    return index >= 0 && static_cast<std::size_t>(index) < slots.size() && slots[static_cast<std::size_t>(index)].locked;
}

int SelectQueueGroup::GetAllowQueueCount() const {
    if (const Board* board = board_.Get()) return board->Model().AllowedCount();
    return static_cast<int>(std::count_if(QueueList.begin(), QueueList.end(), [](const engine::Ref<SelectQueue>& ref) {
        const SelectQueue* slot = ref.Get();
        return slot != nullptr && !slot->IsAdditionQueue;
    }));
}

int SelectQueueGroup::GetUsedQueueCount() const {
    const Board* board = board_.Get();
    return board != nullptr ? board->Model().UsedCount() : 0;
}

bool SelectQueueGroup::IsExistLockedQueue() const {
    return std::any_of(QueueList.begin(), QueueList.end(), [](const engine::Ref<SelectQueue>& ref) {
        const SelectQueue* slot = ref.Get();
        return slot != nullptr && slot->IsLocked();
    });
}

SelectQueue* SelectQueueGroup::GetSelectQueue(int index) const {
    for (const auto& ref : QueueList)
        if (SelectQueue* slot = ref.Get(); slot != nullptr && slot->Index == index) return slot;
    return nullptr;
}

std::vector<bool> SelectQueueGroup::SlotKinds() const {
    std::vector<bool> kinds;
    for (const auto& ref : QueueList)
        if (const SelectQueue* slot = ref.Get()) kinds.push_back(slot->IsAdditionQueue);
    return kinds;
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

void SelectQueueGroup::ShowLandedOrder(Tile& tile) {
    const Board* board = board_.Get();
    if (board == nullptr) return;
    const auto& slots = board->Model().Slots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].tile != tile.UniqueID) continue;
        tile.UpdateSortOrder(static_cast<int>(i) + kTileOrderBase, true);
        return;
    }
}

}  // namespace Lumiq
