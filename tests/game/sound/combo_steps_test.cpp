// SPDX-License-Identifier: MIT
// A chain of combos climbs: each combo after a match plays the next, higher variant.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/ShellScene.h"

namespace {

using Lumiq::AudioSourceClip;

TEST(ComboSteps, EachComboOfAChainPlaysTheNextVariantAndAMatchStartsAgain) {
    engine::testing::TestWorld tw;
    shell_test::SoundFiles sounds;
    shell_test::ShellScene s = shell_test::BuildShell();
    s.audio->matchClip = {sounds.Clip("match1", 0.1)};
    s.audio->matchComboClip = {sounds.Clip("combo1", 0.1), sounds.Clip("combo2", 0.1), sounds.Clip("combo3", 0.1)};
    s.audio->Initialize();

    const auto played = [&] {
        std::vector<std::string> names;
        for (const engine::AudioEvent& e : tw.backend().headlessAudio().Recorded())
            if (e.kind == engine::AudioEvent::Kind::Play) names.push_back(e.clip);
        return names;
    };
    const auto play = [&](AudioSourceClip type) {
        s.audio->PlayAudio(type);
        tw.Advance(0.2);  // each sound over before the next
    };
    for (AudioSourceClip type : {AudioSourceClip::Match, AudioSourceClip::Combo, AudioSourceClip::Combo,
                                 AudioSourceClip::Combo, AudioSourceClip::Combo, AudioSourceClip::Match,
                                 AudioSourceClip::Combo})
        play(type);
    EXPECT_EQ(played(), (std::vector<std::string>{"match1", "combo1", "combo2", "combo3", "combo3", "match1",
                                                  "combo1"}));

    // A combo not heard (sound off) still counts in its chain.
    s.options->SetIsSoundOn(false);
    play(AudioSourceClip::Combo);
    s.options->SetIsSoundOn(true);
    play(AudioSourceClip::Combo);
    EXPECT_EQ(played().back(), "combo3");
}

}  // namespace
