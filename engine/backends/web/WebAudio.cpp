// SPDX-License-Identifier: MIT
#include "engine/backends/web/WebAudio.h"

#include <filesystem>

#include "engine/audio/AudioFileInfo.h"
#include "engine/backends/web/WebImports.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Keeps the game's clip and voice ids while the page, reached through the lumiq_audio calls, does
// the decoding and playing. LoadClip takes a sound's facts from sounds.json, or from the audio
// file when the manifest gives no usable entry, then announces the clip to the page under its new
// id. Clip ids start at 1 and stay valid because clips_ only grows; voice ids are indexes into
// voices_, whose slots are reused. A voice has to be allocated before it can play, and calls with
// an invalid voice do nothing.
constexpr std::size_t kMaxManifestBytes = 256u << 10;

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The size is checked before the buffer is made, so an oversized file costs no memory.
    if (ec || size > kMaxManifestBytes) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    const std::size_t read = std::fread(text.data(), 1, text.size(), f);
    std::fclose(f);
    // A short read counts as a failure, so half a manifest is not parsed.
    if (read != text.size()) return std::nullopt;
    return text;
}

}  // namespace

// For "sounds/click.wav" this reads "sounds/sounds.json" and looks up "click". The result is
// filled in after the checks have passed, so a failure leaves it untouched and sets the error
// instead.
bool WebAudio::FindEncoded(const std::string& path, Encoded& out, std::string& error) {
    const std::filesystem::path file(path);
    const std::filesystem::path manifestPath = file.parent_path() / "sounds.json";
    const auto text = ReadSmallFile(manifestPath);
    if (!text) {
        error = "no sounds.json beside it";
        return false;
    }
    const auto manifest = ParseJson(*text, manifestPath.string());
    if (!manifest || !manifest->is_object()) {
        error = "sounds.json is not an object";
        return false;
    }
    const auto entry = manifest->find(file.stem().string());
    if (entry == manifest->end() || !entry->is_object()) {
        error = "no entry in sounds.json";
        return false;
    }
    // A missing field becomes an empty document, which fails the type tests below just as a value
    // of the wrong type does.
    const auto field = [&](const char* name) { return entry->contains(name) ? (*entry)[name] : JsonDocument(); };
    const JsonDocument name = field("file"), rate = field("rate"), samples = field("samples"), lead = field("lead");
    // The rate must be above zero because LoadClip divides by it. A name with a slash is refused,
    // since it is joined to the manifest's own folder.
    if (!name.is_string() || !rate.is_number_integer() || !samples.is_number_integer() ||
        !lead.is_number_integer() || rate.get<int>() <= 0 || samples.get<int>() <= 0 || lead.get<int>() < 0 ||
        name.get<std::string>().find('/') != std::string::npos) {
        error = "its entry in sounds.json is broken";
        return false;
    }
    out.file = (file.parent_path() / name.get<std::string>()).string();
    out.rate = rate.get<int>();
    out.samples = samples.get<int>();
    out.lead = lead.get<int>();
    // This field is optional: missing or not a boolean means no loop.
    out.loop = field("loop").is_boolean() && field("loop").get<bool>();
    return true;
}

// A path loaded before returns its first id without another decode. A failure returns a null id
// and is not remembered, so the next call tries the file again.
ClipId WebAudio::LoadClip(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    Encoded encoded;
    std::string why;
    double length = 0.0;
    if (FindEncoded(path, encoded, why)) {
        // The cast keeps the fraction: 66150 samples at 44100 a second last 1.5 s, where whole
        // numbers would give 1.
        length = static_cast<double>(encoded.samples) / encoded.rate;
    } else {
        std::string error;
        const auto info = AudioFileInfo::Read(path, error);
        if (!info) {
            Log("Audio: cannot load clip \"" + path + "\": " + error);
            return {};
        }
        // The same facts in the manifest's form: 1.5 s at 44100 gives 66150 samples, with nothing
        // in front.
        encoded = {path, info->sampleRate, static_cast<int>(info->length * info->sampleRate), 0, false};
        length = info->length;
    }
    clips_.push_back({std::filesystem::path(path).stem().string(), length});
    // Taken after the push, so the first clip gets id 1 and sits at index 0.
    const ClipId id{static_cast<std::uint32_t>(clips_.size())};
    lumiq_audio_load(static_cast<int>(id.value), encoded.file.c_str(), encoded.lead, encoded.samples, encoded.rate);
    byPath_.emplace(path, id);
    return id;
}

std::string WebAudio::ClipName(ClipId clip) const {
    return clip.IsNull() || clip.value > clips_.size() ? std::string() : clips_[clip.value - 1].name;
}

double WebAudio::ClipLength(ClipId clip) const {
    return clip.IsNull() || clip.value > clips_.size() ? 0.0 : clips_[clip.value - 1].length;
}

// A negative value turns into a huge index when cast, so it fails the range test too.
bool WebAudio::Valid(VoiceId voice) const {
    return !voice.IsNull() && static_cast<std::size_t>(voice.value) < voices_.size() &&
           voices_[static_cast<std::size_t>(voice.value)];
}

VoiceId WebAudio::AllocateVoice() {
    // The lowest free slot goes first: with 0 and 2 in use, the next voice is 1 and the list does
    // not grow.
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (!voices_[i]) {
            voices_[i] = true;
            return VoiceId{static_cast<std::int32_t>(i)};
        }
    }
    voices_.push_back(true);
    return VoiceId{static_cast<std::int32_t>(voices_.size() - 1)};
}

void WebAudio::FreeVoice(VoiceId voice) {
    if (!Valid(voice)) return;
    // The sound stops before the slot is free, so its next owner does not start with it playing.
    // Callers must drop the id here, as it may be handed out again.
    lumiq_audio_stop(voice.value);
    voices_[static_cast<std::size_t>(voice.value)] = false;
}

void WebAudio::Play(VoiceId voice, ClipId clip, float volume, bool loop) {
    if (!Valid(voice) || clip.IsNull() || clip.value > clips_.size()) return;
    lumiq_audio_play(voice.value, static_cast<int>(clip.value), volume, loop ? 1 : 0);
}

void WebAudio::Stop(VoiceId voice) {
    if (Valid(voice)) lumiq_audio_stop(voice.value);
}

void WebAudio::Pause(VoiceId voice) {
    if (Valid(voice)) lumiq_audio_pause(voice.value);
}

void WebAudio::Resume(VoiceId voice) {
    if (Valid(voice)) lumiq_audio_resume(voice.value);
}

void WebAudio::SetVolume(VoiceId voice, float volume) {
    if (Valid(voice)) lumiq_audio_volume(voice.value, volume);
}

bool WebAudio::IsPlaying(VoiceId voice) const { return Valid(voice) && lumiq_audio_playing(voice.value) != 0; }

}  // namespace engine
