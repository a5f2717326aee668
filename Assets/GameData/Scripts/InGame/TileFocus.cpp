// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/TileFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq {

namespace {

// Board positions come from the level files through floats: offsets this close count as equal.
constexpr float kSlack = 1e-4f;

engine::Vector2 Unit(FocusDirection direction) {
    switch (direction) {
        case FocusDirection::Left: return {-1.0f, 0.0f};
        case FocusDirection::Right: return {1.0f, 0.0f};
        case FocusDirection::Up: return {0.0f, 1.0f};
        case FocusDirection::Down: return {0.0f, -1.0f};
    }
    return {1.0f, 0.0f};
}

engine::Vector2 At(const PlayModel::Tile& tile) { return {tile.origin.x, tile.origin.y}; }

bool OnBoardAndFree(const PlayModel::Tile& tile) { return tile.place == PlayModel::Place::Board && tile.free; }

}  // namespace

const char* ToString(FocusDirection direction) {
    switch (direction) {
        case FocusDirection::Left: return "Left";
        case FocusDirection::Right: return "Right";
        case FocusDirection::Up: return "Up";
        case FocusDirection::Down: return "Down";
    }
    return "Right";
}

// ---- the choice of tile -----------------------------------------------------------------------

std::optional<int> TileFocus::InDirection(const PlayModel& model, int fromId, FocusDirection direction) {
    const PlayModel::Tile* from = model.Find(fromId);
    if (from == nullptr) return std::nullopt;
    const engine::Vector2 unit = Unit(direction);
    const bool horizontal = direction == FocusDirection::Left || direction == FocusDirection::Right;
    std::optional<int> best;
    float bestDistance = 0.0f;
    float bestAside = 0.0f;
    for (const PlayModel::Tile& tile : model.Tiles()) {
        if (tile.id == fromId || !OnBoardAndFree(tile)) continue;
        const engine::Vector2 d = At(tile) - At(*from);
        const float along = d.x * unit.x + d.y * unit.y;
        const float aside = std::fabs(d.x * unit.y - d.y * unit.x);
        // Behind, or more than 45 degrees off; a tile at exactly 45 degrees is Up's or Down's.
        if (along <= kSlack || aside > along + kSlack || (horizontal && aside >= along - kSlack)) continue;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // The angle off the direction grows with aside / along; on equal distances that is aside.
        const bool better = !best || distance < bestDistance - kSlack ||
                            (distance <= bestDistance + kSlack &&
                             (aside < bestAside - kSlack || (aside <= bestAside + kSlack && tile.id < *best)));
        if (!better) continue;
        best = tile.id;
        bestDistance = distance;
        bestAside = aside;
    }
    return best;
}

std::optional<int> TileFocus::NearestFree(const PlayModel& model, engine::Vector2 point) {
    std::optional<int> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const PlayModel::Tile& tile : model.Tiles()) {
        if (!OnBoardAndFree(tile)) continue;
        const engine::Vector2 d = At(tile) - point;
        const float distance = d.x * d.x + d.y * d.y;
        if (best && (distance > bestDistance + kSlack || (distance >= bestDistance - kSlack && tile.id > *best)))
            continue;
        best = tile.id;
        bestDistance = distance;
    }
    return best;
}

engine::Vector2 TileFocus::Centre(const PlayModel& model) {
    const auto& tiles = model.Tiles();
    if (tiles.empty()) return {};
    engine::Vector2 lo = At(tiles.front());
    engine::Vector2 hi = lo;
    for (const PlayModel::Tile& tile : tiles) {
        lo = {std::min(lo.x, tile.origin.x), std::min(lo.y, tile.origin.y)};
        hi = {std::max(hi.x, tile.origin.x), std::max(hi.y, tile.origin.y)};
    }
    return (lo + hi) * 0.5f;
}

// ---- in play ----------------------------------------------------------------------------------

TileFocus* TileFocus::Instance() { return FindInstance(instance); }

void TileFocus::Awake() { instance = this; }

