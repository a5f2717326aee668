// SPDX-License-Identifier: MIT
// Sound effects, music and haptics as the player hears and feels them: the fixed voice pool,
// the options, the music's fades and duck, and the haptics switch.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/shell/ShellScene.h"
#include "platform/Haptics.h"

namespace {

using engine::AudioEvent;
using Lumiq::AudioSourceClip;
using shell_test::Plays;

// Every test starts with a fresh world and a shell whose sound manager has clips of known length.
// The tests call the manager or the options, move the simulated clock with Advance, and then read
// the sources' state and the events the headless audio backend recorded. Lengths matter: the
// music's 20 s outlast every test here, so it falls silent only when something stops or pauses it.
class AudioTest : public ::testing::Test {
protected:
    AudioTest() {
        s = shell_test::BuildShell();
        auto* a = s.audio;
        a->musicClip = sounds.Clip("music", 20.0);
        a->pickupClip = sounds.Clip("pickup", 0.5);
        a->dropClip = sounds.Clip("drop", 0.2);
        a->clearClip = sounds.Clip("clear", 1.0);
        a->matchClip = {sounds.Clip("match1", 0.3), sounds.Clip("match2", 0.3), sounds.Clip("match3", 0.3)};
        a->matchComboClip = {sounds.Clip("combo1", 0.3), sounds.Clip("combo2", 0.3)};
        // Has to follow the clip assignments: the first test expects the music source to hold
        // musicClip with no further call.
        a->Initialize();
    }

    // Counts over the whole recording since the world was made, not since the last action.
    int Count(AudioEvent::Kind kind) {
        int n = 0;
        for (const AudioEvent& e : tw.backend().headlessAudio().Recorded()) n += e.kind == kind ? 1 : 0;
        return n;
    }

