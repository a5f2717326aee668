// SPDX-License-Identifier: MIT
#include "engine/audio/EventRender.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"
#include "engine/log/Log.h"

namespace engine {

// Replays recorded events through a mixer without a device. Before an event is applied, the audio
// up to its frame is rendered, so a change is heard from that frame on. Looped voices go to the
// music buffer and the others to effects; their sum then passes the limiter to become the output.
// Events should come in time order, since a late one takes effect at the frame already reached.
RenderedRun RenderEvents(const std::vector<AudioEvent>& events, double seconds, int rate, const ClipSource& clips) {
    RenderedRun run;
    run.rate = rate;
    const auto total = static_cast<std::size_t>(std::max(0L, std::lround(seconds * rate)));
    run.music.assign(total, 0.0f);
    run.effects.assign(total, 0.0f);
    run.output.assign(total, 0);

    Mixer mixer(rate, 1);
    std::vector<bool> isMusic;
    // A negative voice becomes a huge index in the cast, so it counts as not music.
    const auto music = [&](int voice) { return static_cast<std::size_t>(voice) < isMusic.size() && isMusic[static_cast<std::size_t>(voice)]; };
    const auto notMusic = [&](int voice) { return !music(voice); };
    std::size_t done = 0;
    const auto renderTo = [&](std::size_t frame) {
        frame = std::min(frame, total);
        if (frame <= done) return;
        // The two filters are opposites, so a voice lands in just one buffer.
        mixer.MixInto(run.music.data() + done, frame - done, music);
        mixer.MixInto(run.effects.data() + done, frame - done, notMusic);
        done = frame;
    };

    for (const AudioEvent& e : events) {
        // At 48000 Hz an event at 1.5 s lands on frame 72000.
        renderTo(static_cast<std::size_t>(std::max(0L, std::lround(e.time * rate))));
        if (done >= total) break;
        switch (e.kind) {
            case AudioEvent::Kind::Play: {
                std::shared_ptr<const Pcm> clip = clips(e.clip);
                if (clip && clip->rate != rate) {
                    Log("Audio: cannot render \"" + e.clip + "\": " + std::to_string(clip->rate) + " Hz, not " +
                        std::to_string(rate));
                    clip = nullptr;
                }
                if (static_cast<std::size_t>(e.voice) >= isMusic.size() && e.voice >= 0)
                    isMusic.resize(static_cast<std::size_t>(e.voice) + 1, false);
                // Set anew by each Play; frames already rendered stay in their earlier buffer.
                if (e.voice >= 0) isMusic[static_cast<std::size_t>(e.voice)] = e.loop;
                // Without a usable clip the voice is stopped, or its previous sound would run on.
                if (clip) mixer.Play(e.voice, std::move(clip), e.volume, e.loop);
                else mixer.Stop(e.voice);
                break;
            }
            case AudioEvent::Kind::Stop: mixer.Stop(e.voice); break;
            case AudioEvent::Kind::Pause: mixer.Pause(e.voice); break;
            case AudioEvent::Kind::Resume: mixer.Resume(e.voice); break;
            case AudioEvent::Kind::Volume: mixer.SetVolume(e.voice, e.volume); break;
        }
    }
    renderTo(total);

    // The device's output: the whole mix through the limiter it plays through.
    std::vector<float> mix(total);
    for (std::size_t i = 0; i < total; ++i) mix[i] = run.music[i] + run.effects[i];
    // Only the sum is limited; the music and effects buffers keep their unlimited levels.
    mixer.limiter().Process(mix.data(), total);
    run.lowestGain = mixer.limiter().TakeLowestGain();
    for (std::size_t i = 0; i < total; ++i) run.output[i] = Mixer::ToInt16(mix[i]);
    return run;
}

}  // namespace engine
