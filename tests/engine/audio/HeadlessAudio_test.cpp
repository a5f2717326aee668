// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "support/TestWorld.h"
#include "tests/engine/audio/WavFiles.h"

namespace engine {
namespace {

using testing::Chunk;
using testing::FmtChunk;
using testing::Riff;
using testing::Wav;
using Kind = AudioEvent::Kind;

// Drives audio sources in a simulated world and checks them through the event log that the
// headless device keeps in place of sound. Each test writes its own WAV files, loads them as
// clips, hangs them on sources and moves the world's clock by steps, since a voice ends by game
// time and not by playback. Expectations then compare the recorded kinds, times, volumes and
// voices with what the sources report. The last test needs no world: it reads lengths, rates and
// channel counts straight from file headers.
class AudioTest : public ::testing::Test {
protected:
    HeadlessAudio& device() { return tw.backend().headlessAudio(); }
    std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
        return AudioClip::Load(files.Write(name + ".wav", Wav(seconds)));
    }
    // The clip may be null, as the unreadable-file test relies on. Nothing plays until a test
    // calls Play or sets play-on-awake.
    AudioSource* Source(const std::shared_ptr<AudioClip>& clip, bool loop = false) {
        auto* s = GameObject::Create("source")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetLoop(loop);
        return s;
    }
    // Lists the whole log since the device began, so comparing it with an exact sequence also
    // catches events that should not have been recorded.
    std::vector<Kind> Kinds() {
        std::vector<Kind> out;
        for (const AudioEvent& e : tw.backend().headlessAudio().Recorded()) out.push_back(e.kind);
        return out;
    }

    // Declared before the world so that it is destroyed after it: the clip files outlast whatever
    // has loaded them.
    testing::TempDir files;
    testing::TestWorld tw;
};

TEST_F(AudioTest, PlaysAreRecordedAndOneShotsEndByTheirLength) {
    auto pickup = Clip("Pickup", 0.5);
    auto music = Clip("music", 0.25);
    ASSERT_TRUE(pickup && music);
    EXPECT_EQ(pickup->name(), "Pickup");
    EXPECT_DOUBLE_EQ(pickup->length(), 0.5);
    EXPECT_EQ(AudioClip::Load(files.path().string() + "/Pickup.wav")->id(), pickup->id());  // loaded once

    AudioSource* sfx = Source(pickup);
    AudioSource* bgm = Source(music, true);
    bgm->SetVolume(0.6f);
    // Moves the clock on first, so an event stamped with the starting time would not match t0.
    tw.Step(3);
    const double t0 = tw.world().time();
    sfx->Play();
    bgm->Play();
    EXPECT_TRUE(sfx->isPlaying());

    // Held by reference on purpose: the check after the second Play reads the newest event through
    // it. In a copy, back() would still be the music's event, whose voice differs.
    const auto& rec = device().Recorded();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].kind, Kind::Play);
    EXPECT_EQ(rec[0].clip, "Pickup");
    EXPECT_DOUBLE_EQ(rec[0].time, t0);
    EXPECT_FALSE(rec[0].loop);
    EXPECT_EQ(rec[1].clip, "music");
    EXPECT_TRUE(rec[1].loop);
    EXPECT_FLOAT_EQ(rec[1].volume, 0.6f);
    EXPECT_NE(rec[0].voice, rec[1].voice);

    // The 0.5 s clip is at 0.45 s here and at 0.55 s after the next advance, so the two checks
    // straddle its end.
    tw.Advance(0.45);
    EXPECT_TRUE(sfx->isPlaying());
    tw.Advance(0.1);
    EXPECT_FALSE(sfx->isPlaying());
    tw.Advance(2.0);
    EXPECT_TRUE(bgm->isPlaying());  // loops far past its length
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Play}));  // an end is not a Stop

    // Playing again starts from the beginning, on the same voice.
    sfx->Play();
    // Only 0.3 s into the second play, though 2.85 s after the first: the source's position was
    // reset.
    tw.Advance(0.3);
    EXPECT_TRUE(sfx->isPlaying());
    EXPECT_EQ(rec.back().voice, rec[0].voice);
}

// Plays its source in the Update of a chosen frame, and notes whether it still plays later.
class PlayInFrame : public Component {
public:
    std::uint64_t playFrame = 0;
    double playedAt = -1.0;
    void Update() override {
        auto* s = gameObject()->GetComponent<AudioSource>();
        if (Time::frameCount() == playFrame) {
            s->Play();
            playedAt = Time::timeAsDouble();
        }
    }
};

