// SPDX-License-Identifier: MIT
#include "GameData/Scripts/InGame/Board.h"

#include <algorithm>
#include <string>
#include <utility>

#include "GameData/Scripts/InGame/CameraSize.h"
#include "GameData/Scripts/InGame/EffectRandom.h"
#include "GameData/Scripts/InGame/Layer.h"
#include "GameData/Scripts/InGame/MatchBurst.h"
#include "GameData/Scripts/InGame/MovePlanner.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/InGame/TilePieceGroup.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "Nobrin/Touchable/SelectObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

namespace Lumiq {

namespace {

// The game-over tumble: every tile is thrown up and spun, then falls at twice the gravity.
constexpr float kTumbleForceX = 150.0f;
// Both limits are positive, so each tile gets an upward push, while the sideways force and the
// torque are drawn from ranges symmetric around zero.
constexpr float kTumbleForceMinY = 200.0f;
constexpr float kTumbleForceMaxY = 500.0f;
constexpr float kTumbleTorque = 360.0f;
constexpr float kTumbleGravity = 2.0f;

// A veil due at this moment changes now: the same margin the engine's timers allow.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// ---- bounds -----------------------------------------------------------------------------------

void Board::Bounds::Encapsulate(engine::Vector3 lo, engine::Vector3 hi) {
    // Both old corners are read before any field changes, because min() and max() are computed
    // from center and extents. A zero box joined with lo (1, 2, 0) and hi (3, 4, 0) spans (0, 0,
    // 0) to (3, 4, 0), so centre and extents both become (1.5, 2, 0).
    const engine::Vector3 a = min();
    const engine::Vector3 b = max();
    const engine::Vector3 newMin{std::min(a.x, lo.x), std::min(a.y, lo.y), std::min(a.z, lo.z)};
    const engine::Vector3 newMax{std::max(b.x, hi.x), std::max(b.y, hi.y), std::max(b.z, hi.z)};
    center = (newMin + newMax) * 0.5f;
    extents = (newMax - newMin) * 0.5f;
}

// ---- set-up -----------------------------------------------------------------------------------

void Board::Init(BoardSetup setup) {
    // The setup is stored first because the slots, the pictures and the model below are all taken
    // from it. The view is measured before the camera is fitted, since UpdateCameraSize reads the
    // boundSize that UpdateOffset writes.
    setup_ = std::move(setup);
    if (setup_.extraSlots.empty()) setup_.extraSlots = BoardSetup::DefaultSlots();
    UpdateOffset();
    UpdateCameraSize();

    // Only this copy is shuffled. setup_.patterns keeps its order, because a tile's pattern is an
    // index into that list and patternColors is indexed the same way.
    Patterns.insert(Patterns.end(), setup_.patterns.begin(), setup_.patterns.end());
    Nobrin::ListArray::ArrayControl::Shuffle(Patterns);

    for (const engine::Ref<Layer>& ref : LayerList)
        if (Layer* layer = ref.Get()) layer->Init();

    // The rules see the same tiles, in the same (layer, then file) order.
    views_ = GetTileList();
    // Specs are pushed in views_ order, so that model tile i and views_[i] are the same tile.
    // GetTile, TileList, ProcessMatchTiles and ShowRestored index one with positions from the
    // other, so neither list may be reordered alone.
    std::vector<PlayModel::TileSpec> specs;
    specs.reserve(views_.size());
    for (const engine::Ref<Tile>& ref : views_) {
        const Tile* tile = ref.Get();
        specs.push_back({tile->UniqueID, tile->LayerIndex, tile->OriginPos, tile->PatternIndex});
    }
    model_ = PlayModel(std::move(specs), setup_.extraSlots);

    // Has to follow the creation of model_ and views_: the veils are looked up in both.
    UpdateLayers();
    UpdateTilePatterns();
    Hide();
}

void Board::Show(bool init) {
    for (const engine::Ref<Layer>& ref : LayerList)
        if (Layer* layer = ref.Get()) layer->ShowLayer(init);
}

void Board::Hide() {
    for (const engine::Ref<Layer>& ref : LayerList)
        if (Layer* layer = ref.Get()) layer->HideLayer();
}

// ---- what the model says, shown ---------------------------------------------------------------

void Board::UpdateLayers() {
    for (const engine::Ref<Layer>& ref : LayerList) {
        Layer* layer = ref.Get();
        if (layer == nullptr) continue;
        layer->UpdateDefaultTileOrders();
        layer->UpdateTileOrders();
    }
    // Waiting reveals can be dropped because the loop below brings every tile to the model's
    // present state at once.
    reveals_.clear();
    for (const engine::Ref<Tile>& ref : views_)
        if (Tile* tile = ref.Get()) ShowCovering(*tile);
}

void Board::ShowCovering(Tile& tile) {
    // An id the model does not know gives a negative index, which must not reach the cast below.
    const int index = model_.IndexOf(tile.UniqueID);
    if (index < 0) return;
    const PlayModel::Tile& rules = model_.Tiles()[static_cast<std::size_t>(index)];
    // A tile in the tray is never veiled.
    if (rules.place == PlayModel::Place::Board) tile.ShowFree(rules.free);
    // A tile whose place is Gone matches neither branch and keeps the look it has while it leaves.
    if (rules.place == PlayModel::Place::Tray) tile.ShowFree(true);
}

void Board::RevealLater(const std::vector<int>& ids, float delay) {
    // A negative delay counts as zero. At time 10 a delay of 0.3 gives a due time of 10.3, which
    // Update compares with the world's clock.
    const double at = engine::World::Current().time() + static_cast<double>(std::max(0.0f, delay));
    for (int id : ids) {
        if (delay <= 0.0f) {
            if (Tile* tile = GetTile(id)) ShowCovering(*tile);
        } else {
            // Only the id and the time are queued. Whether the tile is free is read from the model
            // when the entry falls due, so changes made in the meantime are respected.
            reveals_.push_back({id, at});
        }
    }
}

void Board::Update() {
    TouchableObject::Update();
    if (reveals_.empty()) return;
    // Due ids are gathered while the list is being pruned and shown only afterwards, so showing a
    // tile never happens in the middle of erase_if.
    const double now = engine::World::Current().time();
    std::vector<int> due;
    std::erase_if(reveals_, [&](const Reveal& r) {
        // With a due time of 10.3, a clock at 10.2999995 already counts, because adding the margin
        // carries it past 10.3; without it the veil would wait one more frame.
        if (now + kTimeEpsilon < r.at) return false;
        due.push_back(r.id);
        return true;
    });
    // GetTile gives null for a tile that has left the game since it was queued, so its reveal
    // lapses.
    for (int id : due)
        if (Tile* tile = GetTile(id)) ShowCovering(*tile);
}

void Board::ShowPatterns(const std::vector<int>& ids) {
    for (int id : ids) {
        Tile* tile = GetTile(id);
        const PlayModel::Tile* rules = model_.Find(id);
        if (tile == nullptr || rules == nullptr) continue;
        tile->FinishTurn();  // a turn still running would put its older picture back
        // The view keeps its own copy of the pattern, which ProcessMatchTiles later reads to
        // choose the break effect's picture.
        tile->PatternIndex = rules->pattern;
        tile->UpdateIcon(PatternPicture(rules->pattern));
    }
}

void Board::ShowShuffle(const std::vector<int>& ids) {
    // The first pass finds the leftmost and rightmost tile, which the delays need before any turn
    // can start. It also drops ids without a view or a model entry, so the second pass can use
    // Find without a null check.
    std::vector<Tile*> tiles;
    float left = 0.0f;
    float right = 0.0f;
    for (int id : ids) {
        Tile* tile = GetTile(id);
        if (tile == nullptr || model_.Find(id) == nullptr) continue;
        const float x = tile->X();
        // The first tile sets both limits; starting from the initial 0 would stretch the span to
        // the origin for a set lying wholly on one side.
        left = tiles.empty() ? x : std::min(left, x);
        right = tiles.empty() ? x : std::max(right, x);
        tiles.push_back(tile);
    }
    const float span = right - left;
    for (Tile* tile : tiles) {
        const int pattern = model_.Find(tile->UniqueID)->pattern;
        tile->PatternIndex = pattern;  // the rules already hold it; only the picture waits
        // With tiles from x = -2 to 2, one at x = 1 waits 0.15 * 3 / 4 = 0.1125 s. When all share
        // one x the span is 0, and the check avoids dividing by it.
        const float delay = span > 0.0f ? kShuffleWave * (tile->X() - left) / span : 0.0f;
        tile->TurnTo(PatternPicture(pattern), delay);
    }
}

void Board::AssignPattern(int uniqueId, int pattern) {
    // The model is changed first, since ShowPatterns takes the pattern from there.
    model_.SetPattern(uniqueId, pattern);
    ShowPatterns({uniqueId});
}

void Board::ShowRestored() {
    // Walks views_ by index, because GetTile returns null for exactly the Gone tiles this loop is
    // looking for.
    for (std::size_t i = 0; i < views_.size(); ++i) {
        Tile* tile = views_[i].Get();
        if (tile == nullptr || model_.Tiles()[i].place != PlayModel::Place::Gone) continue;
        if (Layer* layer = GetLayer(tile->LayerIndex)) layer->RemoveTile(tile);
    }
    ShowPatterns(model_.ListOrder());
}

std::shared_ptr<const engine::Sprite> Board::PatternPicture(int pattern) const {
    if (pattern < 0 || static_cast<std::size_t>(pattern) >= setup_.patterns.size()) return nullptr;
    return setup_.patterns[static_cast<std::size_t>(pattern)];
}

// ---- lists ------------------------------------------------------------------------------------

std::vector<engine::Ref<Tile>> Board::TileList() const {
    std::vector<engine::Ref<Tile>> tiles;
    for (int id : model_.ListOrder()) {
        // The model's list order holds ids, so each is turned into a tile index before its view is
        // picked.
        const int index = model_.IndexOf(id);
        if (index >= 0 && static_cast<std::size_t>(index) < views_.size()) tiles.push_back(views_[static_cast<std::size_t>(index)]);
    }
    return tiles;
}

Layer* Board::GetLayer(int index) const {
    // Matches the layer's own Index rather than its position in LayerList, so gaps or another
    // order in the list do no harm.
    for (const engine::Ref<Layer>& ref : LayerList)
        if (Layer* layer = ref.Get(); layer != nullptr && layer->Index == index) return layer;
    return nullptr;
}

std::vector<engine::Ref<Tile>> Board::GetTileList() const {
    std::vector<engine::Ref<Tile>> all;
    for (const engine::Ref<Layer>& ref : LayerList)
        if (Layer* layer = ref.Get()) all.insert(all.end(), layer->TileList.begin(), layer->TileList.end());
    return all;
}

Tile* Board::GetTile(int uniqueId) const {
    const int index = model_.IndexOf(uniqueId);
    if (index < 0 || static_cast<std::size_t>(index) >= views_.size()) return nullptr;
    // A Gone tile is hidden from callers even while its object still exists, for example during
    // the collapse of its set.
    if (model_.Tiles()[static_cast<std::size_t>(index)].place == PlayModel::Place::Gone) return nullptr;
    return views_[static_cast<std::size_t>(index)].Get();
}

void Board::RemoveTile(Tile* tile) {
    if (tile == nullptr) return;
    // The model removes the tile first, so the tiles it covered are already free there when
    // RevealLater shows them. The delay is 0 because no flight has to end first. The layer comes
    // last, as the tile's fields are still needed until then.
    const PlayModel::Events events = model_.Remove(tile->UniqueID);
    for (const PlayModel::Event& e : events)
        if (e.kind == PlayModel::EventKind::Freed) RevealLater(e.ids, 0.0f);
    if (Layer* layer = GetLayer(tile->LayerIndex)) layer->RemoveTile(tile);
}

// ---- matches and the end of a level -----------------------------------------------------------

std::optional<engine::Vector3> Board::ProcessMatchTiles(const std::vector<int>& matched, int streak) {
    std::vector<Tile*> tiles;
    // Takes the views directly instead of through GetTile, which would skip any tile of the set
    // that the model already holds as Gone.
    for (int id : matched) {
        const int index = model_.IndexOf(id);
        if (index < 0 || static_cast<std::size_t>(index) >= views_.size()) continue;
        if (Tile* t = views_[static_cast<std::size_t>(index)].Get()) tiles.push_back(t);
    }
    if (tiles.empty()) return std::nullopt;

    // The set meets in the middle of where its tiles rest (a tile that quick taps sent is still
    // flying to its slot): for three neighbours in the tray, on the middle one.
    engine::Vector3 point;
    for (const Tile* t : tiles) point = point + t->Destination();
    point = point / static_cast<float>(tiles.size());
    // Pattern and size are read now and handed to the callback by value: by the time the set has
    // met, the tiles are squashed and being destroyed.
    const int pattern = tiles.front()->PatternIndex;
    const float size = tiles.front()->transform()->lossyScale().x;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Tile* tile = tiles[i];
        if (Layer* layer = GetLayer(tile->LayerIndex)) layer->RemoveMatchTile(tile);

        const bool isLast = i + 1 == tiles.size();
        // Ends whatever still moves or scales the tile, such as its flight to the slot, so that it
        // does not compete with the two tweens below.
        engine::tween::Kill(tile->transform());
        // Steps of 3 keep the tiles of a set apart in draw order: three tiles get 1500, 1503 and
        // 1506.
        tile->UpdateSortOrder(kLeavingOrder + static_cast<int>(i) * 3, true);
        // Squashed together as they meet; the break effect springs up from that squash.
        const engine::Vector3 local = tile->transform()->localScale();
        engine::tween::Scale(tile->transform(), {local.x * MatchBurst::kSquash.x, local.y * MatchBurst::kSquash.y, local.z},
                             kCollapseDuration)
            .SetEase(engine::Ease::InQuad);
        // All moves last equally long, and only the last tile in the list calls FinishCollapse, so
        // a set spawns one effect. The callback holds Refs because the board or a tile may be
        // destroyed before it runs.
        engine::tween::Move(tile->transform(), point, kCollapseDuration)
            .SetEase(engine::Ease::InBack)
            .OnComplete([board = engine::Ref<Board>(this), ref = engine::Ref<Tile>(tile), isLast, pattern, point, size,
                         streak] {
                if (Tile* t = ref.Get()) engine::Destroy(t->gameObject());
                if (!isLast) return;
                if (Board* b = board.Get()) b->FinishCollapse(pattern, point, size, streak);
            });
    }
    // Returned while the tiles are still on their way, so the caller can place something there
    // before they arrive.
    return point;
}

void Board::FinishCollapse(int pattern, engine::Vector3 point, float size, int streak) {
    if (!setup_.breakEffect) return;
    if (engine::GameObject* effect = engine::Instantiate(setup_.breakEffect)) {
        const std::shared_ptr<const engine::Sprite> picture = PatternPicture(pattern);
        if (auto* group = effect->GetComponent<TilePieceGroup>()) group->Init(picture);
        effect->transform()->SetPosition(point);
        // Under the play area, not the board, so it outlives a board that is replaced.
        effect->transform()->SetParent(transform()->parent(), false);
        if (auto* burst = effect->GetComponent<MatchBurst>()) {
            const auto& colors = setup_.patternColors;
            // A pattern without an entry in patternColors passes an empty list rather than reading
            // past the end.
            const bool known = pattern >= 0 && static_cast<std::size_t>(pattern) < colors.size();
            burst->Play(picture, known ? colors[static_cast<std::size_t>(pattern)] : std::vector<engine::Color>{}, size,
                        streak);
        }
    }
}

void Board::GameOverEvent() {
    for (const engine::Ref<Tile>& ref : TileList()) {
        Tile* tile = ref.Get();
        if (tile == nullptr) continue;
        tile->FinishTurn();
        engine::GameObject* go = tile->gameObject();
        if (auto* collider = go->GetComponent<engine::BoxCollider2D>()) collider->SetIsTrigger(false);
        auto* body = go->GetComponent<engine::Rigidbody2D>();
        // A body already on the tile is reused; one is added only where none exists.
        if (body == nullptr) body = go->AddComponent<engine::Rigidbody2D>();
        body->AddForce({EffectRandom::Range(-kTumbleForceX, kTumbleForceX),
                        EffectRandom::Range(kTumbleForceMinY, kTumbleForceMaxY)});
        body->AddTorque(EffectRandom::Range(-kTumbleTorque, kTumbleTorque));
        body->SetGravityScale(kTumbleGravity);
    }
}

// ---- touch ------------------------------------------------------------------------------------

void Board::SelectTile(Tile* tile) {
    // Whether the tile may be taken is the model's to say, at the moment of the touch: a tile
    // whose cover is still flying to the tray already is free.
    if (tile == nullptr || tile->IsSelected() || !model_.IsFree(tile->UniqueID)) return;
    tile->PickUp();
    // Callers learn whether the pick succeeded from this reference: a refused tile leaves it as it
    // was.
    SelectedTile = tile;
}

// Harmless when nothing is held or the held tile has been destroyed: Drop is skipped and the
// reference cleared.
void Board::UnSelectTile() {
    if (Tile* tile = SelectedTile.Get()) tile->Drop();
    SelectedTile.Reset();
}

bool Board::IsOverAScreenAbove(engine::Vector2 touchPos) {
    const engine::GameObject* hit = engine::World::Current().events().Raycast(touchPos);
    if (hit == nullptr) return false;
    const auto* canvas = const_cast<engine::GameObject*>(hit)->GetComponentInParent<engine::Canvas>();
    // A canvas with order 100 blocks the touch and one with 99 does not; a hit outside any canvas
    // does not block either.
    return canvas != nullptr && canvas->sortingOrder() >= kScreensAboveOrder;
}

bool Board::TakesTouchAt(engine::Vector2 touchPos) const {
    // An unset hook counts as consent, so a board without a controller still takes touches.
    if (acceptsTouches && !acceptsTouches()) return false;
    // A touch on a screen drawn over the play screen (a video ad, the leaderboard, a popup's
    // backdrop) is that screen's, not a tile's.
    return !IsOverAScreenAbove(touchPos);
}

bool Board::TapTile(Tile& tile) {
    // A tile already held by the pointer must not be replaced, as its SelectedTile entry is what
    // OnTouchEnded uses to finish that touch.
    if (IsDragging() || SelectedTile) return false;
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) return false;
    const engine::Vector3 screen = camera->WorldToScreenPoint(tile.transform()->position());
    if (!TakesTouchAt({screen.x, screen.y})) return false;
    SelectTile(&tile);
    if (SelectedTile.Get() != &tile) return false;
    if (onTileTapped) onTileTapped(tile);
    UnSelectTile();
    return true;
}

