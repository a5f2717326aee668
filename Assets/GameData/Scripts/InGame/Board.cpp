#include "GameData/Scripts/InGame/Board.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>
#include <utility>

#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"  // PlayController.h reads it inline
#include "GameData/Scripts/InGame/CameraSize.h"
#include "GameData/Scripts/InGame/Layer.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/InGame/TilePieceGroup.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "Nobrin/ListArray/ArrayControl.h"
#include "Nobrin/Touchable/SelectObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"

namespace Lumiq {

namespace {

// The game-over tumble: every tile is thrown up and spun, then falls at twice the gravity.
constexpr float kTumbleForceX = 150.0f;
constexpr float kTumbleForceMinY = 200.0f;
constexpr float kTumbleForceMaxY = 500.0f;
constexpr float kTumbleTorque = 360.0f;
constexpr float kTumbleGravity = 2.0f;

void Erase(std::vector<engine::Ref<Tile>>& tiles, const Tile* tile) {
    std::erase_if(tiles, [tile](const engine::Ref<Tile>& ref) { return ref.Get() == tile; });
}

// The play scene's pattern pictures, or none without a play controller.
const std::vector<std::shared_ptr<const engine::Sprite>>* ScenePatterns() {
    if (PlayController* play = PlayController::Instance()) return &play->Patterns;
    return nullptr;
}

std::shared_ptr<const engine::Sprite> ScenePattern(int index) {
    const auto* patterns = ScenePatterns();
    if (patterns == nullptr || index < 0 || static_cast<std::size_t>(index) >= patterns->size()) return nullptr;
    return (*patterns)[static_cast<std::size_t>(index)];
}

}  // namespace

// ---- bounds -----------------------------------------------------------------------------------

void Board::Bounds::Encapsulate(engine::Vector3 lo, engine::Vector3 hi) {
    const engine::Vector3 a = min();
    const engine::Vector3 b = max();
    const engine::Vector3 newMin{std::min(a.x, lo.x), std::min(a.y, lo.y), std::min(a.z, lo.z)};
    const engine::Vector3 newMax{std::max(b.x, hi.x), std::max(b.y, hi.y), std::max(b.z, hi.z)};
    center = (newMin + newMax) * 0.5f;
    extents = (newMax - newMin) * 0.5f;
}

// ---- set-up -----------------------------------------------------------------------------------

void Board::Init() {
    UpdateOffset();
    UpdateCameraSize();

    if (const auto* patterns = ScenePatterns()) Patterns.insert(Patterns.end(), patterns->begin(), patterns->end());
    Nobrin::ListArray::ArrayControl::Shuffle(Patterns);

    for (const engine::Ref<Layer>& ref : LayerList)
        if (Layer* layer = ref.Get()) layer->Init();
    tileList_ = GetTileList();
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

// ---- covering rule ----------------------------------------------------------------------------

void Board::InitTiles() {
    const bool singleLayer = LayerList.size() == 1;
    for (const engine::Ref<Layer>& ref : LayerList) {
        Layer* layer = ref.Get();
        if (layer == nullptr) continue;
        layer->UpdateDefaultTileOrders();
        layer->UpdateTileOrders();
        if (singleLayer)
            layer->ActivateAllTiles();
        else
            layer->DeActivateAllTiles();
    }
}

void Board::UpdateLayers() {
    InitTiles();

    // Only tiles on the board take part: a tile in the tray neither covers nor is covered.
    struct OnBoard {
        Tile* tile;
        engine::Vector2 at;
    };
    std::vector<OnBoard> tiles;
    tiles.reserve(tileList_.size());
    for (const engine::Ref<Tile>& ref : tileList_)
        if (Tile* t = ref.Get(); t != nullptr && !t->IsSelected()) tiles.push_back({t, t->LayoutPosition().xy()});

    for (const OnBoard& low : tiles) {
        const bool covered = std::any_of(tiles.begin(), tiles.end(), [&](const OnBoard& high) {
            return Covers(high.tile->LayerIndex, high.at, low.tile->LayerIndex, low.at);
        });
        if (!covered) low.tile->Activate();
    }
}

// ---- lists ------------------------------------------------------------------------------------

Layer* Board::GetLayer(int index) const {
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
    for (const engine::Ref<Tile>& ref : tileList_)
        if (Tile* tile = ref.Get(); tile != nullptr && tile->UniqueID == uniqueId) return tile;
    return nullptr;
}

void Board::RemoveTile(Tile* tile) {
    if (tile == nullptr) return;
    Erase(tileList_, tile);
    if (Layer* layer = GetLayer(tile->LayerIndex)) layer->RemoveTile(tile);
}

// ---- matches and the end of a level -----------------------------------------------------------

void Board::ProcessMatchTiles(const std::vector<engine::Ref<Tile>>& matchTiles) {
    std::vector<Tile*> tiles;
    for (const engine::Ref<Tile>& ref : matchTiles)
        if (Tile* t = ref.Get()) tiles.push_back(t);
    if (tiles.empty()) return;

    const engine::Vector3 point = tiles.front()->transform()->position();
    ++collapsing_;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Tile* tile = tiles[i];
        Erase(tileList_, tile);
        if (Layer* layer = GetLayer(tile->LayerIndex)) layer->RemoveMatchTile(tile);

        const bool isLast = i + 1 == tiles.size();
        std::shared_ptr<const engine::Sprite> picture = ScenePattern(tile->PatternIndex);

        engine::tween::Kill(tile->transform());
        engine::tween::Move(tile->transform(), point, kCollapseDuration)
            .SetEase(engine::Ease::InBack)
            .OnComplete([board = engine::Ref<Board>(this), ref = engine::Ref<Tile>(tile), isLast,
                         picture = std::move(picture), point] {
                if (Tile* t = ref.Get()) engine::Destroy(t->gameObject());
                if (!isLast) return;
                if (Board* b = board.Get()) b->FinishCollapse(picture, point);
            });
    }
}

void Board::FinishCollapse(const std::shared_ptr<const engine::Sprite>& picture, engine::Vector3 point) {
    --collapsing_;
    PlayController* play = PlayController::Instance();
    if (play != nullptr && play->BreakEffect) {
        if (engine::GameObject* effect = engine::Instantiate(play->BreakEffect)) {
            if (auto* group = effect->GetComponent<TilePieceGroup>()) group->Init(picture);
            effect->transform()->SetPosition(point);
            // Under the play area, not the board, so it outlives a board that is replaced.
            effect->transform()->SetParent(transform()->parent(), false);
        }
    }
    // Two sets can be collapsing at once: the clear starts once, after the last of them.
    if (IsClear() && collapsing_ == 0 && !clearStarted_ && play != nullptr) {
        clearStarted_ = true;
        StartRoutine(play->ClearEvent());
    }
}

void Board::GameOverEvent() {
    for (const engine::Ref<Tile>& ref : tileList_) {
        Tile* tile = ref.Get();
        if (tile == nullptr) continue;
        engine::GameObject* go = tile->gameObject();
        if (auto* collider = go->GetComponent<engine::BoxCollider2D>()) collider->SetIsTrigger(false);
        auto* body = go->GetComponent<engine::Rigidbody2D>();
        if (body == nullptr) body = go->AddComponent<engine::Rigidbody2D>();
        body->AddForce({EffectRange(-kTumbleForceX, kTumbleForceX), EffectRange(kTumbleForceMinY, kTumbleForceMaxY)});
        body->AddTorque(EffectRange(-kTumbleTorque, kTumbleTorque));
        body->SetGravityScale(kTumbleGravity);
    }
}

// ---- touch ------------------------------------------------------------------------------------

void Board::SelectTile(Tile* tile) {
    if (tile == nullptr || tile->IsSelected() || !tile->IsActivated) return;
    tile->PickUp();
    SelectedTile = tile;
}

void Board::UnSelectTile() {
    if (Tile* tile = SelectedTile.Get()) tile->Drop();
    SelectedTile.Reset();
}

bool Board::IsOverAScreenAbove(engine::Vector2 touchPos) const {
    const engine::GameObject* hit = engine::World::Current().events().Raycast(touchPos);
    if (hit == nullptr) return false;
    const auto* canvas = const_cast<engine::GameObject*>(hit)->GetComponentInParent<engine::Canvas>();
    return canvas != nullptr && canvas->sortingOrder() >= kScreensAboveOrder;
}

void Board::OnTouchBegan(engine::Vector2 touchPos) {
    if (PlayController* play = PlayController::Instance())
        if (play->IsCleared() || play->IsGameOver()) return;
    if (MessageController* messages = MessageController::Instance())
        if (messages->IsOpen()) return;
    if (OptionController* options = OptionController::Instance())
        if (options->IsOpen()) return;
    // A touch on a screen drawn over the play screen (a video ad, the leaderboard, a popup's
    // backdrop) is that screen's, not a tile's.
    if (IsOverAScreenAbove(touchPos)) return;

    TouchableObject::OnTouchBegan(touchPos);
    if (Nobrin::Touchable::SelectObject* hit = SelectObject(touchPos))
        SelectTile(hit->gameObject()->GetComponent<Tile>());
}

void Board::OnTouchEnded(engine::Vector2 touchPos) {
    TouchableObject::OnTouchEnded(touchPos);
    Tile* picked = SelectedTile.Get();
    if (picked != nullptr) {
        Nobrin::Touchable::SelectObject* hit = SelectObject(touchPos);
        if (hit != nullptr && hit->gameObject() == picked->gameObject())
            if (PlayController* play = PlayController::Instance()) play->AddQueueTile(picked, false);
    }
    UnSelectTile();
}

// ---- patterns ---------------------------------------------------------------------------------

void Board::UpdateTilePatterns() {
    const int needed = GetUsePatternCount();
    const auto* patterns = ScenePatterns();
    const std::size_t have = patterns != nullptr ? patterns->size() : 0;
    if (static_cast<std::size_t>(needed) > have)
        engine::Log("Board: " + std::to_string(tileList_.size()) + " tiles need " + std::to_string(needed) +
                    " pattern pictures, the play scene has " + std::to_string(have));
    UpdatePatternToTile(needed);
    for (const engine::Ref<Tile>& ref : tileList_)
        if (Tile* tile = ref.Get()) tile->UpdateIcon(ScenePattern(tile->PatternIndex));
}

void Board::UpdatePatternToTile(int patternCount) {
    std::vector<engine::Ref<Tile>> dealt = tileList_;
    Nobrin::ListArray::ArrayControl::Shuffle(dealt);
    int k = 0;
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        if (Tile* tile = dealt[i].Get()) tile->PatternIndex = GetIndexbyOriginPattern(k);
        if (i % 3 == 2) k = (k + 1 > patternCount - 1) ? 0 : k + 1;
    }
}

int Board::GetUsePatternCount() const {
    const int triples = static_cast<int>(tileList_.size()) / 3;
    return triples / 3 + (triples % 3 != 0 ? 1 : 0);
}

int Board::GetIndexbyOriginPattern(int shuffledIdx) const {
    const auto* patterns = ScenePatterns();
    if (patterns == nullptr || shuffledIdx < 0 || static_cast<std::size_t>(shuffledIdx) >= Patterns.size()) return 0;
    const auto& picture = Patterns[static_cast<std::size_t>(shuffledIdx)];
    const auto it = std::find(patterns->begin(), patterns->end(), picture);
    return it == patterns->end() ? 0 : static_cast<int>(it - patterns->begin());
}

// ---- view fitting -----------------------------------------------------------------------------

void Board::UpdateCamera() {
    UpdateOffset();
    UpdateCameraSize();
}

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
        const float z = collider->transform()->position().z;
        box.Encapsulate({r.x, r.y, z}, {r.x + r.w, r.y + r.h, z});
    }
    return box;
}

// ---- randomness of the physics effects ----------------------------------------------------------

std::mt19937& Board::EffectRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

float Board::EffectRange(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(EffectRandom());
}

}  // namespace Lumiq
