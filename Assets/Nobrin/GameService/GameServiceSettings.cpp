// SPDX-License-Identifier: MIT
#include "Nobrin/GameService/GameServiceSettings.h"

#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace Nobrin::GameService {

// Turns the settings resource into a shared, read-only object: Load fetches the text and FromText
// parses it, with the resource path passed along to name the source in log lines. A null result
// means no settings, and the manager then finds no name at all.
std::shared_ptr<const GameServiceSettings> GameServiceSettings::FromText(std::string_view text, std::string_view what) {
    std::optional<GameServiceSettings> read = engine::FromJson<GameServiceSettings>(text, what);
    if (!read) {
        engine::Log("Nobr:: Game service settings " + std::string(what) + " unreadable; no leaderboards or achievements");
        return nullptr;
    }
    return std::make_shared<const GameServiceSettings>(std::move(*read));
}

std::shared_ptr<const GameServiceSettings> GameServiceSettings::Load(std::string_view resourcePath) {
    // Resources belong to the current world, so without one there is nothing to read from; this
    // case returns null without a log line.
    if (!engine::World::HasCurrent()) return nullptr;
    const std::optional<std::string> text = engine::World::Current().resources().LoadText(resourcePath);
    if (!text) {
        engine::Log("Nobr:: Game service settings " + std::string(resourcePath) +
                    " missing; no leaderboards or achievements");
        return nullptr;
    }
    return FromText(*text, resourcePath);
}

}  // namespace Nobrin::GameService
