// SPDX-License-Identifier: MIT
#pragma once

// The level list and the level files. At start-up it reads the list ("levelinfo") over a few
// frames; when a level opens it reads that level's file ("Levels/" + filepath) and builds the
// board: one Layer per layer record, one Tile per tile record (copies of TileTemplate),
// numbered 0, 1, 2 ... in file order. It also keeps the selected level and the persisted
// highest level cleared ("SAVED_LEVEL").

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameData/Scripts/InGame/BData.h"
#include "GameData/Scripts/InGame/BoardSetup.h"
#include "GameData/Scripts/InGame/LData.h"
#include "GameData/Scripts/InGame/LevelData.h"
#include "GameData/Scripts/InGame/TData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace Lumiq {

class Board;
class Layer;
class Tile;

class LevelManager : public engine::Component {
public:
    static constexpr const char* kSavedLevelKey = "SAVED_LEVEL";
    static constexpr const char* kLevelListResource = "levelinfo";
    static constexpr const char* kLevelFolder = "Levels/";
    // Bounds of a sound level file: every layer offset and tile position lies within this many
    // world units of the board's origin (a phone screen shows a few), every layer index within
    // this distance of 0. A file beyond them is damaged and not played: the draw orders and the
    // layers' pop-in delays are reckoned from those values.
    static constexpr float kMaxLevelCoordinate = 1000.0f;
    static constexpr int kMaxLayerIndex = 1000;
    // A level is at most this big: well above the largest shipped one (162 tiles, 5 layers), and
    // small enough to open at once and play at full speed.
    static constexpr int kMaxTiles = 1000;
    static constexpr std::size_t kMaxLayers = 64;
    // Files the loader reads: a level file of kMaxTiles tiles is about 50 KiB, the list of 150
    // levels 7 KiB.
    static constexpr std::size_t kMaxLevelFileBytes = 64u << 10;
    static constexpr std::size_t kMaxLevelListBytes = 64u << 10;

    static LevelManager* Instance();

    // Set by the scene: builds one tile (Tile with its icon and blind children).
    engine::Template TileTemplate;
    std::vector<LevelData> LevelList;
    // Called once the list has been read and the selected level updated.
    std::function<void()> OnEndLoadLevelList;
    int SelectedLevel = 0;
    int TileID = 0;

    int Count() const { return static_cast<int>(LevelList.size()); }
    // Highest level cleared, 0 when none; read from the preferences on every access.
    int SavedLevel() const;
    // Only ever raises the stored value, flushing the preferences at once.
    void SetSavedLevel(int v);

    // Reads the level list over four frames, then selects the level to open next.
    engine::Routine UpdateLevelLists();
    void Initialize();

    std::optional<LevelData> GetData(int level) const;
    // Why a level of this data is not played ("has no tiles", "is damaged: ..."), or none: no tiles, a tile count that is no whole
    // number of sets of three (a tile would be left over), more tiles or layers than the caps
    // above, or positions and layer indexes beyond the bounds of a sound file. levelcheck asks the
    // same.
    static std::optional<std::string> Refusal(const BData& data);
    // The level's file, read and checked (Refusal); none, with a log line, when there is no such
    // level or file or it is refused.
    std::optional<BData> GetLevelJSonData(int level);
    // The level's board, built and initialized (hidden) with what the play scene gives it, or null.
    Board* GetBoardFromJSon(int level, BoardSetup setup = {});
    Board* CreateBoard(BData& data);
    Layer* CreateLayer(LData& data);
    Tile* CreateTile(const TData& data);

    // The level after the highest cleared one, within 1 .. Count (1 for an empty list).
    int NextOpenLevel() const;
    // Selects NextOpenLevel().
    void UpdateSelectLevel();
    bool IsLastLevel() const { return SelectedLevel == Count(); }

    // Development check: for every entry, whether resourceRoot/Levels/<filepath>.json exists;
    // writes "Could not found level data: " + path for each missing one and returns their number.
    int CheckLevelFiles(std::string resourceRoot) const;

    static inline engine::Ref<LevelManager> instance;

private:
    bool templateReported_ = false;  // a broken tile template is reported once per board
};

}  // namespace Lumiq
