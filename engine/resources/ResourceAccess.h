// SPDX-License-Identifier: MIT
#pragma once

// Component code's view of the current world's resources (World::Current().resources()).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Resources.h"

namespace engine {

// See Resources::LoadText: "levelinfo" reads levelinfo.json, the overlay first; a file larger than
// `maxBytes` is refused with one log line.
std::optional<std::string> LoadTextResource(std::string_view path, std::size_t maxBytes = Resources::kMaxTextBytes);

// See Resources::ResolvePath.
std::optional<std::string> ResolveResourcePath(std::string_view path, const std::vector<std::string>& extensions = {});

}  // namespace engine