void Board::OnTouchBegan(engine::Vector2 touchPos) {
    // A refused touch returns before the base class or any tile hears of its start.
    if (!TakesTouchAt(touchPos)) return;

    TouchableObject::OnTouchBegan(touchPos);
    if (Nobrin::Touchable::SelectObject* hit = SelectObject(touchPos))
        SelectTile(hit->gameObject()->GetComponent<Tile>());
}

void Board::OnTouchEnded(engine::Vector2 touchPos) {
    TouchableObject::OnTouchEnded(touchPos);
    Tile* picked = SelectedTile.Get();
    if (picked != nullptr) {
        Nobrin::Touchable::SelectObject* hit = SelectObject(touchPos);
        // The release has to land on the same object that was picked; sliding off it lets the tile
        // drop without a tap.
        if (hit != nullptr && hit->gameObject() == picked->gameObject() && onTileTapped) onTileTapped(*picked);
    }
    // Runs whether or not the tap counted, so a pick never outlasts its touch.
    UnSelectTile();
}

// ---- patterns ---------------------------------------------------------------------------------

void Board::UpdateTilePatterns() {
    const int needed = GetUsePatternCount();
    const std::size_t have = setup_.patterns.size();
    // A shortage is only logged and the deal goes on: with 10 pictures and 12 needed, ranks 10 and
    // 11 fall back to picture 0 in GetIndexbyOriginPattern.
    if (static_cast<std::size_t>(needed) > have)
        engine::Log("Board: " + std::to_string(model_.TileCount()) + " tiles need " + std::to_string(needed) +
                    " pattern pictures, the play scene has " + std::to_string(have));
    UpdatePatternToTile(needed);
}

