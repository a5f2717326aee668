// SPDX-License-Identifier: MIT
#include "engine/audio/Pcm.h"

#include <algorithm>
#include <fstream>

#include "engine/audio/AudioFileInfo.h"

namespace engine {

// Builds clips from two sources: samples already in memory and 16-bit WAV files on disk. Copy
// drops an incomplete last frame, then scans up to the first frame whose channels differ; if there
// is none, it keeps channel 0 alone. ReadWav lets AudioFileInfo parse the header, then reads the
// sample block itself and leaves the channels as stored.
Pcm Pcm::Copy(const std::int16_t* samples, std::size_t count, int rate, int channels) {
    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = std::max(1, channels);
    const auto n = static_cast<std::size_t>(pcm.channels);
    // Seven samples of a stereo sound become six, so the scan below never reads past the last
    // whole frame.
    count -= count % n;
    bool same = n > 1;
    for (std::size_t i = 0; same && i < count; i += n)
        for (std::size_t c = 1; c < n; ++c)
            if (samples[i + c] != samples[i]) {
                same = false;
                break;
            }
    if (!same) {
        pcm.samples.assign(samples, samples + count);
        return pcm;
    }
    pcm.channels = 1;
    pcm.samples.resize(count / n);
    for (std::size_t f = 0; f < pcm.samples.size(); ++f) pcm.samples[f] = samples[f * n];
    return pcm;
}

std::optional<Pcm> Pcm::ReadWav(const std::string& path, std::string& error) {
    const auto info = AudioFileInfo::Read(path, error);
    if (!info) return std::nullopt;
    if (info->format != AudioFileInfo::Format::Wav || info->formatTag != 1 || info->bitsPerSample != 16) {
        error = "not 16-bit PCM WAV";
        return std::nullopt;
    }
    Pcm pcm;
    pcm.rate = info->sampleRate;
    pcm.channels = info->channels;
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(pcm.channels);
    // Rounds down to whole frames: 10 data bytes of stereo make 2 frames, and the last 2 bytes are
    // left out.
    const std::size_t frames = static_cast<std::size_t>(info->dataBytes) / frameBytes;
    std::vector<unsigned char> bytes(frames * frameBytes);
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(info->dataOffset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (static_cast<std::size_t>(in.gcount()) != bytes.size()) {
        error = "cannot read the samples";
        return std::nullopt;
    }
    pcm.samples.resize(bytes.size() / 2);
    // WAV stores the low byte first, so joining the bytes this way works whatever the machine's
    // byte order: FF FF gives 65535, which is -1 as a signed sample.
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return pcm;
}

}  // namespace engine
