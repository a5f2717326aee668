// SPDX-License-Identifier: MIT
// The software mixer and its output limiter: what leaves them is never at full scale, what needs
// no limiting passes untouched, and no gain or volume change steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/EventRender.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Pcm.h"
#include "support/TestWorld.h"
#include "tests/engine/audio/WavFiles.h"

namespace engine {
namespace {

constexpr int kRate = 44100;

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

std::vector<float> Sine(double seconds, double hz, double amplitude) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kRate));
    return s;
}

// A mono clip of a constant level (a square wave's plateau, the hardest case for a limiter).
std::shared_ptr<const Pcm> Level(double seconds, double amplitude) {
    auto pcm = std::make_shared<Pcm>();
    pcm->rate = kRate;
    pcm->channels = 1;
    pcm->samples.assign(static_cast<std::size_t>(seconds * kRate), static_cast<std::int16_t>(std::lround(amplitude * 32767)));
    return pcm;
}

TEST(LimiterTest, NothingLeavesAboveTheCeilingAndTheGainGlides) {
    struct Case {
        const char* what;
        std::vector<float> signal;
    };
    std::vector<float> spike(4000, 0.1f);
    spike[2000] = 4.0f;  // one sample far over
    std::vector<float> step = Sine(0.2, 440.0, 0.2);
    const std::vector<float> loud = Sine(0.3, 440.0, 2.5);
    step.insert(step.end(), loud.begin(), loud.end());  // quiet, then suddenly far too loud
    const std::vector<Case> cases = {
        {"a single sample", spike}, {"a sudden loud passage", step}, {"a steady overload", Sine(0.5, 1000.0, 1.6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Limiter limiter(kRate, 1);
        std::vector<float> out = c.signal;
        // In uneven blocks, as an audio thread hands them over.
        for (std::size_t at = 0, n = 1; at < out.size(); at += n, n = n * 3 % 1021 + 1)
            limiter.Process(out.data() + at, std::min(n, out.size() - at));
        EXPECT_LE(Peak(out), limiter.ceiling() * 1.00001f);  // a rounding's worth
        // The gain, read where the input is large enough to tell it: it moves by small steps.
        const std::size_t lag = limiter.latency();
        float last = -1.0f, worstStep = 0.0f;
        for (std::size_t i = lag; i < out.size(); ++i) {
            const float in = c.signal[i - lag];
            if (std::fabs(in) < 0.05f) continue;
            const float gain = out[i] / in;
            if (last >= 0.0f) worstStep = std::max(worstStep, std::fabs(gain - last));
            last = gain;
        }
        EXPECT_LT(worstStep, 0.08f) << "the gain jumps";
        EXPECT_LT(limiter.TakeLowestGain(), 1.0f);
    }
    // A steady overload is brought to the ceiling, not far under it.
    Limiter limiter(kRate, 1);
    std::vector<float> steady = Sine(0.5, 1000.0, 1.6);
    limiter.Process(steady.data(), steady.size());
    const std::vector<float> tail(steady.end() - 4410, steady.end());
    EXPECT_GT(Peak(tail), limiter.ceiling() * 0.95f);
}

TEST(LimiterTest, ASignalUnderTheCeilingPassesUntouched) {
    Limiter limiter(kRate, 2);
    std::vector<float> in = Sine(0.1, 300.0, 0.85);  // -1.4 dBFS, under the -1 dBFS ceiling
    std::vector<float> stereo;
    for (float v : in) stereo.insert(stereo.end(), {v, -v});
    std::vector<float> out = stereo;
    limiter.Process(out.data(), in.size());
    const std::size_t lag = limiter.latency();
    for (std::size_t i = 0; i < lag * 2; ++i) ASSERT_EQ(out[i], 0.0f) << "the look-ahead's delay";
    for (std::size_t i = lag * 2; i < out.size(); ++i) ASSERT_EQ(out[i], stereo[i - lag * 2]) << i;
    EXPECT_EQ(limiter.TakeLowestGain(), 1.0f);
}

TEST(MixerTest, VoicesAddUpInFloatAndTheOutputNeverReachesFullScale) {
    Mixer mixer(kRate, 2);
    // Three loud voices at once: 2.4 times full scale in sum.
    for (int v = 0; v < 3; ++v) mixer.Play(v, Level(0.2, 0.8), 1.0f, false);
    std::vector<float> sum(2 * 100, 0.0f);
    mixer.MixInto(sum.data(), 100);
    EXPECT_NEAR(sum[50], 2.4f, 1e-3f) << "summed without clipping";
    EXPECT_NEAR(sum[51], 2.4f, 1e-3f) << "a mono clip feeds both channels";

    std::vector<std::int16_t> out(2 * kRate / 4);
    mixer.Render(out.data(), out.size() / 2);
    const int ceiling = static_cast<int>(std::lround(mixer.limiter().ceiling() * 32767.0f));
    for (std::int16_t s : out) ASSERT_LE(std::abs(static_cast<int>(s)), ceiling);
    EXPECT_FALSE(mixer.IsPlaying(0)) << "a one-shot ends with its clip";
}

TEST(MixerTest, VolumeGlidesAndStopsFadeOutWhilePausesKeepTheirPlace) {
    Mixer mixer(kRate, 1);
    mixer.Play(0, Level(1.0, 0.5), 1.0f, true);
    const auto mix = [&](std::size_t frames) {
        std::vector<float> s(frames, 0.0f);
        mixer.MixInto(s.data(), frames);
        return s;
    };
    EXPECT_NEAR(mix(10).back(), 0.5f, 1e-3f) << "a clip starts at its volume";
    mixer.SetVolume(0, 0.0f);
    std::vector<float> glide = mix(kRate / 50);
    float worst = 0.0f;
    for (std::size_t i = 1; i < glide.size(); ++i) worst = std::max(worst, std::fabs(glide[i] - glide[i - 1]));
    EXPECT_LT(worst, 0.01f) << "a volume change glides";
    EXPECT_EQ(glide.back(), 0.0f);
    mixer.SetVolume(0, 1.0f);
    mix(kRate / 50);

    // Paused in the middle: silent, not playing, and later on from about where it was.
    mixer.Pause(0);
    EXPECT_FALSE(mixer.IsPlaying(0));
    const std::vector<float> fading = mix(kRate / 50);
    EXPECT_GT(fading.front(), 0.0f) << "a pause fades out rather than cutting";
    EXPECT_EQ(fading.back(), 0.0f);
    EXPECT_EQ(Peak(mix(kRate / 10)), 0.0f);
    mixer.Resume(0);
    EXPECT_TRUE(mixer.IsPlaying(0));
    EXPECT_NEAR(mix(kRate / 50).back(), 0.5f, 1e-3f) << "a looping clip plays on";

    mixer.Stop(0);
    EXPECT_FALSE(mixer.IsPlaying(0));
    const std::vector<float> stopping = mix(kRate / 50);
    EXPECT_GT(stopping.front(), 0.4f);
    EXPECT_EQ(stopping.back(), 0.0f);
    mixer.Resume(0);
    EXPECT_FALSE(mixer.IsPlaying(0)) << "a stopped voice does not resume";
}

TEST(EventRenderTest, ARecordedRunIsPlayedAgainAtItsTimesAndSplitIntoMusicAndEffects) {
    testing::TempDir dir;
    // The clips as WAV files, read back the way a render of the game reads the built sounds.
    std::string error;
    std::string samples;
    testing::PutLe(samples, 1000, 2);
    testing::PutLe(samples, static_cast<std::uint16_t>(-2), 2);
    const auto wav = Pcm::ReadWav(
        dir.Write("two.wav", testing::Riff(testing::FmtChunk(1, kRate, 16) + testing::Chunk("data", samples))), error);
    ASSERT_TRUE(wav.has_value()) << error;
    EXPECT_EQ(wav->samples, (std::vector<std::int16_t>{1000, -2}));
    EXPECT_FALSE(Pcm::ReadWav(dir.Write("bad.wav", "RIFF...."), error).has_value());
    EXPECT_FALSE(Pcm::ReadWav(dir.Write("8bit.wav", testing::Wav(0.1, kRate, 1, 8)), error).has_value());

    const auto music = Level(2.0, 0.5), hit = Level(0.25, 0.9);
    const ClipSource clips = [&](const std::string& name) -> std::shared_ptr<const Pcm> {
        if (name == "music") return music;
        if (name == "hit") return hit;
        return nullptr;
    };
    using Kind = AudioEvent::Kind;
    const std::vector<AudioEvent> events = {
        {Kind::Play, 0.0, 0, "music", 1.0f, true},  {Kind::Play, 0.5, 1, "hit", 1.0f, false},
        {Kind::Play, 0.6, 2, "hit", 1.0f, false},   {Kind::Volume, 1.0, 0, "music", 0.2f, true},
        {Kind::Play, 1.2, 3, "missing", 1.0f, false}, {Kind::Pause, 1.5, 0, "music", 0.2f, true},
    };
    const RenderedRun run = RenderEvents(events, 2.0, kRate, clips);
    ASSERT_EQ(run.output.size(), static_cast<std::size_t>(2 * kRate));
    const auto at = [&](const std::vector<float>& s, double t) { return s[static_cast<std::size_t>(t * kRate)]; };
    EXPECT_NEAR(at(run.music, 0.25), 0.5f, 1e-3f);
    EXPECT_EQ(at(run.effects, 0.25), 0.0f) << "nothing before the first hit";
    EXPECT_NEAR(at(run.effects, 0.55), 0.9f, 1e-3f);
    EXPECT_NEAR(at(run.effects, 0.65), 1.8f, 1e-3f) << "two hits at once, before the limiter";
    EXPECT_EQ(at(run.effects, 0.9), 0.0f) << "both over";
    EXPECT_NEAR(at(run.music, 1.2), 0.1f, 1e-3f) << "the music turned down";
    EXPECT_EQ(at(run.music, 1.7), 0.0f) << "paused";
    // The output is the limited sum: never at full scale, though music and hits add up to 2.3.
    const auto loudest = *std::max_element(run.output.begin(), run.output.end());
    EXPECT_LT(loudest, 32767);
    EXPECT_GT(loudest, 28000);
    EXPECT_LT(run.lowestGain, 0.5f);
}

}  // namespace
}  // namespace engine
