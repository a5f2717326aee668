// SPDX-License-Identifier: MIT
#include "engine/backends/headless/HeadlessAudio.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/audio/AudioFileInfo.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// A clip is over when the clock is within this of its end: the game clock adds up float frame
// steps, and a clip of exactly six 1/60 s frames must not run into a seventh.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

HeadlessAudio::HeadlessAudio(bool recordEvents) : recordEvents_(recordEvents) {}

// ---------------------------------------------------------------- clips

ClipId HeadlessAudio::LoadClip(const std::string& path) {
    if (auto it = clipsByPath_.find(path); it != clipsByPath_.end()) return it->second;
    std::string error;
    const auto info = AudioFileInfo::Read(path, error);
    // A failure is not remembered: asking for the same path again probes the file and logs once
    // more.
    if (!info) {
        Log("Audio: cannot load clip \"" + path + "\": " + error);
        return {};
    }
    clips_.push_back({std::filesystem::path(path).stem().string(), info->length});
    // Taken after the push, so the first clip gets 1; FindClip subtracts the one again.
    const ClipId id{static_cast<std::uint32_t>(clips_.size())};
    clipsByPath_.emplace(path, id);
    return id;
}

const HeadlessAudio::Clip* HeadlessAudio::FindClip(ClipId clip) const {
    if (clip.IsNull() || clip.value > clips_.size()) return nullptr;
    return &clips_[clip.value - 1];
}

std::string HeadlessAudio::ClipName(ClipId clip) const {
    const Clip* c = FindClip(clip);
    return c ? c->name : std::string();
}

double HeadlessAudio::ClipLength(ClipId clip) const {
    const Clip* c = FindClip(clip);
    return c ? c->length : 0.0;
}

// ---------------------------------------------------------------- voices

HeadlessAudio::Voice* HeadlessAudio::Find(VoiceId voice) {
    return const_cast<Voice*>(std::as_const(*this).Find(voice));
}

const HeadlessAudio::Voice* HeadlessAudio::Find(VoiceId voice) const {
    if (voice.IsNull() || static_cast<std::size_t>(voice.value) >= voices_.size()) return nullptr;
    const Voice& v = voices_[static_cast<std::size_t>(voice.value)];
    return v.allocated ? &v : nullptr;
}

VoiceId HeadlessAudio::AllocateVoice() {
    // The lowest free slot is used again, so a freed voice's number comes back for a later owner.
    // The slot is reset first, so that no clip, volume or play time of the earlier owner carries
    // over.
    auto it = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.allocated; });
    if (it == voices_.end()) it = voices_.insert(voices_.end(), Voice{});
    *it = Voice{};
    it->allocated = true;
    return VoiceId{static_cast<std::int32_t>(it - voices_.begin())};
}

void HeadlessAudio::FreeVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    // Must come before the flag is cleared: Stop looks the voice up through Find, which no longer
    // returns a voice that is not allocated.
    Stop(voice);  // a sound still playing goes quiet with its voice
    v->allocated = false;
}

std::size_t HeadlessAudio::allocatedVoiceCount() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.allocated; }));
}

// Adds the finished runs to the current one, so pauses do not count. A clip of 1.0 s that played
// 0.4 s, was paused and resumed at time 5.0 is over at 5.6. A loop never ends by itself, and a
// stopped voice has nothing left to end.
bool HeadlessAudio::Over(const Voice& v) const {
    if (v.loop || v.state == State::Stopped) return false;
    const double played = v.playedBefore + (v.state == State::Playing ? now_ - v.runStartedAt : 0.0);
    return played + kEndEpsilon >= ClipLength(v.clip);
}

// Copies the voice as it is now, so callers change the voice first and record afterwards. The
// clock moves only in Tick, so events between two Ticks carry the same time.
void HeadlessAudio::Record(AudioEvent::Kind kind, VoiceId voice, const Voice& v) {
    if (!recordEvents_) return;
    AudioEvent e;
    e.kind = kind;
    e.time = now_;
    e.voice = voice.value;
    e.clip = ClipName(v.clip);
    e.volume = v.volume;
    e.loop = v.loop;
    recorded_.push_back(std::move(e));
}

void HeadlessAudio::Play(VoiceId voice, ClipId clip, float volume, bool loop) {
    Voice* v = Find(voice);
    // An unknown clip leaves the voice as it was, with its present sound still running. A valid
    // one replaces that sound from its start, with a Play event but no Stop event before it.
    if (!v || !FindClip(clip)) return;
    v->clip = clip;
    v->volume = std::clamp(volume, 0.0f, 1.0f);
    v->loop = loop;
    v->state = State::Playing;
    v->runStartedAt = now_;
    v->playedBefore = 0.0;
    Record(AudioEvent::Kind::Play, voice, *v);
}

void HeadlessAudio::Stop(VoiceId voice) {
    Voice* v = Find(voice);
    // A voice that is already silent, also one whose clip ran out, adds no event, so the record
    // holds only stops that changed something.
    if (!v || v->state == State::Stopped) return;
    v->state = State::Stopped;
    Record(AudioEvent::Kind::Stop, voice, *v);
}

void HeadlessAudio::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->state != State::Playing || Over(*v)) return;
    // Banks the run that ends here; Resume starts a new one from the clock of its own call, which
    // keeps the paused time out of the sum in Over.
    v->playedBefore += now_ - v->runStartedAt;
    v->state = State::Paused;
    Record(AudioEvent::Kind::Pause, voice, *v);
}

void HeadlessAudio::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->state != State::Paused) return;
    v->runStartedAt = now_;
    v->state = State::Playing;
    Record(AudioEvent::Kind::Resume, voice, *v);
}

void HeadlessAudio::SetVolume(VoiceId voice, float volume) {
    Voice* v = Find(voice);
    if (!v) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Compared after clamping, so asking for 1.5 on a voice at 1.0 records nothing. A fade that
    // has reached its target adds no events either.
    if (volume == v->volume) return;
    v->volume = volume;
    Record(AudioEvent::Kind::Volume, voice, *v);
}

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->state == State::Playing && !Over(*v);
}

void HeadlessAudio::Tick(double time) {
    // The clock never runs backwards; an earlier time would make the current run's length shrink
    // or turn negative in Over.
    now_ = std::max(now_, time);
    // A one-shot whose clip is over ends by itself (nothing to record: nobody stopped it).
    for (Voice& v : voices_)
        if (v.allocated && Over(v)) v.state = State::Stopped;
}

}  // namespace engine