TEST_F(AudioTest, SoundPlayedDuringAFrameCarriesThatFramesTime) {
    AudioSource* s = Source(Clip("Drop", 0.1));
    auto* player = s->gameObject()->AddComponent<PlayInFrame>();
    // The last of the ten steps below, so the later steps count directly from the moment of
    // playing.
    player->playFrame = 10;
    tw.Step(10);
    ASSERT_EQ(device().Recorded().size(), 1u);
    EXPECT_DOUBLE_EQ(device().Recorded()[0].time, player->playedAt);
    tw.Step(5);  // 5/60 s later: still playing
    EXPECT_TRUE(s->isPlaying());
    // Six steps of 1/60 s make exactly the clip's 0.1 s, and a voice that has reached its length
    // counts as ended.
    tw.Step(1);  // 0.1 s after it began
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PauseKeepsThePlaceAndStopAndVolumeAreRecordedWhenTheyChangeSomething) {
    AudioSource* s = Source(Clip("clear", 1.0));
    s->Play();
    tw.Advance(0.5);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    tw.Advance(3.0);  // paused time does not count
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // Played time is now 0.5 + 0.4 = 0.9 s of 1.0 s; the next 0.2 s passes the end. Had the 3 s
    // pause counted, the clip would already be over.
    tw.Advance(0.4);
    EXPECT_TRUE(s->isPlaying());
    tw.Advance(0.2);
    EXPECT_FALSE(s->isPlaying());

    s->UnPause();  // nothing paused
    s->Stop();     // nothing playing
    s->Play();
    // Of these three calls two are recorded: the repeated 0.25 changes nothing, and 3.0 is clamped
    // to 1.0, which is a change.
    s->SetVolume(0.25f);
    s->SetVolume(0.25f);
    s->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    s->Stop();
    s->Stop();
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Play, Kind::Volume,
                                          Kind::Volume, Kind::Stop}));
    const auto& rec = device().Recorded();
    // Index 4 is the first Volume event, after Play, Pause, Resume and the second Play.
    EXPECT_FLOAT_EQ(rec[4].volume, 0.25f);
    EXPECT_NEAR(rec[1].time - rec[0].time, 0.5, 1.0 / 60);
}

TEST_F(AudioTest, SourcePlaysOnStartWhenAskedAndGivesItsVoiceBack) {
    AudioSource* quiet = Source(Clip("a", 1.0));
    AudioSource* eager = Source(Clip("b", 1.0));
    eager->SetPlayOnAwake(true);  // set after AddComponent, as a scene builder does
    EXPECT_TRUE(device().Recorded().empty());
    tw.Step();
    EXPECT_TRUE(eager->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(device().allocatedVoiceCount(), 1u);  // a voice only once needed

    // Recorded as Stop, not Pause, so enabling it again gives a fresh Play instead of a Resume,
    // without waiting for a step.
    eager->gameObject()->SetActive(false);  // a deactivated source stops
    EXPECT_FALSE(eager->isPlaying());
    eager->gameObject()->SetActive(true);   // and plays again on enable
    EXPECT_TRUE(eager->isPlaying());

    Destroy(eager->gameObject());
    tw.Step();
    EXPECT_EQ(device().allocatedVoiceCount(), 0u);
    EXPECT_EQ(Kinds(), (std::vector<Kind>{Kind::Play, Kind::Stop, Kind::Play, Kind::Stop}));
}

TEST_F(AudioTest, UnreadableClipLogsOnceAndPlaysNothing) {
    // Each entry is a path, since Write returns where it put the file. Only the first is never
    // written; the others fail on their content, such as a missing chunk or a sample rate of zero,
    // from which no length can be worked out.
    const std::string cases[] = {
        files.path().string() + "/missing.wav",
        files.Write("text.wav", "this is not a sound"),
        files.Write("short.wav", "RIFF"),
        files.Write("nodata.wav", Riff(FmtChunk(1, 8000, 16))),
        files.Write("nofmt.wav", Riff(Chunk("data", std::string(100, '\0')))),
        files.Write("zero-rate.wav", Riff(FmtChunk(1, 0, 16) + Chunk("data", "ab"))),
        files.Write("opus.ogg", testing::OggPage(0, 1, "OpusHead0123456789")),
        files.Write("empty.ogg", ""),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        // Made anew for each path, so the count of one line belongs to that file alone.
        LogCapture log;
        auto clip = AudioClip::Load(path);
        EXPECT_EQ(clip, nullptr);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains(path));
        AudioSource* s = Source(clip);
        s->Play();
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_TRUE(device().Recorded().empty());
}

TEST(AudioFileInfoTest, LengthComesFromTheHeader) {
    testing::TempDir dir;
    // 8000 bytes are 4000 mono frames of 16 bits, 0.5 s at 8000 Hz. The cut file claims 16000
    // bytes, or 1.0 s, but still has to give 0.5.
    const std::string silence8(8000, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        double length;
        int rate, channels;
    } cases[] = {
        {"mono16.wav", Wav(0.5), 0.5, 8000, 1},
        {"stereo8.wav", Wav(0.2, 22050, 2, 8), 0.2, 22050, 2},
        {"float.wav", Riff(FmtChunk(2, 48000, 32, 3) + Chunk("data", std::string(48000 * 8, '\0'))), 1.0, 48000, 2},
        {"extensible.wav", Riff(FmtChunk(1, 8000, 16, 0xFFFE) + Chunk("data", silence8)), 0.5, 8000, 1},
        // Other chunks first, an odd-sized one padded, the data before the format.
        {"order.wav", Riff(Chunk("LIST", "odd") + Chunk("data", silence8) + FmtChunk(1, 8000, 16)), 0.5, 8000, 1},
        // A streamed file's unset data size, and a file cut short: only what is there counts.
        {"streamed.wav", Riff(FmtChunk(1, 8000, 16) + Chunk("data", silence8, 0xfffffffeu)), 0.5, 8000, 1},
        {"cut.wav", Riff(FmtChunk(1, 8000, 16) + Chunk("data", silence8, 16000)), 0.5, 8000, 1},
        {"music.ogg", testing::Ogg(44100, 2, 44100 * 3), 3.0, 44100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto info = AudioFileInfo::Read(dir.Write(c.name, c.bytes), error);
        // Must be an ASSERT, because info is dereferenced below; a failure also ends the test
        // before the remaining cases.
        ASSERT_TRUE(info.has_value()) << error;
        EXPECT_DOUBLE_EQ(info->length, c.length);
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->channels, c.channels);
    }
}

}  // namespace
}  // namespace engine
