// SPDX-License-Identifier: MIT
#include "engine/backends/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <vorbis/vorbisfile.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioFileInfo.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;  // samples per mixing buffer: about 23 ms

void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

// Without a sound card ALSA's library prints its own complaints to standard error while SDL
// looks for a device ("cannot find card '0'" and seven more lines); SDL reports the failure as
// well, and that is the one line logged. The library SDL opens is the one loaded here (a process
// holds one copy), so its printer is switched off before SDL asks, and it stays loaded.
void QuietAlsa() {
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return true;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(&IgnoreAlsaMessage);
        return true;
    }();
    (void)done;
}
// True when this machine plainly has nowhere to play sound: no sound card (ALSA lists none and
// there is no device node) and no sound server to talk to (PulseAudio, PipeWire). SDL would
// otherwise try each driver in turn and keep a thread that looks for new cards ten times a
// second. A driver named in SDL_AUDIODRIVER is always tried.
bool NowhereToPlay() {
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return false;
    std::error_code error;
    if (std::ifstream cards{"/proc/asound/cards"}) {
        const std::string text{std::istreambuf_iterator<char>(cards), {}};
        if (text.find("no soundcards") == std::string::npos && !text.empty()) return false;
    }
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return false;
    std::vector<std::string> runtime;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) runtime.emplace_back(dir);
    runtime.push_back("/run/user/" + std::to_string(::getuid()));
    for (const std::string& dir : runtime)
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(dir + socket, error)) return false;
    return !std::filesystem::exists("/var/run/pulse/native", error) && !std::filesystem::exists("/dev/dsp", error);
}
}  // namespace

SdlAudio::SdlAudio() {
    if (NowhereToPlay()) {
        Log("Audio: no sound card and no sound server; sound is off");
        silent_ = std::make_unique<HeadlessAudio>(false);
        return;
    }
    QuietAlsa();
    std::string problem;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = SDL_GetError();
    } else {
        subsystemStarted_ = true;
        Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; a missing OGG one shows at load
        Uint16 format = 0;
        if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kChunkSize) != 0) {
            problem = Mix_GetError();
        } else if (Mix_QuerySpec(&frequency_, &format, &outputChannels_) == 0 || format != AUDIO_S16SYS ||
                   outputChannels_ < 1) {
            // Mix_OpenAudio keeps the format it is asked for (only the rate and the channel
            // count may differ), so this is a mixer that does not work as documented.
            problem = "the mixer did not open 16-bit output";
            Mix_CloseAudio();
        } else {
            mixerOpen_ = true;
            // SDL_mixer's own channels stay unused: the stream it hands the hook is silence, and
            // the hook writes the whole mix.
            Mix_AllocateChannels(0);
            mixer_ = std::make_unique<Mixer>(frequency_, outputChannels_);
            Mix_SetPostMix(&SdlAudio::PostMix, this);
        }
    }
    if (!mixerOpen_) {
        Log("Audio: no audio device (" + problem + "); sound is off");
        silent_ = std::make_unique<HeadlessAudio>(false);
        // Stopped again: SDL's audio keeps a thread that looks for new cards ten times a second.
        if (subsystemStarted_) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystemStarted_ = false;
        }
    }
}

