// SPDX-License-Identifier: MIT
#include "engine/resources/ResourceAccess.h"

#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace engine {

// Forwards each call to the resources of the world that is current at that moment and hands the
// result back unchanged, an empty optional included.
std::optional<std::string> LoadTextResource(std::string_view path, std::size_t maxBytes) {
    return World::Current().resources().LoadText(path, maxBytes);
}

std::optional<std::string> ResolveResourcePath(std::string_view path, const std::vector<std::string>& extensions) {
    return World::Current().resources().ResolvePath(path, extensions);
}

}  // namespace engine