void TileFocus::OnDestroy() {
    if (engine::GameObject* ring = ring_.Get()) engine::Destroy(ring);
}

bool TileFocus::Accepts(Board& board) {
    if (!board.Model().IsPlaying()) return false;
    // Where a touch would land in the middle of the board: no screen may lie there.
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return false;
    const engine::Vector2 centre = Centre(board.Model());
    const engine::Vector3 screen = camera->WorldToScreenPoint(board.transform()->TransformPoint({centre.x, centre.y, 0.0f}));
    return board.TakesTouchAt({screen.x, screen.y});
}

bool TileFocus::Move(Board& board, FocusDirection direction) {
    if (!Accepts(board)) return false;
    if (board_.Get() != &board) {
        board_ = &board;
        focused_ = -1;
        shown_ = false;
    }
    const PlayModel& model = board.Model();
    if (!shown_) {
        // Back where it stood while that tile is free, else in the middle of the board.
        const std::optional<int> start =
            model.IsFree(focused_) ? std::optional<int>(focused_) : NearestFree(model, Centre(model));
        if (!start) return true;
        shown_ = true;
        FocusOn(*start);
        return true;
    }
    Refresh();
    if (!shown_) return true;
    if (const std::optional<int> next = InDirection(model, focused_, direction)) FocusOn(*next);
    return true;
}

bool TileFocus::Take() {
    Refresh();
    Board* board = board_.Get();
    if (!shown_ || board == nullptr) return false;
    Tile* tile = board->GetTile(focused_);
    if (tile == nullptr || !board->TapTile(*tile)) return false;
    Refresh();  // the taken tile is in the tray: on to the free tile nearest to it
    return true;
}

void TileFocus::Hide() {
    shown_ = false;
    ShowRing();
}

bool TileFocus::IsShown() const { return shown_ && board_.Get() != nullptr; }

std::optional<int> TileFocus::Focused() const {
    return IsShown() ? std::optional<int>(focused_) : std::nullopt;
}

void TileFocus::Refresh() {
    Board* board = board_.Get();
    if (board == nullptr) {
        // The level it followed has been replaced: the next arrow starts afresh.
        board_.Reset();
        focused_ = -1;
        shown_ = false;
    } else if (shown_) {
        const PlayModel& model = board->Model();
        if (!model.IsPlaying()) {
            shown_ = false;
        } else if (!model.IsFree(focused_)) {
            const std::optional<int> next = NearestFree(model, lastAt_);
            if (next)
                FocusOn(*next);
            else
                shown_ = false;
        }
    }
    ShowRing();
}

void TileFocus::Update() { Refresh(); }

void TileFocus::FocusOn(int id) {
    focused_ = id;
    if (Board* board = board_.Get())
        if (const PlayModel::Tile* tile = board->Model().Find(id)) lastAt_ = At(*tile);
    ShowRing();
}

engine::GameObject* TileFocus::Ring() {
    if (engine::GameObject* ring = ring_.Get()) return ring;
    engine::GameObject* ring = engine::GameObject::Create("TileFocusRing", transform());
    auto* renderer = ring->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(ringSprite);
    renderer->SetSize({kRingSize, kRingSize});
    renderer->SetSortingOrder(kRingOrder);
    ring->SetActive(false);
    ring_ = ring;
    return ring;
}

void TileFocus::ShowRing() {
    Board* board = board_.Get();
    Tile* tile = shown_ && board != nullptr ? board->GetTile(focused_) : nullptr;
    if (tile == nullptr && !ring_) return;  // nothing shown, nothing to put away
    engine::GameObject* ring = Ring();
    // On the tile it moves, scales and turns with it; put away under this object otherwise, so
    // that it is not destroyed with a tile or a board.
    engine::Transform* parent = tile != nullptr ? tile->transform() : transform();
    if (ring->transform()->parent() != parent) {
        ring->transform()->SetParent(parent, false);
        ring->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        ring->transform()->SetLocalScale(engine::Vector3::One());
    }
    ring->SetActive(tile != nullptr);
}

}  // namespace Lumiq
