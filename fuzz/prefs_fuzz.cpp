// The preferences file ("prefs.json" in the data folder) read by the preference store, and the
// values the game reads from it at start-up: the options, the item stocks and the highest level
// cleared, from which the level to open next is chosen.
//
// A file that the store does not take is kept aside whole, never lost; a file it takes is written
// back, read again and gives the same values.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Storage.h"
#include "fuzz/FuzzWorld.h"

namespace {

constexpr const char* kFile = "prefs.json";

// The level manager with a list as long as the shipped one, and the options manager.
struct Managers {
    Lumiq::LevelManager* levels;
    Lumiq::OptionManager* options;
};

Managers& Game() {
    static Managers managers = [] {
        engine::GameObject* go = engine::GameObject::Create("Managers");
        auto* levels = go->AddComponent<Lumiq::LevelManager>();
        for (int level = 1; level <= 150; ++level) levels->LevelList.push_back({0, level, "level"});
        return Managers{levels, go->AddComponent<Lumiq::OptionManager>()};
    }();
    return managers;
}

std::string ReadAside(const fuzz::FuzzWorld& fw) {
    std::ifstream in(fw.dataDir() / "prefs.json.broken", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get();
    Managers& game = Game();
    engine::Storage& storage = fw.world().storage();
    const std::string_view text = fuzz::AsText(data, size);
    fw.RemoveData(kFile);  // the file and whatever an earlier input left aside
    fw.WriteData(kFile, text);

    engine::LogCapture log;
    engine::Prefs& prefs = fw.world().prefs();
    prefs.Reload();
    if (!storage.Exists(kFile)) {
        fuzz::Check(log.Contains("was kept aside as prefs.json.broken"), "a refused file left no log line", &log);
        fuzz::Check(ReadAside(fw) == text, "the file kept aside is not the player's file", &log);
        return 0;
    }

    // What the game reads at start-up.
    game.levels->UpdateSelectLevel();
    fuzz::Check(game.levels->SelectedLevel >= 1 && game.levels->SelectedLevel <= game.levels->Count(),
                "the level to open is outside the level list", &log);
    (void)game.options->IsMusicOn();
    (void)game.options->IsSoundOn();
    (void)game.options->IsHapticOn();
    (void)game.options->IsDarkModeOn();
    (void)game.options->UndoCount();
    (void)game.options->ShuffleCount();

    // Written back and read again: every value the store took is still there, the same.
    fuzz::Check(prefs.Save(), "the preferences could not be written back", &log);
    engine::Prefs again(storage);
    fuzz::Check(storage.Exists(kFile), "the written preferences do not read back", &log);
    const std::optional<engine::Json> document = engine::ParseJson(text, "prefs");
    fuzz::Check(document && document->is_object(), "a file that is no JSON object was taken", &log);
    for (auto it = document->begin(); it != document->end(); ++it) {
        const std::string& key = it.key();
        fuzz::Check(prefs.GetInt(key, -7) == again.GetInt(key, -7) &&
                        SameFloat(prefs.GetFloat(key, -7.5f), again.GetFloat(key, -7.5f)) &&
                        prefs.GetString(key, "-") == again.GetString(key, "-"),
                    "the value of '" + key + "' changed on its way through the file", &log);
    }
    return 0;
}
