#include "tools/soak/PlayInvariants.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/Layer.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "engine/core/Transform.h"

namespace soak {

using Lumiq::Board;
using Lumiq::SelectQueue;
using Lumiq::SelectQueueGroup;
using Lumiq::Tile;

namespace {

// Farther than this from where it belongs (world units), a settled tile is out of place.
constexpr float kPlaceTolerance = 0.05f;

float DistanceXY(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

std::string Id(const Tile* tile) { return std::to_string(tile->UniqueID); }

std::string Row(const std::vector<const Tile*>& row) {
    std::ostringstream out;
    out << "[";
    for (std::size_t i = 0; i < row.size(); ++i)
        out << (i ? " " : "") << (row[i] ? Id(row[i]) + ":" + std::to_string(row[i]->PatternIndex) : "-");
    out << "]";
    return out.str();
}

void CheckTray(const SelectQueueGroup& tray, std::vector<std::string>& breaks) {
    auto fail = [&](const std::string& what) { breaks.push_back("tray: " + what); };

    // The row as the slots show it: a tile or nothing per slot, in slot order.
    std::vector<const Tile*> row;
    for (std::size_t i = 0; i < tray.QueueList.size(); ++i) {
        const SelectQueue* slot = tray.QueueList[i].Get();
        if (!slot) {
            fail("slot " + std::to_string(i) + " is gone");
            return;
        }
        if (slot->Index != static_cast<int>(i))
            fail("slot at position " + std::to_string(i) + " has index " + std::to_string(slot->Index));
        const Tile* tile = slot->OverlapTile.Get();
        if (tile && slot->IsLocked) fail("tile " + Id(tile) + " stands in locked slot " + std::to_string(i));
        row.push_back(tile);
    }
    const std::string shown = Row(row);

    std::size_t used = 0;
    while (used < row.size() && row[used]) ++used;
    for (std::size_t i = used; i < row.size(); ++i)
        if (row[i]) fail("gap before slot " + std::to_string(i) + " in " + shown);

    std::set<const Tile*> inSlots;
    for (const Tile* tile : row)
        if (tile && !inSlots.insert(tile).second) fail("tile " + Id(tile) + " stands in two slots: " + shown);

    const int allowed = tray.GetAllowQueueCount();
    if (static_cast<int>(inSlots.size()) > allowed)
        fail(std::to_string(inSlots.size()) + " tiles in " + std::to_string(allowed) + " unlocked slots: " + shown);

    std::set<const Tile*> taken;
    for (const auto& ref : tray.TileList) {
        const Tile* tile = ref.Get();
        if (!tile) {
            fail("the taking-order list holds a destroyed tile");
            continue;
        }
        if (!taken.insert(tile).second) fail("tile " + Id(tile) + " is twice in the taking-order list");
        if (!inSlots.count(tile)) fail("tile " + Id(tile) + " is in the taking-order list but in no slot: " + shown);
    }
    for (const Tile* tile : inSlots)
        if (!taken.count(tile)) fail("tile " + Id(tile) + " stands in a slot but is not in the taking-order list");

    // Pictures together, and none three times.
    std::map<int, int> count;
    std::map<int, std::size_t> lastAt;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const Tile* tile = row[i];
        if (!tile) continue;
        const int pattern = tile->PatternIndex;
        if (count[pattern]++ > 0 && lastAt[pattern] + 1 != i)
            fail("picture " + std::to_string(pattern) + " is split: " + shown);
        lastAt[pattern] = i;
    }
    for (const auto& [pattern, n] : count)
        if (n >= 3) fail(std::to_string(n) + " tiles of picture " + std::to_string(pattern) + " left after settling: " + shown);

    for (std::size_t i = 0; i < row.size(); ++i) {
        const Tile* tile = row[i];
        if (!tile) continue;
        if (!tile->IsSelected()) fail("tile " + Id(tile) + " stands in the tray but is not taken");
        const SelectQueue* slot = tray.QueueList[i].Get();
        const float off = DistanceXY(tile->transform()->position(), slot->transform()->position());
        if (off > kPlaceTolerance)
            fail("tile " + Id(tile) + " stands " + std::to_string(off) + " away from its slot " + std::to_string(i));
    }
}

void CheckBoard(const Board& board, const SelectQueueGroup& tray, int levelTileCount, std::vector<std::string>& breaks) {
    auto fail = [&](const std::string& what) { breaks.push_back("board: " + what); };

    std::set<const Tile*> listed;
    std::set<int> ids;
    for (const auto& ref : board.TileList()) {
        const Tile* tile = ref.Get();
        if (!tile) {
            fail("the tile list holds a destroyed tile");
            continue;
        }
        if (!listed.insert(tile).second) fail("tile " + Id(tile) + " is twice in the tile list");
        if (!ids.insert(tile->UniqueID).second) fail("two tiles carry the id " + Id(tile));
        if (tile->UniqueID < 0 || tile->UniqueID >= levelTileCount)
            fail("tile id " + Id(tile) + " is outside 0.." + std::to_string(levelTileCount - 1));
    }
    const int gone = levelTileCount - static_cast<int>(listed.size());
    if (gone < 0 || gone % 3 != 0)
        fail(std::to_string(listed.size()) + " of " + std::to_string(levelTileCount) +
             " tiles left: the gone ones do not come in threes");

    std::set<const Tile*> inLayers;
    for (const auto& layerRef : board.LayerList) {
        const Lumiq::Layer* layer = layerRef.Get();
        if (!layer) continue;
        for (const auto& ref : layer->TileList) {
            const Tile* tile = ref.Get();
            if (!tile) {
                fail("layer " + std::to_string(layer->Index) + " holds a destroyed tile");
                continue;
            }
            if (!inLayers.insert(tile).second) fail("tile " + Id(tile) + " is in two layer lists");
            if (tile->LayerIndex != layer->Index)
                fail("tile " + Id(tile) + " of layer " + std::to_string(tile->LayerIndex) + " is listed in layer " +
                     std::to_string(layer->Index));
        }
    }
    for (const Tile* tile : listed)
        if (!inLayers.count(tile)) fail("tile " + Id(tile) + " is on the board's list but in no layer");
    for (const Tile* tile : inLayers)
        if (!listed.count(tile)) fail("tile " + Id(tile) + " is in a layer but not on the board's list (neither on the board, in the tray nor gone)");

    std::set<const Tile*> inTray;
    for (const auto& ref : tray.TileList)
        if (const Tile* tile = ref.Get()) {
            inTray.insert(tile);
            if (!listed.count(tile)) fail("tray tile " + Id(tile) + " is not on the board's list");
        }

    std::vector<const Tile*> onBoard;
    for (const Tile* tile : listed) {
        if (inTray.count(tile)) continue;
        if (tile->IsSelected()) fail("tile " + Id(tile) + " is taken but not in the tray");
        onBoard.push_back(tile);
    }
    for (const Tile* low : onBoard) {
        const Tile* cover = nullptr;
        for (const Tile* high : onBoard)
            if (Board::Covers(high->LayerIndex, high->OriginPos.xy(), low->LayerIndex, low->OriginPos.xy())) {
                cover = high;
                break;
            }
        if (low->IsActivated && cover)
            fail("tile " + Id(low) + " is free although tile " + Id(cover) + " covers it");
        if (!low->IsActivated && !cover) fail("tile " + Id(low) + " is covered although nothing covers it");
        const float off = DistanceXY(low->transform()->position(), low->OriginPos);
        if (off > kPlaceTolerance) fail("tile " + Id(low) + " on the board stands " + std::to_string(off) + " away from its place");
    }
}

}  // namespace

std::vector<std::string> PlayInvariants::Check(const Board& board, const SelectQueueGroup& tray, int levelTileCount) {
    std::vector<std::string> breaks;
    CheckTray(tray, breaks);
    CheckBoard(board, tray, levelTileCount, breaks);
    return breaks;
}

}  // namespace soak
