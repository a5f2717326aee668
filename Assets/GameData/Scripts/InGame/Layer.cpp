// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/Layer.h"

#include <algorithm>

#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioSourceClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {

// Keeps a layer's tile list and drives the layer's scale and its tiles' draw orders. Init hands
// the index to the tiles before measuring them. HideLayer scales the layer to nothing; ShowLayer
// brings it back at once or as a delayed pop-in. List entries may be empty, so each walk checks
// the reference first.
template <class Fn>
void ForEachOnBoard(const std::vector<engine::Ref<Tile>>& tiles, Fn&& fn) {
    for (const engine::Ref<Tile>& ref : tiles)
        if (Tile* tile = ref.Get(); tile != nullptr && !tile->IsSelected()) fn(*tile);
}

// A null tile would match every reference that has gone empty, so both callers return early on
// null.
void Erase(std::vector<engine::Ref<Tile>>& tiles, const Tile* tile) {
    std::erase_if(tiles, [tile](const engine::Ref<Tile>& ref) { return ref.Get() == tile; });
}

}  // namespace

void Layer::Init() {
    for (const engine::Ref<Tile>& ref : TileList)
        if (Tile* tile = ref.Get()) tile->Init(Index);
    UpdateSize();
}

void Layer::UpdateSize() {
    for (const engine::Ref<Tile>& ref : TileList) {
        if (Tile* tile = ref.Get()) {
            // The current value takes part in the maximum, so measuring again can raise the
            // extents but never lower them.
            Horizontal = std::max(Horizontal, tile->X());
            Vertical = std::max(Vertical, tile->Y());
        }
    }
}

void Layer::ShowLayer(bool init) {
    engine::tween::Kill(transform());
    if (init) {
        transform()->SetLocalScale(engine::Vector3::One());
        return;
    }
    // Layers pop in one after another from the bottom, each with its sound.
    const float delay = std::max(0.0f, static_cast<float>(Index) * kShowStagger);
    // Layer 3 waits 0.3 s and pops for 0.3 s, so it is fully shown at 0.6 s.
    engine::tween::Scale(transform(), 1.0f, kShowDuration).SetDelay(delay).SetEase(engine::Ease::OutBack);
    Invoke(&Layer::ShuffleAudio, delay);
}

void Layer::HideLayer() {
    // A pop-in still pending would otherwise scale the layer up again.
    engine::tween::Kill(transform());
    transform()->SetLocalScale(engine::Vector3::Zero());
}

void Layer::ShuffleAudio() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioSourceClip::Shuffle);
}

void Layer::UpdateDefaultTileOrders() {
    ForEachOnBoard(TileList, [](Tile& t) { t.UpdateDefaultSortOrder(); });
}

void Layer::UpdateTileOrders() {
    ForEachOnBoard(TileList, [this](Tile& t) { t.UpdateSortOrder(Index * kOrderPerLayer, false); });
}

void Layer::RemoveTile(Tile* tile) {
    if (tile == nullptr) return;
    // Erase compares live pointers, so the entry goes before its object is destroyed.
    Erase(TileList, tile);
    engine::Destroy(tile->gameObject());
}

void Layer::RemoveMatchTile(Tile* tile) {
    if (tile == nullptr) return;
    Erase(TileList, tile);
}

}  // namespace Lumiq
