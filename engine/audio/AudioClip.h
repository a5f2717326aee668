// SPDX-License-Identifier: MIT
#pragma once

// A sound loaded by the backend's audio device, shared by the sources that play it.

#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioDevice.h"

namespace engine {

class AudioClip {
public:
    AudioClip(ClipId id, std::string name, double length)
        : id_(id), name_(std::move(name)), length_(length) {}

    // Loads a WAV or OGG file by its full path through the current world's audio device (or the
    // given one). A missing or unreadable file gives nullptr; the device logs one line.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    static std::shared_ptr<AudioClip> Load(IAudioDevice& device, const std::string& path);

    ClipId id() const { return id_; }
    const std::string& name() const { return name_; }  // the file name without its extension
    double length() const { return length_; }          // seconds

private:
    ClipId id_;
    std::string name_;
    double length_;
};

}  // namespace engine
