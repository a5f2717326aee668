// SPDX-License-Identifier: MIT
#pragma once

// Sound in the browser with WebAudio: every clip is decoded by the browser into a buffer once, and
// a voice plays a buffer through its own gain. The web package carries the game's sounds as MP3,
// which every phone browser decodes (iOS Safari included), with a manifest (sounds.json beside
// them) that gives each one's exact length; a request for NAME.wav or NAME.ogg plays NAME's entry
// there. A file without an entry is decoded as it is (WAV decodes everywhere). A looping clip
// loops over its own turn only, so MP3's decoder delay never reaches the seam. The voices meet
// in a limiter (a hard-set compressor) before the speakers, so overlapping sounds do not clip.
//
// The browser starts sound only after the player's first touch or key; the page resumes the
// context then, and suspends it while the page is hidden, so music pauses and comes back where
// it was.

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class WebAudio final : public IAudioDevice {
public:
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

    void Tick(double /*time*/) override {}
    const std::vector<AudioEvent>& Recorded() const override { return none_; }

    // What the package's manifest says of a sound (exposed for tests).
    struct Encoded {
        std::string file;  // full path of the encoded file
        int rate = 0;
        int samples = 0;   // the sound's own length
        int lead = 0;      // samples in front of it (a loop's run-in)
        bool loop = false;
    };
    // The entry for the file at `path` in sounds.json of its folder.
    static bool FindEncoded(const std::string& path, Encoded& out, std::string& error);

private:
    struct Clip {
        std::string name;
        double length = 0.0;
    };
    bool Valid(VoiceId voice) const;

    std::vector<Clip> clips_;  // ClipId value - 1
    std::map<std::string, ClipId> byPath_;
    std::vector<bool> voices_;  // allocated, by VoiceId value
    std::vector<AudioEvent> none_;
};

}  // namespace engine
