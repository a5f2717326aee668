#pragma once

// Component code's view of the current world's resources (World::Current().resources()).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// See Resources::LoadText: "levelinfo" reads levelinfo.json, the overlay first.
std::optional<std::string> LoadTextResource(std::string_view path);

// See Resources::ResolvePath.
std::optional<std::string> ResolveResourcePath(std::string_view path, const std::vector<std::string>& extensions = {});

}  // namespace engine
