// SPDX-License-Identifier: MIT
// The pattern list (the resource "Patterns": names and colour-emoji code points) turned into the
// play scene's pattern pictures. Every picture made is one the list asked for; an entry whose
// code points are not usable is skipped with a log line.

#include <cstddef>
#include <cstdint>

#include "GameData/Scenes/SceneKit.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzWorld& fw = fuzz::FuzzWorld::Get();
    fw.WriteOverlay("Patterns.json", fuzz::AsText(data, size));

    engine::LogCapture log;
    const auto pictures = Lumiq::Scenes::PatternPictures();
    for (const auto& picture : pictures) fuzz::Check(picture != nullptr, "an empty pattern picture", &log);
    return 0;
}
