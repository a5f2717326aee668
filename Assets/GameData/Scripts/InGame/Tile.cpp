// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/Tile.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "GameData/Scripts/InGame/Layer.h"
#include "GameData/Scripts/InGame/TileBlind.h"
#include "GameData/Scripts/InGame/TileIcon.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioSourceClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 7.5 -> 8).
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(static_cast<double>(v))); }

void PlaySound(AudioSourceClip clip) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(clip);
}

}  // namespace

float Tile::X() const { return transform()->position().x; }

float Tile::Y() const { return transform()->position().y; }

engine::Vector3 Tile::LayoutPosition() const {
    const engine::Transform* layer = transform()->parent();
    if (layer == nullptr || layer->gameObject()->GetComponent<Layer>() == nullptr) return transform()->position();
    // The layer's own scale is left out: it is 0 while hidden and swings past 1 while popping in.
    const engine::Vector3 local = transform()->localPosition();
    const double angle = static_cast<double>(layer->localRotation()) * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(angle));
    const auto s = static_cast<float>(std::sin(angle));
    const engine::Vector3 inBoard =
        layer->localPosition() + engine::Vector3{c * local.x - s * local.y, s * local.x + c * local.y, local.z};
    const engine::Transform* board = layer->parent();
    return board != nullptr ? board->TransformPoint(inBoard) : inBoard;
}

engine::Vector3 Tile::LayoutLocal(engine::Vector3 world) const {
    const engine::Transform* layer = transform()->parent();
    if (layer == nullptr) return world;
    if (layer->gameObject()->GetComponent<Layer>() == nullptr) return layer->InverseTransformPoint(world);
    const engine::Transform* board = layer->parent();
    const engine::Vector3 d = (board != nullptr ? board->InverseTransformPoint(world) : world) - layer->localPosition();
    const double angle = static_cast<double>(layer->localRotation()) * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(angle));
    const auto s = static_cast<float>(std::sin(angle));
    return {c * d.x + s * d.y, -s * d.x + c * d.y, d.z};
}

void Tile::Awake() { face_ = gameObject()->GetComponent<engine::SpriteRenderer>(); }

void Tile::Init(int index) {
    LayerIndex = index;
    OriginPos = transform()->position();
    originLocal_ = transform()->localPosition();
    InActivate();
}

void Tile::Activate() {
    IsActivated = true;
    if (TileBlind* veil = blind.Get()) veil->Hide();
}

void Tile::InActivate() {
    IsActivated = false;
    if (TileBlind* veil = blind.Get()) {
        veil->UpdateColor(LayerIndex);
        veil->Show();
    }
}

void Tile::ShowFree(bool free) {
    if (free == IsActivated) return;
    if (free)
        Activate();
    else
        InActivate();
}

void Tile::UpdateIcon(std::shared_ptr<const engine::Sprite> picture) {
    if (TileIcon* part = icon.Get()) part->UpdateIcon(std::move(picture));
}

void Tile::TurnTo(std::shared_ptr<const engine::Sprite> picture, float delay) {
    FinishTurn();
    turning_ = true;
    turn_ = 0.0f;
    turnScale_ = transform()->localScale();
    turnPicture_ = std::move(picture);
    // The turn is this component's own tween, not the transform's: a flight that kills the
    // transform's tweens finishes it first (see FinishTurn).
    const engine::Ref<Tile> self(this);
    engine::tween::To<float>(
        this, [self] { return self ? self->turn_ : 1.0f; },
        [self](float p) {
            if (Tile* t = self.Get()) t->ShowTurn(p);
        },
        1.0f, kTurnDuration)
        .SetDelay(delay)
        .SetEase(engine::Ease::InOutSine)
        .OnComplete([self] {
            if (Tile* t = self.Get()) t->EndTurn();
        });
}

void Tile::ShowTurn(float progress) {
    turn_ = progress;
    // The width follows the cosine of the turn, and the tile lifts a little as it turns.
    const auto angle = static_cast<double>(progress) * std::numbers::pi;
    const auto width = static_cast<float>(std::abs(std::cos(angle)));
    const float lift = 1.0f + 0.08f * static_cast<float>(std::sin(angle));
    transform()->SetLocalScale({turnScale_.x * std::max(width, 0.02f) * lift, turnScale_.y * lift, turnScale_.z});
    if (progress >= 0.5f && turnPicture_) UpdateIcon(std::exchange(turnPicture_, nullptr));
}

void Tile::FinishTurn() {
    if (!turning_) return;
    engine::tween::Kill(this);
    EndTurn();
}

