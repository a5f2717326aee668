// SPDX-License-Identifier: MIT
// The level list ("levelinfo") read by the level manager over its start-up frames, the level it
// then selects, and the level files its first entries name (names from the list are checked
// before anything is looked up).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "GameData/Scripts/Managers/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SafePath.h"
#include "fuzz/FuzzWorld.h"

namespace {

// Entries whose files are looked up per input: enough for the names' checks, few enough to stay fast.
constexpr std::size_t kEntriesOpened = 4;

Lumiq::LevelManager& Manager() {
    static engine::Ref<Lumiq::LevelManager> manager =
        engine::GameObject::Create("LevelManager")->AddComponent<Lumiq::LevelManager>();
    return *manager.Get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get();
    Lumiq::LevelManager& levels = Manager();
    fw.WriteOverlay("levelinfo.json", fuzz::AsText(data, size));

    engine::LogCapture log;
    levels.LevelList.clear();
    bool done = false;
    levels.OnEndLoadLevelList = [&done] { done = true; };
    levels.Initialize();
    fuzz::Check(fw.RunUntil([&done] { return done; }, 1.0), "the level list was never finished", &log);
    levels.OnEndLoadLevelList = nullptr;

    const int count = levels.Count();
    fuzz::Check(levels.SelectedLevel >= 1 && levels.SelectedLevel <= std::max(count, 1),
                "the selected level is outside the list", &log);

    const std::size_t opened = std::min(levels.LevelList.size(), kEntriesOpened);
    for (std::size_t i = 0; i < opened; ++i) {
        // The level's first entry names the file that is read (a list may number two alike).
        const std::optional<Lumiq::LevelData> entry = levels.GetData(levels.LevelList[i].level);
        fuzz::Check(entry.has_value(), "a listed level is not found in the list", &log);
        log.Clear();
        const std::optional<Lumiq::BData> level = levels.GetLevelJSonData(entry->level);
        if (engine::UnsafePathReason(entry->filepath))
            fuzz::Check(!level.has_value(), "a level file outside the level folder was read", &log);
        if (!level) fuzz::Check(!log.Lines().empty(), "a level that cannot be opened left no log line", &log);
    }
    levels.CheckLevelFiles(fw.overlayDir().string());
    return 0;
}
