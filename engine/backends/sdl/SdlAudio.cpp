#include "engine/backends/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSize = 1024;     // samples per mixing buffer: about 23 ms
constexpr int kInitialVoices = 16;   // mixer channels allocated at first; doubled when all are taken

int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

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
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSize) != 0) {
            problem = Mix_GetError();
        } else {
            mixerOpen_ = true;
            Uint16 format = 0;
            Mix_QuerySpec(&frequency_, &format, &outputChannels_);
            bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
            Mix_AllocateChannels(0);  // voices are allocated as sources ask for them
            // SDL_mixer marks a paused channel with SDL's clock at the pause, so a pause in the
            // clock's first millisecond would not hold: let that millisecond pass.
            while (SDL_GetTicks() == 0) SDL_Delay(1);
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
    if (mixerOpen_) {
        Mix_HaltChannel(-1);
        for (Clip& c : clips_) Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }
    if (subsystemStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// ---------------------------------------------------------------- clips

ClipId SdlAudio::LoadClip(const std::string& path) {
    if (silent_) return silent_->LoadClip(path);
    if (auto it = clipsByPath_.find(path); it != clipsByPath_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log("Audio: cannot load clip \"" + path + "\": " + Mix_GetError());
        return {};
    }
    const double bytesPerSecond = static_cast<double>(frequency_) * outputChannels_ * bytesPerSample_;
    const double length = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
    clips_.push_back({std::filesystem::path(path).stem().string(), length, chunk});
    const ClipId id{static_cast<std::uint32_t>(clips_.size())};
    clipsByPath_.emplace(path, id);
    return id;
}

const SdlAudio::Clip* SdlAudio::FindClip(ClipId clip) const {
    if (clip.IsNull() || clip.value > clips_.size()) return nullptr;
    return &clips_[clip.value - 1];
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
    if (it == voiceInUse_.end()) {
        const int wanted = std::max(kInitialVoices, static_cast<int>(voiceInUse_.size()) * 2);
        const int got = Mix_AllocateChannels(wanted);
        if (got <= static_cast<int>(voiceInUse_.size())) {
            Log("Audio: cannot allocate more mixer channels");
            return {};
        }
        const std::size_t used = voiceInUse_.size();
        voiceInUse_.resize(static_cast<std::size_t>(got), false);
        it = voiceInUse_.begin() + static_cast<std::ptrdiff_t>(used);
    }
    *it = true;
    const int channel = static_cast<int>(it - voiceInUse_.begin());
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return VoiceId{channel};
}

void SdlAudio::FreeVoice(VoiceId voice) {
    if (silent_) return silent_->FreeVoice(voice);
    if (!Owned(voice)) return;
    Mix_HaltChannel(voice.value);
    voiceInUse_[static_cast<std::size_t>(voice.value)] = false;
}

void SdlAudio::Play(VoiceId voice, ClipId clip, float volume, bool loop) {
    if (silent_) return silent_->Play(voice, clip, volume, loop);
    const Clip* c = FindClip(clip);
    if (!Owned(voice) || !c) return;
    Mix_Volume(voice.value, MixerVolume(volume));
    if (Mix_PlayChannel(voice.value, c->chunk, loop ? -1 : 0) < 0)
        Log("Audio: cannot play \"" + c->name + "\": " + Mix_GetError());
}

void SdlAudio::Stop(VoiceId voice) {
    if (silent_) return silent_->Stop(voice);
    if (Owned(voice)) Mix_HaltChannel(voice.value);
}

void SdlAudio::Pause(VoiceId voice) {
    if (silent_) return silent_->Pause(voice);
    if (Owned(voice)) Mix_Pause(voice.value);
}

void SdlAudio::Resume(VoiceId voice) {
    if (silent_) return silent_->Resume(voice);
    if (Owned(voice)) Mix_Resume(voice.value);
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
    if (silent_) return silent_->SetVolume(voice, volume);
    if (Owned(voice)) Mix_Volume(voice.value, MixerVolume(volume));
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
    if (silent_) return silent_->IsPlaying(voice);
    return Owned(voice) && Mix_Playing(voice.value) != 0 && Mix_Paused(voice.value) == 0;
}

void SdlAudio::Tick(double time) {
    if (silent_) silent_->Tick(time);
}

}  // namespace engine
