// SPDX-License-Identifier: MIT
// levelcheck: checks the level list and every level file before they ship.
//
//   levelcheck [--resources DIR]     (DIR defaults to the source tree's Assets/GameData/Resources)
//
// One line per problem on standard output, and exit status 1 when there is any; 0 and a summary
// line when the set is sound. What it checks:
//   - the list "levelinfo.json": an object whose "items" array holds objects with the integers
//     "mode" and "level" and the string "filepath"; levels numbered 1 to Count, each once; safe
//     file names;
//   - every listed file present (the game's own development check and its log line);
//   - every level file: the keys and types of the board, layer and tile records, and readable by
//     the game's reader; none the game would refuse to play (no tiles, a tile count that is no
//     whole number of sets of three, more tiles or layers than a level may have, places beyond
//     the bounds); no layer index twice; no two tiles of one layer closer than the covering
//     distance;
//   - enough pattern pictures in "Patterns.json" for the largest board;
//   - every board inside the view that the camera fitting gives it on the tallest phone window
//     (9:21), clear of the tray below it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scenes/Templates.h"
#include "GameData/Scripts/InGame/BData.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/CameraSize.h"
#include "GameData/Scripts/InGame/LevelData.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "engine/backends/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/json/Json.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/storage/SafePath.h"

namespace {

// Where the play scene puts the tray and how tall it is: a row of slots of 0.95 on a bar 0.42
// larger, its centre at y = -6.2.
constexpr float kTrayY = -6.2f;
constexpr float kSlotSize = 0.95f;
constexpr float kTrayTop = kTrayY + 0.5f * (kSlotSize + 0.42f);
constexpr float kTrayHalfWidth = 0.5f * (kSlotSize * 8.0f + 0.42f);  // 7 slots and the extra one
// The tallest window the game supports, width over height.
constexpr float kNarrowestAspect = 9.0f / 21.0f;
// A tile's face is one unit square.
constexpr float kTileHalf = 0.5f;

int problems = 0;

void Problem(const std::string& line) {
    std::cout << line << "\n";
    ++problems;
}

std::string Fixed(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsInt(const engine::JsonDocument& v) { return v.is_number_integer(); }

// Checks that `object` is an object with exactly the keys of `shape` (name, test, description).
struct Key {
    const char* name;
    bool (*test)(const engine::JsonDocument&);
    const char* kind;
};

bool IsVector(const engine::JsonDocument& v) {
    if (!v.is_object() || v.size() != 3) return false;
    for (const char* axis : {"x", "y", "z"})
        if (!v.contains(axis) || !v[axis].is_number()) return false;
    return true;
}

bool CheckShape(const engine::JsonDocument& object, const std::vector<Key>& keys, const std::string& where) {
    if (!object.is_object()) {
        Problem(where + ": not a JSON object");
        return false;
    }
    bool ok = true;
    for (const Key& key : keys) {
        if (!object.contains(key.name)) {
            Problem(where + ": no \"" + key.name + "\"");
            ok = false;
        } else if (!key.test(object[key.name])) {
            Problem(where + ": \"" + key.name + "\" is not " + key.kind);
            ok = false;
        }
    }
    for (const auto& item : object.items()) {
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const Key& k) { return item.key() == k.name; });
        if (!known) {
            Problem(where + ": unknown key \"" + item.key() + "\"");
            ok = false;
        }
    }
    return ok;
}