SdlAudio::~SdlAudio() {
    // A decoding still under way uses SDL_mixer: it ends before the mixer closes.
    for (Clip& c : clips_)
        if (c.decoding.valid()) c.decoding.wait();
    if (mixerOpen_) {
        Mix_SetPostMix(nullptr, nullptr);  // waits for a render under way
        Mix_CloseAudio();
    }
    if (subsystemStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// ---------------------------------------------------------------- clips

namespace {

// An Ogg Vorbis file decoded block by block into the samples the mixer keeps: its own channels
// when it has one or as many as the output, at the output's rate. SDL_mixer would first spread
// a mono file over the output's channels and grow its buffer by doubling: for the music, some
// 70 MB at the peak where the mono samples need 18 MB. Nullopt for a file that is not Ogg
// Vorbis or that this cannot lay out, which SDL_mixer then decodes; a broken stream says why.
std::optional<Pcm> DecodeVorbis(const std::string& path, int rate, int outputChannels, std::string& error) {
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return std::nullopt;
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};
    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->rate <= 0 || (info->channels != 1 && info->channels != outputChannels)) return std::nullopt;
    const int channels = info->channels;
    const int sourceRate = static_cast<int>(info->rate);
    SDL_AudioStream* stream = nullptr;
    if (sourceRate != rate) {
        stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), sourceRate, AUDIO_S16SYS,
                                    static_cast<Uint8>(channels), rate);
        if (!stream) return std::nullopt;
    }
    struct StreamFree {
        SDL_AudioStream* s;
        ~StreamFree() {
            if (s) SDL_FreeAudioStream(s);
        }
    } streamFree{stream};

    Pcm pcm;
    pcm.rate = rate;
    pcm.channels = channels;
    if (const ogg_int64_t frames = ov_pcm_total(&file, -1); frames > 0)
        pcm.samples.reserve(static_cast<std::size_t>(frames * rate / sourceRate + 1024) * static_cast<std::size_t>(channels));
    std::vector<std::int16_t> block(4096 * static_cast<std::size_t>(channels));
    const auto take = [&](const std::int16_t* samples, std::size_t count) {
        pcm.samples.insert(pcm.samples.end(), samples, samples + count);
    };
    const auto drain = [&] {
        for (int got; (got = SDL_AudioStreamGet(stream, block.data(), static_cast<int>(block.size() * 2))) > 0;)
            take(block.data(), static_cast<std::size_t>(got) / 2);
    };
    for (;;) {
        int section = 0;
        const long bytes = ov_read(&file, reinterpret_cast<char*>(block.data()), static_cast<int>(block.size() * 2),
                                   SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0, 2, 1, &section);
        if (bytes == 0) break;
        if (bytes == OV_HOLE) continue;  // a gap in the stream: the decoder goes on after it
        if (bytes < 0) {
            error = "the Ogg Vorbis stream is broken";
            return std::nullopt;
        }
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != channels || now->rate != info->rate) {
            error = "the Ogg Vorbis stream changes its layout";
            return std::nullopt;
        }
        if (!stream) {
            take(block.data(), static_cast<std::size_t>(bytes) / 2);
        } else {
            if (SDL_AudioStreamPut(stream, block.data(), static_cast<int>(bytes)) != 0) return std::nullopt;
            drain();
        }
    }
    if (stream) {
        SDL_AudioStreamFlush(stream);
        drain();
    }
    return pcm;
}

}  // namespace

SdlAudio::Decoded SdlAudio::Decode(const std::string& path, int rate, int channels) {
    // SDL_mixer decodes and converts to the output's rate and channels; the mixer keeps 16-bit
    // samples, and a mono sound once.
    Decoded out;
    if (std::optional<Pcm> vorbis = DecodeVorbis(path, rate, channels, out.error)) {
        out.pcm = std::make_shared<Pcm>(std::move(*vorbis));
        return out;
    }
    if (!out.error.empty()) return out;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        out.error = Mix_GetError();
        return out;
    }
    // The chunk's buffer holds 16-bit samples (the output's format), suitably aligned.
    out.pcm = std::make_shared<Pcm>(Pcm::Copy(reinterpret_cast<const std::int16_t*>(chunk->abuf),
                                              chunk->alen / sizeof(std::int16_t), rate, channels));
    Mix_FreeChunk(chunk);
    return out;
}

ClipId SdlAudio::LoadClip(const std::string& path) {
    if (silent_) return silent_->LoadClip(path);
    if (auto it = clipsByPath_.find(path); it != clipsByPath_.end()) return it->second;
    Clip clip;
    clip.name = std::filesystem::path(path).stem().string();
    clip.path = path;
    std::string error;
    const auto info = AudioFileInfo::Read(path, error);
    if (info && info->length >= kDecodeAsideSeconds) {
        // A long sound (the music) decodes on a thread of its own while the game plays; its
        // length is known from the header at once. The decoding starts with the next frame:
        // SDL_mixer holds a lock of its own while it decodes, and the other sounds loaded
        // with this one (the whole set, while the first scene is built) would wait for it. A play
        // before the decoding is over waits for it.
        clip.length = info->length;
        clip.decodeAside = true;
    } else {
        Decoded decoded = Decode(path, frequency_, outputChannels_);
        if (!decoded.pcm) {
            Log("Audio: cannot load clip \"" + path + "\": " + decoded.error);
            return {};
        }
        clip.pcm = std::move(decoded.pcm);
        clip.length = clip.pcm->length();
    }
    clips_.push_back(std::move(clip));
    const ClipId id{static_cast<std::uint32_t>(clips_.size())};
    clipsByPath_.emplace(path, id);
    return id;
}

void SdlAudio::StartDecoding(Clip& clip) {
    clip.decoding = std::async(std::launch::async, &SdlAudio::Decode, clip.path, frequency_, outputChannels_);
}