void Board::UpdatePatternToTile(int patternCount) {
    // Translates each rank in the shuffled list into an index of setup_.patterns, the numbering
    // that the model and PatternPicture share.
    std::vector<int> pictureOfRank;
    for (int k = 0; k < patternCount; ++k) pictureOfRank.push_back(GetIndexbyOriginPattern(k));
    model_.DealPatterns(pictureOfRank);
    ShowPatterns(model_.ListOrder());
}

Board::FairDeal Board::MakeDealFair(int maxDeals, std::size_t stateBudget) {
    FairDeal result;
    for (;;) {
        // Clamping before the subtraction keeps the unsigned result from wrapping: a budget of
        // 1000 with 1200 states spent leaves 0 and ends the loop.
        const std::size_t left = stateBudget - std::min(stateBudget, result.states);
        if (left == 0) break;
        const MovePlanner::Result verdict = MovePlanner::Solve(model_, model_.AllowedCount(), left);
        result.states += verdict.nodes;
        // Only a proven loss leads to another deal; a solved or undecided one stands. The opening
        // deal counts as the first, so maxDeals 3 allows two more.
        if (verdict.outcome != MovePlanner::Outcome::NoSolution || result.deals >= maxDeals) break;
        ++result.provenLost;
        ++result.deals;
        // Patterns is not shuffled again, so the new deal draws on the same pictures.
        UpdatePatternToTile(GetUsePatternCount());
    }
    return result;
}