// The level list; the entries that are sound enough to look at their files.
std::vector<Lumiq::LevelData> CheckList(const std::filesystem::path& resources) {
    std::vector<Lumiq::LevelData> entries;
    const auto listPath = resources / "levelinfo.json";
    const std::optional<std::string> text = ReadFile(listPath);
    if (!text) {
        Problem("levelinfo: " + listPath.string() + " cannot be read");
        return entries;
    }
    const std::optional<engine::JsonDocument> doc = engine::ParseJson(*text, "levelinfo");
    if (!doc) {
        Problem("levelinfo: not valid JSON");
        return entries;
    }
    if (!CheckShape(*doc, {{"items", [](const engine::JsonDocument& v) { return v.is_array(); }, "an array"}}, "levelinfo"))
        return entries;
    std::map<int, int> seen;  // level -> entries
    const engine::JsonDocument& items = (*doc)["items"];
    for (std::size_t k = 0; k < items.size(); ++k) {
        const std::string where = "levelinfo: entry " + std::to_string(k);
        const bool ok = CheckShape(items[k],
                                   {{"mode", IsInt, "an integer"},
                                    {"level", IsInt, "an integer"},
                                    {"filepath", [](const engine::JsonDocument& v) { return v.is_string(); }, "a string"}},
                                   where);
        if (!ok) continue;
        Lumiq::LevelData entry{items[k]["mode"].get<int>(), items[k]["level"].get<int>(),
                               items[k]["filepath"].get<std::string>()};
        if (auto reason = engine::UnsafePathReason(entry.filepath)) {
            Problem(where + ": filepath \"" + entry.filepath + "\" is not a plain name (" + *reason + ")");
            continue;
        }
        ++seen[entry.level];
        entries.push_back(entry);
    }
    const int count = static_cast<int>(items.size());
    for (const auto& [level, times] : seen) {
        if (times > 1) Problem("levelinfo: level " + std::to_string(level) + " is listed " + std::to_string(times) + " times");
        if (level < 1 || level > count)
            Problem("levelinfo: level " + std::to_string(level) + " is outside 1.." + std::to_string(count));
    }
    for (int level = 1; level <= count; ++level)
        if (seen.count(level) == 0) Problem("levelinfo: level " + std::to_string(level) + " has no entry");
    return entries;
}

struct TilePoint {
    float x = 0;
    float y = 0;
};

