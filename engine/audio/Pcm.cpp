#include "engine/audio/Pcm.h"

#include <fstream>

#include "engine/audio/AudioFileInfo.h"

namespace engine {

void Pcm::FoldIdenticalChannels() {
    if (channels < 2) return;
    const auto n = static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < samples.size(); i += n)
        for (std::size_t c = 1; c < n; ++c)
            if (samples[i + c] != samples[i]) return;
    std::vector<std::int16_t> mono(frames());
    for (std::size_t f = 0; f < mono.size(); ++f) mono[f] = samples[f * n];
    samples = std::move(mono);
    channels = 1;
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
    for (std::size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return pcm;
}

}  // namespace engine
