// SPDX-License-Identifier: MIT
#include "engine/audio/AudioClip.h"

#include "engine/core/World.h"

namespace engine {

// Loads through the current world's device or a given one, and asks for name and length only once
// the id is known not to be null.
std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    return Load(World::Current().backend().audio(), path);
}

std::shared_ptr<AudioClip> AudioClip::Load(IAudioDevice& device, const std::string& path) {
    const ClipId id = device.LoadClip(path);
    if (id.IsNull()) return nullptr;
    return std::make_shared<AudioClip>(id, device.ClipName(id), device.ClipLength(id));
}

}  // namespace engine
