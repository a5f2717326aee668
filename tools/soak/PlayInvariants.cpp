// SPDX-License-Identifier: MIT
#include "tools/soak/PlayInvariants.h"

#include <cmath>
#include <set>

#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/Layer.h"
#include "GameData/Scripts/InGame/PlayModel.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace soak {

using Lumiq::Board;
using Lumiq::PlayModel;
using Lumiq::SelectQueue;
using Lumiq::SelectQueueGroup;
using Lumiq::Tile;

namespace {

// Farther than this from where it belongs (world units), a settled tile is out of place.
constexpr float kPlaceTolerance = 0.05f;

// Depth is left out on purpose of the measure: tiles that differ from their place only in z count
// as standing on it.
float DistanceXY(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::string Id(int id) { return std::to_string(id); }

}  // namespace

std::vector<std::string> PlayInvariants::Check(const Board& board, const SelectQueueGroup& tray, int levelTileCount,
                                               bool settled) {
    std::vector<std::string> breaks;
    auto fail = [&](const std::string& what) { breaks.push_back(what); };
    const PlayModel& model = board.Model();

    // `settled` is passed on to the model, so the rules that hold only at rest are asked for only
    // then. The prefix tells these lines from the scene checks below.
    for (const std::string& rule : model.BrokenRules(settled)) fail("rules: " + rule);

    const int left = static_cast<int>(model.TileCount());
    const int gone = levelTileCount - left;
    // With 36 tiles in the level and 31 left, 5 are gone and 5 % 3 is 2, so this breaks; 30 left
    // gives 6 gone and passes. The separate test for a negative count is needed because -3 % 3 is
    // 0 in C++ and would pass.
    if (gone < 0 || gone % 3 != 0)
        fail("board: " + std::to_string(left) + " of " + std::to_string(levelTileCount) +
             " tiles left: the gone ones do not come in threes");

    // The layers' lists hold exactly the tiles not gone.
    std::set<int> listed;
    for (int id : model.ListOrder()) listed.insert(id);
    std::set<int> inLayers;
    for (const auto& layerRef : board.LayerList) {
        const Lumiq::Layer* layer = layerRef.Get();
        if (!layer) continue;
        for (const auto& ref : layer->TileList) {
            const Tile* tile = ref.Get();
            if (!tile) {
                fail("board: layer " + std::to_string(layer->Index) + " holds a destroyed tile");
                continue;
            }
            // The insert reports false for an id already met, in an earlier layer or earlier in
            // the same list.
            if (!inLayers.insert(tile->UniqueID).second) fail("board: tile " + Id(tile->UniqueID) + " is in two layer lists");
            if (tile->LayerIndex != layer->Index)
                fail("board: tile " + Id(tile->UniqueID) + " of layer " + std::to_string(tile->LayerIndex) +
                     " is listed in layer " + std::to_string(layer->Index));
        }
    }
    // Comparing whole sets catches both directions: a tile the model still has but no layer lists,
    // and a listed tile the model no longer has. Order plays no part.
    if (inLayers != listed) fail("board: the layers' lists are not the tiles left");

    // What each tile shows against what the rules say.
    for (int id : model.ListOrder()) {
        // Dereferenced without a test, which relies on the model finding each id that its own
        // ListOrder gives.
        const PlayModel::Tile& rules = *model.Find(id);
        const Tile* tile = board.GetTile(id);
        if (!tile) {
            fail("board: tile " + Id(id) + " has no scene object");
            continue;
        }
        const bool inTray = rules.place == PlayModel::Place::Tray;
        // Holds in mid-flight too, so it stands before the `settled` cut: the taken mark must
        // agree with the model on each call.
        if (tile->IsSelected() != inTray)
            fail("board: tile " + Id(id) + (inTray ? " is in the tray but not shown taken" : " is on the board but shown taken"));
        if (!settled) continue;
        if (inTray) {
            if (!tile->IsActivated) fail("tray: tile " + Id(id) + " is veiled");
        } else {
            // Both directions count: a veil on a free tile and a missing veil on a covered one.
            if (tile->IsActivated != rules.free)
                fail("board: tile " + Id(id) + (rules.free ? " is free but shown covered" : " is covered but shown free"));
            const float off = DistanceXY(tile->transform()->position(), tile->OriginPos);
            if (off > kPlaceTolerance) {
                // The layer's scale goes into the message because a parent not at full size shifts
                // its children, which tells a layer problem from a tile problem.
                const engine::Transform* layer = tile->transform()->parent();
                fail("board: tile " + Id(id) + " stands " + std::to_string(off) + " away from its place" +
                     (layer ? " (its layer at scale " + std::to_string(layer->localScale().x) + ")" : ""));
            }
        }
    }

    if (settled) {
        for (const auto& ref : tray.QueueList) {
            const SelectQueue* slot = ref.Get();
            if (!slot) continue;
            const Tile* tile = slot->OverlapTile();
            if (!tile) continue;
            // The tile is measured against the slot that holds it, not against its order in the
            // tray. The message adds whether a tween still runs, to tell a late arrival from a
            // wrong resting place.
            const float off = DistanceXY(tile->transform()->position(), tray.SlotPosition(*slot));
            if (off > kPlaceTolerance)
                fail("tray: tile " + Id(tile->UniqueID) + " stands " + std::to_string(off) + " away from its slot " +
                     std::to_string(slot->Index) + (engine::tween::IsTweening(tile->transform()) ? " (still moving)" : " (at rest)") +
                     " at " + std::to_string(tile->transform()->position().x) + "," + std::to_string(tile->transform()->position().y));
        }
    }
    return breaks;
}

}  // namespace soak
