// SPDX-License-Identifier: MIT
#pragma once

// One tile of the board, as shown. The tile's object carries the face (a SpriteRenderer) and a
// trigger BoxCollider2D the touch input and the view fitting find it by; its icon child shows the
// pattern picture and its blind child veils the tile while it is shown covered.
//
// The rules of the tile (free, in the tray, its pattern) are the board's PlayModel; the fields
// here are what the player sees: taken (IsSelected) means the tile stands in the tray or flies
// there, IsActivated that its veil is off.

#include <functional>
#include <memory>

#include "Nobrin/Touchable/SelectObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace Lumiq {

class TileIcon;
class TileBlind;

class Tile : public Nobrin::Touchable::SelectObject {
public:
    // Flight into a tray slot and back to the board, in seconds.
    static constexpr float kQueueMoveDuration = 0.15f;
    static constexpr float kReturnDuration = 0.2f;
    static constexpr float kPickupScale = 1.2f;
    // One turn of the Shuffle look, in seconds.
    static constexpr float kTurnDuration = 0.3f;
    // The draw order of a tile in flight, either way: above every tile of the board (a layer
    // draws 100 orders above the one below, and the levels have at most a handful) and above the
    // tray's bar, slots and resting tiles, so that it never passes under anything on its way.
    static constexpr int kFlightOrder = 1000;

    // Set by the template: the child showing the picture and the child veil.
    engine::Ref<TileIcon> icon;
    engine::Ref<TileBlind> blind;

    bool IsActivated = false;  // shown free: the veil is off
    int LayerIndex = 0;
    engine::Vector3 OriginPos;  // world position when the board initialized
    int UniqueID = -1;          // given by the level loader; -1 until then
    int PatternIndex = 0;       // index into the play scene's pattern pictures

    float X() const;
    float Y() const;

    void Awake() override;
    // Takes the layer's index, records where the tile stands and starts covered.
    void Init(int index);
    void Activate();
    void InActivate();
    // Shows the tile free or covered; nothing changes when it already looks so.
    void ShowFree(bool free);
    void UpdateIcon(std::shared_ptr<const engine::Sprite> picture);
    // The Shuffle look: after `delay` the tile turns over (its width closes and opens again over
    // kTurnDuration) and shows `picture` from the moment it stands edge-on. A tile taken, picked
    // up or thrown while turning finishes the turn at once, so it always ends showing `picture`
    // at its own scale.
    void TurnTo(std::shared_ptr<const engine::Sprite> picture, float delay);
    bool IsTurning() const { return turning_; }
    // Ends a turn at once (nothing happens when none runs).
    void FinishTurn();

    // Draw order from the position: R(10 x) + R(10 V - 10 y), V the layer's Vertical, R rounding
    // half to even. Remembered, with the layer's share, as the order the tile draws at on the board.
    void UpdateDefaultSortOrder();
    void UpdateDefaultSortOrder(int order);
    // The face's order becomes `increase` (init) or grows by it; the icon draws 1 above the face,
    // the blind 2 above. Nothing happens on a tile without a face renderer.
    void UpdateSortOrder(int increase, bool init);

    // Flies into a tray slot (keeping its own depth) above everything it passes, growing or
    // shrinking to the slot's size on the way, and calls doneCallback on arrival (where the tray
    // gives it its slot's draw order). With init: all at once.
    void MoveToQueue(engine::Vector3 queuePos, float size, std::function<void()> doneCallback, bool init);
    // Flies back to OriginPos above everything it passes, easing in without overshooting its
    // place and coming back to scale 1 on the way; on arrival it draws at its board order again.
    void ReturnOriginPos();

    // Where the tile comes to rest: the slot it flies to, or where it stands.
    engine::Vector3 Destination() const;

    void PickUp();
    void Drop();

    void Select() override;
    void Select(engine::Vector3 offset) override;
    void UnSelect() override;

    // The face's renderer, kept from when the tile woke.
    engine::SpriteRenderer* Face() const { return face_; }

private:
    // Where the tile stands on the board with its layer at full size: its world position once
    // the board is shown, and the same while the layers are hidden or popping in. The draw order
    // measures tiles here.
    engine::Vector3 LayoutPosition() const;
    // The local position (in its layer) at which the tile stands at `world` with its layer at
    // full size.
    engine::Vector3 LayoutLocal(engine::Vector3 world) const;
    // The tile draws at its place on the board again (after a stay in the tray).
    void ShowBoardOrder();

    // Where a turn stands, 0 to 1 (edge-on at 0.5); applied to the tile's width.
    void ShowTurn(float progress);
    // The turn has ended (or is ended): the picture and the scale stand as they should.
    void EndTurn();

    engine::SpriteRenderer* face_ = nullptr;
    bool flyingToQueue_ = false;
    engine::Vector3 queueTarget_;  // world position of the slot it flies to
    bool turning_ = false;
    float turn_ = 0.0f;
    engine::Vector3 turnScale_ = engine::Vector3::One();  // the scale the turn is made at
    std::shared_ptr<const engine::Sprite> turnPicture_;
    int boardOrder_ = 0;
    engine::Vector3 originLocal_;  // its place in its layer when the board was built
};

}  // namespace Lumiq