int Board::GetUsePatternCount() const { return PlayModel::UsePatternCount(model_.TileCount()); }

int Board::GetIndexbyOriginPattern(int shuffledIdx) const {
    const auto& patterns = setup_.patterns;
    if (shuffledIdx < 0 || static_cast<std::size_t>(shuffledIdx) >= Patterns.size()) return 0;
    const auto& picture = Patterns[static_cast<std::size_t>(shuffledIdx)];
    // Compares pointers, not picture contents, so a picture listed twice resolves to its first
    // index.
    const auto it = std::find(patterns.begin(), patterns.end(), picture);
    return it == patterns.end() ? 0 : static_cast<int>(it - patterns.begin());
}

// ---- view fitting -----------------------------------------------------------------------------

void Board::UpdateOffset() {
    const Bounds b = GetTilesBounds();
    minPos = b.min().xy();
    maxPos = b.max().xy();
    boundSize = b.size();
    centerPos = b.min() + b.size() / 2.0f;
}

void Board::UpdateCameraSize() {
    if (auto* camera = engine::FindObjectOfType<CameraSize>()) camera->UpdateSize(boundSize);
}

Board::Bounds Board::GetTilesBounds() {
    Bounds box;  // starts at the origin: the board's own origin is always inside
    for (engine::BoxCollider2D* collider : gameObject()->GetComponentsInChildren<engine::BoxCollider2D>()) {
        const engine::Rect r = collider->bounds();
        // A 2D collider has no depth, so its object's z serves for both corners.
        const float z = collider->transform()->position().z;
        // As the box starts at the origin, a lone collider from x = 1 to 4 gives a width of 4, not
        // 3.
        box.Encapsulate({r.x, r.y, z}, {r.x + r.w, r.y + r.h, z});
    }
    return box;
}

}  // namespace Lumiq