    // Declared before the shell, so the world exists when the constructor body builds objects in
    // it.
    engine::testing::TestWorld tw;
    shell_test::SoundFiles sounds;
    shell_test::ShellScene s;
};

TEST_F(AudioTest, InitializeTakesTheVoicesUnderTheManager) {
    EXPECT_EQ(s.audio->musicSource.Get(), s.music);
    EXPECT_EQ(s.music->clip(), s.audio->musicClip);
    EXPECT_TRUE(s.music->loop());
    ASSERT_EQ(s.audio->audioSources.size(), static_cast<std::size_t>(shell_test::kVoices));
    EXPECT_EQ(s.audio->audioSources.front().Get(), s.voices.front()) << "hierarchy order";
    // An inactive voice is not taken, and setting up again does not grow the pool.
    s.voices.back()->gameObject()->SetActive(false);
    // The pool is rebuilt, not appended to: appending would leave the old voices in the list
    // beside the ones found now.
    s.audio->Initialize();
    EXPECT_EQ(s.audio->audioSources.size(), static_cast<std::size_t>(shell_test::kVoices - 1));
}

TEST_F(AudioTest, BusyPoolDropsTheNewSoundAndCutsNone) {
    // No time passes between the calls, so each pickup takes a voice of its own and none has ended
    // when the drop is asked for.
    for (int i = 0; i < shell_test::kVoices; ++i) s.audio->PlayAudio(AudioSourceClip::Pickup);
    EXPECT_EQ(s.audio->GetFreeSource(), nullptr);
    s.audio->PlayAudio(AudioSourceClip::Drop);
    EXPECT_TRUE(Plays(tw, "drop").empty()) << "dropped";
    EXPECT_EQ(Count(AudioEvent::Kind::Stop), 0) << "no voice was interrupted";
    EXPECT_EQ(Plays(tw, "pickup").size(), static_cast<std::size_t>(shell_test::kVoices));

    // The pickups last 0.5 s, so 0.55 s frees every voice.
    tw.Advance(0.55);  // the pickups have ended
    s.audio->PlayAudio(AudioSourceClip::Drop);
    ASSERT_EQ(Plays(tw, "drop").size(), 1u);
    EXPECT_TRUE(s.voices.front()->isPlaying()) << "the first free voice in pool order";
    EXPECT_FALSE(s.voices[1]->isPlaying());

    // A kind without a clip plays nothing and keeps its voice free.
    s.audio->PlayAudio(AudioSourceClip::Warn);
    s.audio->PlayAudio(static_cast<AudioSourceClip>(42));
    // The drop still holds the first voice, so a sound started by mistake would have landed on
    // this one.
    EXPECT_FALSE(s.voices[1]->isPlaying());

    // The drop lasts 0.2 s and the clock has not moved since it began, so the silence comes from
    // this call and not from the clip's end.
    s.audio->StopAllAudio();
    EXPECT_FALSE(s.voices.front()->isPlaying());
}

TEST_F(AudioTest, MatchAndComboPickTheirOwnVariants) {
    std::set<std::string> matches, combos;
    // With even, independent picks, 40 draws miss one of the three match clips about 3 times in
    // ten million, so the full sets can be expected.
    for (int i = 0; i < 40; ++i) {
        matches.insert(s.audio->GetClipbyType(AudioSourceClip::Match)->name());
        combos.insert(s.audio->GetClipbyType(AudioSourceClip::Combo)->name());
    }
    EXPECT_EQ(matches, (std::set<std::string>{"match1", "match2", "match3"}));
    EXPECT_EQ(combos, (std::set<std::string>{"combo1", "combo2"}));
    s.audio->matchComboClip.clear();
    EXPECT_EQ(s.audio->GetClipbyType(AudioSourceClip::Combo), nullptr);
}

TEST_F(AudioTest, SoundOffSilencesEffectsButNotMusic) {
    s.audio->PlayMusic();
    s.options->SetIsSoundOn(false);
    EXPECT_TRUE(s.audio->IsPlayingMusic()) << "nothing audible changes at once";
    s.audio->PlayAudio(AudioSourceClip::Pickup);
    EXPECT_TRUE(Plays(tw, "pickup").empty());
    // The option is looked up at each PlayAudio, so the change counts without another Initialize.
    s.options->SetIsSoundOn(true);
    s.audio->PlayAudio(AudioSourceClip::Pickup);
    EXPECT_EQ(Plays(tw, "pickup").size(), 1u);
}

TEST_F(AudioTest, MusicOptionFadesOutThenRestartsFromTheBeginning) {
    s.audio->PlayMusic();
    tw.Advance(1.0);
    s.options->SetIsMusicOn(false);
    tw.Advance(0.5);
    EXPECT_TRUE(s.audio->IsPlayingMusic()) << "fading";
    // Wide bounds halfway through the fade: they prove it is under way without fixing its curve.
    EXPECT_GT(s.music->volume(), 0.2f);
    EXPECT_LT(s.music->volume(), 0.9f);
    tw.Advance(0.55);
    EXPECT_FALSE(s.audio->IsPlayingMusic()) << "stopped once faded out over 1 s";
    EXPECT_EQ(s.music->volume(), 0.0f);
    s.audio->PlayMusic();
    EXPECT_FALSE(s.audio->IsPlayingMusic()) << "the option is off";

    s.options->SetIsMusicOn(true);
    EXPECT_TRUE(s.audio->IsPlayingMusic());
    EXPECT_EQ(s.music->volume(), 1.0f);
    // The first start and the one made by the option; the PlayMusic refused while the option was
    // off left no event.
    ASSERT_EQ(Plays(tw, "music").size(), 2u);

    // On again while playing (even in the middle of a fade-out): from the beginning, and the
    // fade does not stop the fresh start.
    s.options->SetIsMusicOn(false);
    tw.Advance(0.5);
    s.options->SetIsMusicOn(true);
    EXPECT_EQ(Plays(tw, "music").size(), 3u);
    // The abandoned fade had 0.5 s to run, so waiting 1 s would show it if it still stopped the
    // music or lowered its volume.
    tw.Advance(1.0);
    EXPECT_TRUE(s.audio->IsPlayingMusic());
    EXPECT_EQ(s.music->volume(), 1.0f);
}

// The duck falls for 0.3 s, holds for 1 s and rises for 1 s. The checks fall at 0.15, 0.32, 1.27,
// 1.82 and 2.32 s after it began, so each phase is seen and the last check comes just past 2.3 s.
TEST_F(AudioTest, DuckDropsHoldsAndRestores) {
    s.audio->PlayMusic();
    tw.Step();
    s.audio->TinyMusicVolume();
    tw.Advance(0.15);
    EXPECT_GT(s.music->volume(), 0.2f);
    EXPECT_LT(s.music->volume(), 1.0f);
    tw.Advance(0.17);
    EXPECT_NEAR(s.music->volume(), 0.2f, 1e-4f) << "20 % after 0.3 s";
    tw.Advance(0.95);
    EXPECT_NEAR(s.music->volume(), 0.2f, 1e-4f) << "held for 1 s";
    tw.Advance(0.55);
    EXPECT_GT(s.music->volume(), 0.25f);
    EXPECT_LT(s.music->volume(), 0.95f);
    tw.Advance(0.5);
    EXPECT_EQ(s.music->volume(), 1.0f) << "back to full 2.3 s after the duck began";
}

TEST_F(AudioTest, MusicOffMeansNoDuckAndNoResume) {
    s.audio->PlayMusic();
    s.audio->PauseMusic();
    EXPECT_FALSE(s.audio->IsPlayingMusic());
    s.options->SetIsMusicOn(false);  // paused music is not playing: nothing to fade
    s.audio->ResumeMusic();
    EXPECT_FALSE(s.audio->IsPlayingMusic()) << "a video closing with the music off leaves it paused";
    s.audio->TinyMusicVolume();
    tw.Advance(0.5);
    // A duck would have reached 0.2 by now, so full volume shows that none began.
    EXPECT_EQ(s.music->volume(), 1.0f);

    // Written straight to the preferences, because SetIsMusicOn(true) would itself start the music
    // from the beginning and add a second Play event.
    engine::PlayerPrefs::SetInt("OPTION_MUSIC", 1);
    s.audio->ResumeMusic();
    EXPECT_TRUE(s.audio->IsPlayingMusic());
    EXPECT_EQ(Plays(tw, "music").size(), 1u) << "resumed where it was, not restarted";
}

// ---- haptics ----

class HapticTest : public ::testing::Test {
protected:
    HapticTest() { s = shell_test::BuildShell(0); }
    engine::testing::TestWorld tw;
    shell_test::ShellScene s;
};

TEST_F(HapticTest, EachTypeMakesItsRequest) {
    s.haptics->Initialize();
    // Moves the clock off zero, so the time check below cannot pass on a time that was never
    // filled in.
    tw.Advance(0.5);
    s.haptics->PlayHaptic(Lumiq::HapticType::UIPOPUP);
    s.haptics->PlayHaptic(Lumiq::HapticType::CLEAR);
    s.haptics->PlayHaptic(Lumiq::HapticType::MATCH);
    // A value outside the types used above adds no request, which is why three are expected after
    // four calls.
    s.haptics->PlayHaptic(static_cast<Lumiq::HapticType>(9));
    const auto& requests = platform::Haptics::Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, platform::HapticKind::Success);
    EXPECT_EQ(requests[1].kind, platform::HapticKind::Failure);
    EXPECT_EQ(requests[2].kind, platform::HapticKind::MediumImpact);
    EXPECT_NEAR(requests[0].time, tw.world().time(), 1e-9);
}

TEST_F(HapticTest, OptionOffMeansNoFeedback) {
    s.haptics->Initialize();
    s.options->SetIsHapticOn(false);
    EXPECT_FALSE(platform::Haptics::IsEnabled());
    s.haptics->PlayHaptic(Lumiq::HapticType::MATCH);
    EXPECT_TRUE(platform::Haptics::Requests().empty());
    s.options->SetIsHapticOn(true);
    s.haptics->PlayHaptic(Lumiq::HapticType::MATCH);
    EXPECT_EQ(platform::Haptics::Requests().size(), 1u);
    // The option is still on here, yet the next request is dropped too: StopHaptic turns later
    // feedback off as well.
    s.haptics->StopHaptic();
    s.haptics->PlayHaptic(Lumiq::HapticType::MATCH);
    EXPECT_EQ(platform::Haptics::Requests().size(), 1u);
}

}  // namespace
