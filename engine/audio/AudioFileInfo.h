// SPDX-License-Identifier: MIT
#pragma once

// What a sound file's header says: its sample rate, channels and length. Reads WAV (RIFF) and
// Ogg Vorbis headers only, never the samples, so it is cheap even for the music track. Used by
// the devices that do not decode (headless, or a real device that could not be opened).

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct AudioFileInfo {
    enum class Format { Wav, OggVorbis };
    Format format = Format::Wav;
    int sampleRate = 0;
    int channels = 0;
    double length = 0.0;  // seconds
    // WAV only: how the samples are stored and where (the bytes that are there, for a cut file).
    int formatTag = 0;      // 1: integer PCM, 3: float, 0xFFFE: extensible
    int bitsPerSample = 0;
    std::uint64_t dataOffset = 0;
    std::uint64_t dataBytes = 0;

    // The header of the file at `path`; nullopt with a short reason in `error` when the file is
    // missing, unreadable, of another kind or broken.
    static std::optional<AudioFileInfo> Read(const std::string& path, std::string& error);
};

}  // namespace engine
