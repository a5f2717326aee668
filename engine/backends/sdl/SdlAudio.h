// SPDX-License-Identifier: MIT
#pragma once

// The SDL2_mixer audio device: 44.1 kHz stereo, WAV and OGG clips decoded at load by SDL_mixer
// (a long one, the music, on a thread of its own, so that the game does not wait for it).
// The voices are the game's own software mixer (engine/audio/Mixer), which SDL_mixer runs on its
// audio thread through its post-mix hook: the voices add up in floating point and pass the output
// limiter, so sounds that overlap never clip. When no audio device can be opened (a machine
// without sound, a test run) it logs one line and carries on silently: clips still load by their
// headers and voices still play, pause and end by the game clock.

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Pcm.h"

namespace engine {

class HeadlessAudio;

class SdlAudio final : public IAudioDevice {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // True when no audio device could be opened.
    bool isSilent() const { return silent_ != nullptr; }

    ClipId LoadClip(const std::string& path) override;
    std::string ClipName(ClipId clip) const override;
    double ClipLength(ClipId clip) const override;

    VoiceId AllocateVoice() override;
    void FreeVoice(VoiceId voice) override;
    void Play(VoiceId voice, ClipId clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;

    void Tick(double time) override;
    const std::vector<AudioEvent>& Recorded() const override { return noEvents_; }

private:
    // Sounds at least this long decode on a thread of their own.
    static constexpr double kDecodeAsideSeconds = 10.0;

    struct Decoded {
        std::shared_ptr<Pcm> pcm;  // null when the file could not be decoded
        std::string error;
    };
    struct Clip {
        std::string name;
        std::string path;
        double length = 0.0;
        std::shared_ptr<const Pcm> pcm;
        bool decodeAside = false;       // a long sound, until its samples are collected
        std::future<Decoded> decoding;  // valid while it decodes
    };
    void StartDecoding(Clip& clip);
    static Decoded Decode(const std::string& path, int rate, int channels);
    const Clip* FindClip(ClipId clip) const;
    // The clip's samples, once decoded (waiting for a decoding under way); null for none.
    std::shared_ptr<const Pcm> Samples(ClipId clip);
    bool Owned(VoiceId voice) const;  // an allocated voice of this device
    // SDL_mixer's post-mix hook, on the audio thread: the mixer's output into the stream.
    static void PostMix(void* self, std::uint8_t* stream, int bytes);

    bool subsystemStarted_ = false;
    bool mixerOpen_ = false;
    std::unique_ptr<HeadlessAudio> silent_;  // stands in for the device when none could be opened
    int frequency_ = 0;
    int outputChannels_ = 0;
    std::unique_ptr<Mixer> mixer_;  // guarded by mutex_: the audio thread renders it
    mutable std::mutex mutex_;
    std::vector<Clip> clips_;  // ClipId value - 1
    std::map<std::string, ClipId> clipsByPath_;
    std::vector<bool> voiceInUse_;  // by voice number
    std::vector<AudioEvent> noEvents_;
};

}  // namespace engine
