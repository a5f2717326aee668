// SPDX-License-Identifier: MIT
#pragma once

// Decoded sound: 16-bit samples, interleaved by channel, at one rate. What the software mixer
// plays; the SDL device fills it from SDL_mixer's decoder, an offline render from WAV files.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    double length() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }

    // A copy of `count` interleaved samples that keeps a single channel when every channel
    // carries the same signal (a mono sound that a decoder spread over a stereo output): half
    // the memory, the same sound.
    static Pcm Copy(const std::int16_t* samples, std::size_t count, int rate, int channels);

    // The samples of a 16-bit integer PCM WAV file; nullopt with a short reason in `error` for a
    // missing or broken file or another encoding.
    static std::optional<Pcm> ReadWav(const std::string& path, std::string& error);
};

}  // namespace engine
