// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlAudio.h"
#include "engine/log/Log.h"
#include "support/TestWorld.h"
#include "tests/engine/audio/WavFiles.h"

namespace engine {
namespace {

// SDL reads the driver name when the audio subsystem starts; each device here starts and stops it.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            old_ = old;
            hadOld_ = true;
        }
        ::setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~ScopedAudioDriver() {
        if (hadOld_)
            ::setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

// What SDL's disk driver wrote: 16-bit little-endian samples, interleaved by channel.
std::vector<std::int16_t> RecordedSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                               static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return samples;
}

TEST(SdlAudioTest, DummyDriverLoadsAndPlaysClips) {
    ScopedAudioDriver driver("dummy");
    testing::TempDir dir;
    const std::string wav = dir.Write("Match.wav", testing::Wav(0.5, 22050, 1, 16));
    LogCapture log;
    SdlAudio audio;
    ASSERT_FALSE(audio.isSilent()) << (log.Lines().empty() ? "" : log.Lines().front());

    const ClipId clip = audio.LoadClip(wav);
    ASSERT_FALSE(clip.IsNull());
    EXPECT_EQ(audio.LoadClip(wav), clip);
    EXPECT_EQ(audio.ClipName(clip), "Match");
    EXPECT_NEAR(audio.ClipLength(clip), 0.5, 0.01);  // resampled to the device's rate

    // More voices than the mixer has channels at first.
    std::vector<VoiceId> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(audio.AllocateVoice());
    for (VoiceId v : voices) ASSERT_FALSE(v.IsNull());
    const VoiceId v = voices.back();
    audio.Play(v, clip, 0.5f, true);
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.Pause(v);
    EXPECT_FALSE(audio.IsPlaying(v));
    audio.Resume(v);
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.SetVolume(v, 0.1f);
    audio.Stop(v);
    EXPECT_FALSE(audio.IsPlaying(v));
    audio.FreeVoice(v);
    EXPECT_EQ(audio.AllocateVoice(), v);  // a freed voice is handed out again

    // A long sound decodes aside: its length is there at once, and it plays when asked, before
    // or after a frame has started its decoding.
    const ClipId music = audio.LoadClip(dir.Write("Music.wav", testing::Wav(12.0, 22050, 1, 16)));
    const ClipId other = audio.LoadClip(dir.Write("Other.wav", testing::Wav(12.0, 22050, 1, 16)));
    ASSERT_FALSE(music.IsNull());
    EXPECT_NEAR(audio.ClipLength(music), 12.0, 0.01);
    audio.Play(voices[1], music, 1.0f, true);
    EXPECT_TRUE(audio.IsPlaying(voices[1]));
    audio.Tick(0.0);
    audio.Play(voices[2], other, 1.0f, false);
    EXPECT_TRUE(audio.IsPlaying(voices[2]));

    EXPECT_TRUE(audio.LoadClip(dir.str() + "/missing.wav").IsNull());
    EXPECT_EQ(log.Count("missing.wav"), 1u);
    audio.Play(voices.front(), ClipId{}, 1.0f, false);  // a null clip plays nothing
    EXPECT_FALSE(audio.IsPlaying(voices.front()));
    EXPECT_TRUE(audio.Recorded().empty());
}

// SDL's disk driver writes what the device would play to a file, in real time.
TEST(SdlAudioTest, LoudSoundsAtOnceComeOutLimitedNotClipped) {
    testing::TempDir dir;
    const std::string out = dir.str() + "/out.raw";
    ScopedAudioDriver driver("disk");
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    std::string loud;  // a square wave at full scale, 0.4 s
    for (int i = 0; i < 44100 * 2 / 5; ++i) testing::PutLe(loud, (i / 50) % 2 ? 0x8001u : 0x7fffu, 2);
    const std::string wav = dir.Write("loud.wav", testing::Riff(testing::FmtChunk(1, 44100, 16) + testing::Chunk("data", loud)));
    {
        SdlAudio audio;
        ASSERT_FALSE(audio.isSilent());
        const ClipId clip = audio.LoadClip(wav);
        ASSERT_FALSE(clip.IsNull());
        const VoiceId a = audio.AllocateVoice(), b = audio.AllocateVoice();
        audio.Play(a, clip, 1.0f, false);
        audio.Play(b, clip, 1.0f, false);  // twice full scale in sum
        SDL_Delay(600);
        EXPECT_FALSE(audio.IsPlaying(a)) << "ended with its clip";
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
    const std::vector<std::int16_t> samples = RecordedSamples(out);
    ASSERT_GT(samples.size() * 2, 44100u * 4 / 5) << "the device wrote what it played";
    int loudest = 0;
    for (std::int16_t v : samples) loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_LT(loudest, 30000) << "limited under full scale";
    EXPECT_GT(loudest, 28000) << "and heard at the limiter's ceiling";
}

// The shipped music is Ogg Vorbis, decoded by the device itself (a mono stream kept mono): it
// knows its length before it is decoded, and what the device plays of it is the music at its
// level, the same on both channels.
TEST(SdlAudioTest, TheOggMusicPlaysAtItsLevelOnBothChannels) {
    testing::TempDir dir;
    const std::string out = dir.str() + "/out.raw";
    ScopedAudioDriver driver("disk");
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    const std::string music = std::string(LUMIQ_SOUND_DIR) + "/music.ogg";
    {
        LogCapture log;
        SdlAudio audio;
        ASSERT_FALSE(audio.isSilent());
        const ClipId clip = audio.LoadClip(music);
        ASSERT_FALSE(clip.IsNull()) << (log.Lines().empty() ? "" : log.Lines().front());
        EXPECT_GE(audio.ClipLength(clip), 180.0);
        const VoiceId voice = audio.AllocateVoice();
        audio.Play(voice, clip, 1.0f, true);  // waits for the decoding
        SDL_Delay(1500);
        EXPECT_TRUE(audio.IsPlaying(voice));
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
    const std::vector<std::int16_t> samples = RecordedSamples(out);
    ASSERT_GT(samples.size() * 2, 44100u * 4) << "the device wrote what it played";
    int loudest = 0;
    bool same = true;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        same = same && samples[i] == samples[i + 1];
        loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
    }
    EXPECT_TRUE(same) << "a mono stream sounds the same on both channels";
    EXPECT_GT(loudest, 1000) << "the music is heard (its opening peaks near -25 dBFS)";
    EXPECT_LT(loudest, 8000) << "and under the effects";
}

TEST(SdlAudioTest, WithoutAnAudioDeviceItStaysSilentButAnswers) {
    ScopedAudioDriver driver("lumiq-no-such-driver");
    testing::TempDir dir;
    LogCapture log;
    SdlAudio audio;
    EXPECT_TRUE(audio.isSilent());
    EXPECT_EQ(log.Lines().size(), 1u);

    const ClipId clip = audio.LoadClip(dir.Write("Button.wav", testing::Wav(0.25)));
    ASSERT_FALSE(clip.IsNull());
    EXPECT_DOUBLE_EQ(audio.ClipLength(clip), 0.25);
    const VoiceId v = audio.AllocateVoice();
    audio.Tick(1.0);
    audio.Play(v, clip, 1.0f, false);
    EXPECT_TRUE(audio.IsPlaying(v));
    audio.Tick(1.3);
    EXPECT_FALSE(audio.IsPlaying(v));
    EXPECT_TRUE(audio.LoadClip(dir.str() + "/missing.wav").IsNull());
    EXPECT_TRUE(audio.Recorded().empty());
    EXPECT_EQ(log.Lines().size(), 2u);
}

}  // namespace
}  // namespace engine
