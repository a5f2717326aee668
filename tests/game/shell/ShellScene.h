// SPDX-License-Identifier: MIT
#pragma once

// The persistent start-up objects of the splash scene, built the way the scene builder builds
// them: one object with every shell manager, 8 sound-effect voices and a music voice under it,
// and the transition canvas with its full-screen cover. Sounds are small silent WAV files of a
// chosen length, so the headless audio device knows when each one ends.

#include <memory>
#include <string>
#include <vector>

#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioOutputSource.h"
#include "GameData/Scripts/Managers/GameManager.h"
#include "GameData/Scripts/Managers/HapticManager.h"
#include "GameData/Scripts/Managers/ManagerHelper.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "GameData/Scripts/Managers/TransitionManager.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"
#include "tests/engine/audio/WavFiles.h"

namespace shell_test {

// Silent clips of a given length, written to a folder of their own.
class SoundFiles {
public:
    std::shared_ptr<engine::AudioClip> Clip(const std::string& name, double seconds) {
        return engine::AudioClip::Load(files_.Write(name + ".wav", engine::testing::Wav(seconds)));
    }

private:
    engine::testing::TempDir files_;
};

struct ShellScene {
    engine::GameObject* managers = nullptr;
    Lumiq::ManagerHelper* helper = nullptr;
    Lumiq::OptionManager* options = nullptr;
    Lumiq::ThemeManager* theme = nullptr;
    Lumiq::AudioManager* audio = nullptr;
    Lumiq::HapticManager* haptics = nullptr;
    Lumiq::GameManager* game = nullptr;
    std::vector<engine::AudioSource*> voices;
    engine::AudioSource* music = nullptr;

    Lumiq::TransitionManager* transition = nullptr;
    Lumiq::Overlay* overlay = nullptr;
    engine::Image* cover = nullptr;
};

inline constexpr int kVoices = 8;

// The managers' object (voices included, clips left to the test) and the transition canvas.
// Nothing is initialized: that is the splash's job, or the test's.
inline ShellScene BuildShell(int voiceCount = kVoices) {
    ShellScene s;
    s.managers = engine::GameObject::Create("Managers");
    s.helper = s.managers->AddComponent<Lumiq::ManagerHelper>();
    s.options = s.managers->AddComponent<Lumiq::OptionManager>();
    s.theme = s.managers->AddComponent<Lumiq::ThemeManager>();
    s.haptics = s.managers->AddComponent<Lumiq::HapticManager>();
    s.game = s.managers->AddComponent<Lumiq::GameManager>();
    s.audio = s.managers->AddComponent<Lumiq::AudioManager>();
    for (int i = 0; i < voiceCount; ++i) {
        auto* voice = engine::GameObject::Create("Voice " + std::to_string(i), s.managers->transform());
        s.voices.push_back(voice->AddComponent<engine::AudioSource>());
        voice->AddComponent<Lumiq::AudioOutputSource>(Lumiq::AudioSourceType::Audio);
    }
    auto* music = engine::GameObject::Create("Music", s.managers->transform());
    s.music = music->AddComponent<engine::AudioSource>();
    music->AddComponent<Lumiq::AudioOutputSource>(Lumiq::AudioSourceType::Music);

    auto* canvas = engine::GameObject::Create("Transition");
    canvas->AddComponent<engine::Canvas>()->SetSortingOrder(100);
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    s.transition = canvas->AddComponent<Lumiq::TransitionManager>();
    auto* cover = engine::GameObject::Create("Cover", canvas->transform());
    auto* rect = cover->AddComponent<engine::RectTransform>();
    rect->Stretch();
    rect->SetAnchoredPosition({40.0f, 25.0f});  // Init puts it back at (0, 0)
    s.cover = cover->AddComponent<engine::Image>();
    s.overlay = cover->AddComponent<Lumiq::Overlay>();
    return s;
}

// Play events of a clip, by the clip's name.
inline std::vector<engine::AudioEvent> Plays(engine::testing::TestWorld& tw, const std::string& clip) {
    std::vector<engine::AudioEvent> out;
    for (const engine::AudioEvent& e : tw.backend().headlessAudio().Recorded())
        if (e.kind == engine::AudioEvent::Kind::Play && e.clip == clip) out.push_back(e);
    return out;
}

}  // namespace shell_test