const SdlAudio::Clip* SdlAudio::FindClip(ClipId clip) const {
    if (clip.IsNull() || clip.value > clips_.size()) return nullptr;
    return &clips_[clip.value - 1];
}

std::shared_ptr<const Pcm> SdlAudio::Samples(ClipId id) {
    if (id.IsNull() || id.value > clips_.size()) return nullptr;
    Clip& clip = clips_[id.value - 1];
    if (clip.decodeAside && !clip.decoding.valid()) StartDecoding(clip);
    if (clip.decoding.valid()) {
        Decoded decoded = clip.decoding.get();
        clip.decodeAside = false;
        if (decoded.pcm) clip.pcm = std::move(decoded.pcm);
        else Log("Audio: cannot load clip \"" + clip.path + "\": " + decoded.error);
    }
    return clip.pcm;
}

std::string SdlAudio::ClipName(ClipId clip) const {
    if (silent_) return silent_->ClipName(clip);
    const Clip* c = FindClip(clip);
    return c ? c->name : std::string();
}

double SdlAudio::ClipLength(ClipId clip) const {
    if (silent_) return silent_->ClipLength(clip);
    const Clip* c = FindClip(clip);
    return c ? c->length : 0.0;
}

// ---------------------------------------------------------------- voices

bool SdlAudio::Owned(VoiceId voice) const {
    return !voice.IsNull() && static_cast<std::size_t>(voice.value) < voiceInUse_.size() &&
           voiceInUse_[static_cast<std::size_t>(voice.value)];
}

VoiceId SdlAudio::AllocateVoice() {
    if (silent_) return silent_->AllocateVoice();
    auto it = std::find(voiceInUse_.begin(), voiceInUse_.end(), false);
    if (it == voiceInUse_.end()) it = voiceInUse_.insert(voiceInUse_.end(), false);
    *it = true;
    return VoiceId{static_cast<std::int32_t>(it - voiceInUse_.begin())};
}

void SdlAudio::FreeVoice(VoiceId voice) {
    if (silent_) return silent_->FreeVoice(voice);
    if (!Owned(voice)) return;
    {
        const std::lock_guard lock(mutex_);
        mixer_->Stop(voice.value);
    }
    voiceInUse_[static_cast<std::size_t>(voice.value)] = false;
}

void SdlAudio::Play(VoiceId voice, ClipId clip, float volume, bool loop) {
    if (silent_) return silent_->Play(voice, clip, volume, loop);
    if (!Owned(voice)) return;
    std::shared_ptr<const Pcm> samples = Samples(clip);
    if (!samples) return;
    const std::lock_guard lock(mutex_);
    mixer_->Play(voice.value, std::move(samples), volume, loop);
}

void SdlAudio::Stop(VoiceId voice) {
    if (silent_) return silent_->Stop(voice);
    if (!Owned(voice)) return;
    const std::lock_guard lock(mutex_);
    mixer_->Stop(voice.value);
}

void SdlAudio::Pause(VoiceId voice) {
    if (silent_) return silent_->Pause(voice);
    if (!Owned(voice)) return;
    const std::lock_guard lock(mutex_);
    mixer_->Pause(voice.value);
}

void SdlAudio::Resume(VoiceId voice) {
    if (silent_) return silent_->Resume(voice);
    if (!Owned(voice)) return;
    const std::lock_guard lock(mutex_);
    mixer_->Resume(voice.value);
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    if (silent_) return silent_->SetVolume(voice, volume);
    if (!Owned(voice)) return;
    const std::lock_guard lock(mutex_);
    mixer_->SetVolume(voice.value, volume);
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    if (silent_) return silent_->IsPlaying(voice);
    if (!Owned(voice)) return false;
    const std::lock_guard lock(mutex_);
    return mixer_->IsPlaying(voice.value);
}

void SdlAudio::PostMix(void* self, std::uint8_t* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(std::int16_t) * static_cast<std::size_t>(audio->outputChannels_));
    const std::lock_guard lock(audio->mutex_);
    // The stream is 16-bit in the machine's byte order (what Mix_OpenAudio was asked for).
    audio->mixer_->Render(reinterpret_cast<std::int16_t*>(stream), frames);
}

void SdlAudio::Tick(double time) {
    if (silent_) return silent_->Tick(time);
    for (Clip& clip : clips_)
        if (clip.decodeAside && !clip.decoding.valid()) StartDecoding(clip);
}

}  // namespace engine