// One level file; returns its tile count (0 when it cannot be read).
int CheckLevel(const Lumiq::LevelData& entry, const std::filesystem::path& file) {
    const std::string where = "level " + std::to_string(entry.level) + " (" + entry.filepath + ")";
    const std::optional<std::string> text = ReadFile(file);
    if (!text) return 0;  // reported by the development check
    const std::optional<engine::JsonDocument> doc = engine::ParseJson(*text, where);
    if (!doc) {
        Problem(where + ": not valid JSON");
        return 0;
    }
    auto isArray = [](const engine::JsonDocument& v) { return v.is_array(); };
    if (!CheckShape(*doc, {{"c", IsVector, "a vector"}, {"b", IsVector, "a vector"}, {"l", isArray, "an array"}}, where))
        return 0;
    bool shapeOk = true;
    const engine::JsonDocument& layers = (*doc)["l"];
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const std::string lwhere = where + ": layer record " + std::to_string(li);
        if (!CheckShape(layers[li], {{"i", IsInt, "an integer"}, {"p", IsVector, "a vector"}, {"t", isArray, "an array"}},
                        lwhere)) {
            shapeOk = false;
            continue;
        }
        const engine::JsonDocument& tiles = layers[li]["t"];
        for (std::size_t ti = 0; ti < tiles.size(); ++ti)
            shapeOk &= CheckShape(tiles[ti],
                                  {{"p", IsVector, "a vector"},
                                   {"i", IsInt, "an integer"},
                                   {"a", [](const engine::JsonDocument& v) { return v.is_boolean(); }, "a boolean"}},
                                  lwhere + ", tile " + std::to_string(ti));
    }
    if (!shapeOk) return 0;
    // The game's own reader must take it as well.
    const std::optional<Lumiq::BData> data = engine::FromJson<Lumiq::BData>(*text, where);
    if (!data) {
        Problem(where + ": the game's level reader refuses it");
        return 0;
    }

    int count = 0;
    std::set<int> indexes;
    std::vector<TilePoint> all;
    for (const Lumiq::LData& layer : data->l) {
        if (!indexes.insert(layer.i).second) Problem(where + ": layer index " + std::to_string(layer.i) + " appears twice");
        std::vector<TilePoint> points;
        for (const Lumiq::TData& tile : layer.t) points.push_back({layer.p.x + tile.p.x, layer.p.y + tile.p.y});
        for (std::size_t a = 0; a < points.size(); ++a)
            for (std::size_t b = a + 1; b < points.size(); ++b) {
                const double d = std::hypot(points[a].x - points[b].x, points[a].y - points[b].y);
                if (d < Lumiq::Board::kCoverDistance)
                    Problem(where + ": layer " + std::to_string(layer.i) + ": tiles " + std::to_string(a) + " and " +
                            std::to_string(b) + " are " + Fixed(d) + " apart, closer than " +
                            Fixed(Lumiq::Board::kCoverDistance));
            }
        count += static_cast<int>(points.size());
        all.insert(all.end(), points.begin(), points.end());
    }
    // The game's own refusals: no tiles, tiles that do not make whole sets, more tiles or layers
    // than a level may have, places beyond a sound file's bounds.
    if (const std::optional<std::string> refusal = Lumiq::LevelManager::Refusal(*data))
        Problem(where + ": the game would not play it: it " + *refusal);
    if (all.empty()) return count;

    // The view: the board is measured from its tiles' colliders, the origin included, and the
    // camera's half-height becomes max(width, 7) + 2.5.
    engine::GameObject* board = nullptr;
    {
        Lumiq::LevelManager* levels = Lumiq::LevelManager::Instance();
        Lumiq::BData copy = *data;
        engine::LogCapture quiet;  // no play scene here, so no pictures to deal: not a problem of the level
        Lumiq::Board* built = levels->CreateBoard(copy);
        built->Init();
        board = built->gameObject();
        const float width = built->boundSize.x;
        const float half = std::max(width, Lumiq::CameraSize::kMinWidth) + Lumiq::CameraSize::kMargin;
        const float halfWidth = half * kNarrowestAspect;
        float minX = all[0].x, maxX = all[0].x, minY = all[0].y, maxY = all[0].y;
        for (const TilePoint& p : all) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        minX -= kTileHalf;
        maxX += kTileHalf;
        minY -= kTileHalf;
        maxY += kTileHalf;
        const std::string view = "the view of half-height " + Fixed(half) + " (x within +-" + Fixed(halfWidth) + ")";
        if (minX < -halfWidth || maxX > halfWidth)
            Problem(where + ": tiles span x " + Fixed(minX) + " .. " + Fixed(maxX) + ", wider than " + view);
        if (maxY > half) Problem(where + ": tiles reach y " + Fixed(maxY) + ", above " + view);
        if (minY < kTrayTop)
            Problem(where + ": tiles reach down to y " + Fixed(minY) + ", onto the tray (its top is at " +
                    Fixed(kTrayTop) + ")");
        if (kTrayHalfWidth > halfWidth)
            Problem(where + ": the tray (+-" + Fixed(kTrayHalfWidth) + ") does not fit in " + view);
    }
    engine::Destroy(board);
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path resources = std::string(LUMIQ_SOURCE_ASSETS) + "/Resources";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else {
            std::cerr << "usage: levelcheck [--resources DIR]\n";
            return 2;
        }
    }

    // A headless world for the game's own code: the development check, the level reader, the
    // board's measuring and the pattern pictures.
    const std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("lumiq-levelcheck-" + std::to_string(::getpid()));
    int status = 0;
    {
        engine::HeadlessBackend backend;
        engine::WorldConfig config;
        config.dataDir = dataDir.string();
        config.assetRoot = LUMIQ_SOURCE_ASSETS;
        config.resourceRoot = resources.string();
        engine::World world(backend, config);

        auto* levels = engine::GameObject::Create("LevelManager")->AddComponent<Lumiq::LevelManager>();
        levels->TileTemplate = Lumiq::Scenes::TileTemplate();
        levels->LevelList = CheckList(resources);

        // The development check writes "Could not found level data: " and the path per missing file.
        problems += levels->CheckLevelFiles(resources.string());

        int largest = 0;
        std::string largestName;
        for (const Lumiq::LevelData& entry : levels->LevelList) {
            const int tiles = CheckLevel(entry, resources / "Levels" / (entry.filepath + ".json"));
            if (tiles > largest) {
                largest = tiles;
                largestName = "level " + std::to_string(entry.level);
            }
            world.Step();  // lets the measured boards go
        }

        const int pictures = static_cast<int>(Lumiq::Scenes::PatternPictures().size());
        const int triples = largest / 3;
        const int needed = triples / 3 + (triples % 3 != 0 ? 1 : 0);
        if (pictures < needed)
            Problem("Patterns: " + std::to_string(pictures) + " pictures, " + largestName + " (" +
                    std::to_string(largest) + " tiles) needs " + std::to_string(needed));

        if (problems == 0)
            std::cout << "levelcheck: " << levels->LevelList.size() << " levels sound; largest " << largestName << " with "
                      << largest << " tiles needs " << needed << " of " << pictures << " pictures\n";
        else
            std::cout << "levelcheck: " << problems << " problem(s)\n";
        status = problems == 0 ? 0 : 1;
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return status;
}