void Tile::EndTurn() {
    if (!turning_) return;
    turning_ = false;
    transform()->SetLocalScale(turnScale_);
    if (turnPicture_) UpdateIcon(std::exchange(turnPicture_, nullptr));
}

void Tile::UpdateDefaultSortOrder() {
    const engine::Vector3 p = LayoutPosition();
    const Layer* layer = gameObject()->GetComponentInParent<Layer>();
    const float vertical = layer != nullptr ? layer->Vertical : 0.0f;
    const int order = RoundHalfEven(10.0f * p.x) + RoundHalfEven(10.0f * vertical - 10.0f * p.y);
    UpdateSortOrder(order, true);
    boardOrder_ = order + (layer != nullptr ? layer->Index * Layer::kOrderPerLayer : 0);
}

void Tile::ShowBoardOrder() { UpdateSortOrder(boardOrder_, true); }

void Tile::UpdateDefaultSortOrder(int order) { UpdateSortOrder(order, true); }

void Tile::UpdateSortOrder(int increase, bool init) {
    if (face_ == nullptr) face_ = gameObject()->GetComponent<engine::SpriteRenderer>();
    if (face_ == nullptr) return;
    const int order = init ? increase : face_->sortingOrder() + increase;
    face_->SetSortingOrder(order);
    if (TileIcon* part = icon.Get()) part->UpdateSortOrder(order + 1);
    if (TileBlind* veil = blind.Get()) veil->UpdateSortOrder(order + 2);
}

void Tile::MoveToQueue(engine::Vector3 queuePos, float size, std::function<void()> doneCallback, bool init) {
    FinishTurn();
    SelectObject::Select();  // taken from this moment on: it no longer covers nor is covered
    // The tile stays a child of its layer, so it flies in the layer's own space to where the slot
    // is with the layer at full size: a tile taken while the board still pops in ends at its slot
    // all the same. It keeps its own depth.
    engine::Vector3 target = LayoutLocal({queuePos.x, queuePos.y, 0.0f});
    target.z = transform()->localPosition().z;
    const engine::Vector3 slotScale = engine::Vector3::One() * size;
    auto arrive = [tile = engine::Ref<Tile>(this), slotScale, done = std::move(doneCallback)] {
        if (Tile* t = tile.Get()) {
            t->transform()->SetLocalScale(slotScale);
            t->flyingToQueue_ = false;
        }
        if (done) done();
    };
    // A tile re-sent while still flying takes the newest slot only.
    engine::tween::Kill(transform());
    flyingToQueue_ = !init;
    queueTarget_ = {queuePos.x, queuePos.y, transform()->position().z};
    if (init) {
        transform()->SetLocalPosition(target);
        arrive();
        return;
    }
    // A tile that really moves draws above everything until it lands; one re-sent to where it
    // stands keeps its order (and the renderer its sort).
    if (engine::Vector3::Distance(transform()->localPosition(), target) > 1e-4f) UpdateSortOrder(kFlightOrder, true);
    // Quick off the board and softly into the slot: no swing past it and back.
    engine::tween::Scale(transform(), slotScale, kQueueMoveDuration).SetEase(engine::Ease::OutQuad);
    engine::tween::LocalMove(transform(), target, kQueueMoveDuration)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete(std::move(arrive));
}

engine::Vector3 Tile::Destination() const { return flyingToQueue_ ? queueTarget_ : transform()->position(); }

void Tile::ReturnOriginPos() {
    engine::tween::Kill(transform());
    flyingToQueue_ = false;
    UpdateSortOrder(kFlightOrder, true);
    // Home in the layer's space, where it stood when the board was built, settling onto its
    // place rather than overshooting it.
    engine::tween::Scale(transform(), engine::Vector3::One(), kReturnDuration).SetEase(engine::Ease::OutQuad);
    engine::tween::LocalMove(transform(), originLocal_, kReturnDuration)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([tile = engine::Ref<Tile>(this)] {
            if (Tile* t = tile.Get()) {
                t->transform()->SetLocalScale(engine::Vector3::One());
                t->ShowBoardOrder();
            }
            engine::Log("Return Tile Done");
        });
}

void Tile::PickUp() {
    FinishTurn();
    transform()->SetLocalScale(engine::Vector3::One() * kPickupScale);
    PlaySound(AudioSourceClip::Pickup);
}

void Tile::Drop() {
    transform()->SetLocalScale(engine::Vector3::One());
    PlaySound(AudioSourceClip::Drop);
}

void Tile::Select() { SelectObject::Select(); }

void Tile::Select(engine::Vector3 offset) { SelectObject::Select(offset); }

void Tile::UnSelect() { SelectObject::UnSelect(); }

}  // namespace Lumiq
