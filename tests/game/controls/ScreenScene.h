// SPDX-License-Identifier: MIT
#pragma once

// A small stand-in for the splash scene's persistent shell, for the screen tests: a canvas, the
// managers the screens call (options, theme, audio with a few voices and named clips, haptics,
// game identity), the transition cover, and what a player would hear and feel.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioOutputSource.h"
#include "GameData/Scripts/Managers/GameManager.h"
#include "GameData/Scripts/Managers/HapticManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "GameData/Scripts/Managers/TransitionManager.h"
#include "GameData/Scripts/UI/Buttons/ButtonBase.h"
#include "GameData/Scripts/UI/MessageBox/MessageBoxType.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasSpace.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Haptics.h"
#include "support/TestWorld.h"

namespace screens_test {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A silent 16-bit mono WAV of `seconds`: the headless audio device reads a clip's length from the
// header, so a clip ends (and frees its voice) like a real one.
inline std::string WriteWav(const engine::testing::TempDir& dir, const std::string& name, double seconds = 0.2) {
    const std::uint32_t rate = 8000;
    const auto dataBytes = static_cast<std::uint32_t>(seconds * rate) * 2u;
    std::string bytes;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
    bytes += "RIFF";
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    bytes.append(dataBytes, '\0');
    return dir.Write(name + ".wav", bytes);
}

// An element of `parent` filling it.
inline GameObject* MakeFill(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent->transform());
    g->AddComponent<engine::RectTransform>()->Stretch();
    return g;
}

// An element centred on its parent at `offset` from the centre, of `size` canvas units.
inline GameObject* MakeBox(const std::string& name, GameObject* parent, Vector2 offset, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent->transform());
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->SetAnchoredPosition(offset);
    rt->SetSizeDelta(size);
    return g;
}

// A full-screen backdrop image with an Overlay, transparent and letting touches through until
// its owner initializes and shows it.
inline Lumiq::Overlay* MakeOverlay(const std::string& name, GameObject* parent) {
    GameObject* g = MakeFill(name, parent);
    auto* image = g->AddComponent<engine::Image>();
    image->SetColor(Color::Clear());
    image->SetRaycastTarget(false);
    return g->AddComponent<Lumiq::Overlay>();
}

// A dialog template: a 600 x 400 panel with its text and one or two 200 x 80 buttons below it.
inline engine::Template DialogTemplate(Lumiq::MessageBoxType type, bool withText = true, bool withButtons = true) {
    return [=](engine::Transform* parent) {
        GameObject* root = MakeBox("Dialog" + std::string(ToString(type)), parent->gameObject(), {0, 0}, {600, 400});
        root->AddComponent<engine::Image>();
        auto* dialog = root->AddComponent<Lumiq::MessageDialog>();
        dialog->Type = type;
        if (withText) dialog->comment = MakeBox("Comment", root, {0, 60}, {560, 200})->AddComponent<engine::Text>();
        if (withButtons) {
            auto makeButton = [&](const char* name, float x) {
                GameObject* g = MakeBox(name, root, {x, -120}, {200, 80});
                g->AddComponent<engine::Image>();
                return g->AddComponent<Lumiq::ButtonBase>();
            };
            if (type == Lumiq::MessageBoxType::Single) {
                dialog->button1 = makeButton("Button1", 0);
            } else {
                dialog->button1 = makeButton("Button1", -150);
                dialog->button2 = makeButton("Button2", 150);
            }
        }
        return root;
    };
}

// The dialog host as the splash scene holds it: a canvas of its own (it is persistent, so a root
// object) with the backdrop and, above it, the padding area the dialogs go under; both kinds of
// template.
struct MessageHost {
    Lumiq::MessageController* host = nullptr;
    Lumiq::Overlay* backdrop = nullptr;
    GameObject* padding = nullptr;
};

inline GameObject* MakeCanvas(const std::string& name, int sortingOrder);

inline MessageHost MakeMessageHost() {
    MessageHost out;
    GameObject* hostObject = MakeCanvas("Messages", 60);
    out.host = hostObject->AddComponent<Lumiq::MessageController>();
    out.backdrop = MakeOverlay("Backdrop", hostObject);
    out.padding = MakeFill("Padding", hostObject);
    out.host->paddingArea = out.padding->GetComponent<engine::RectTransform>();
    out.host->window = hostObject->GetComponent<engine::RectTransform>();
    out.host->dialogTemplates = {{Lumiq::MessageBoxType::Single, DialogTemplate(Lumiq::MessageBoxType::Single)},
                                 {Lumiq::MessageBoxType::Double, DialogTemplate(Lumiq::MessageBoxType::Double)}};
    out.host->Initialize();
    return out;
}

// The button of the dialog on screen (1 or 2).
inline GameObject* DialogButton(int which) {
    Lumiq::MessageDialog* d = Lumiq::MessageController::Instance()->CurrentMessage();
    return (which == 1 ? d->button1 : d->button2)->gameObject();
}

inline GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<engine::RectTransform>();
    g->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return g;
}

class ScreenScene : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* managers = GameObject::Create("Managers");
        options = managers->AddComponent<Lumiq::OptionManager>();
        theme = managers->AddComponent<Lumiq::ThemeManager>();
        audio = managers->AddComponent<Lumiq::AudioManager>();
        haptic = managers->AddComponent<Lumiq::HapticManager>();
        managers->AddComponent<Lumiq::GameManager>();
        for (int i = 0; i < 4; ++i) {
            GameObject* voice = GameObject::Create("Voice", managers->transform());
            voice->AddComponent<engine::AudioSource>();
            voice->AddComponent<Lumiq::AudioOutputSource>(Lumiq::AudioSourceType::Audio);
        }
        audio->buttonClip = engine::AudioClip::Load(WriteWav(sounds, "button"));
        audio->popupClip = engine::AudioClip::Load(WriteWav(sounds, "popup"));
        audio->Initialize();
        haptic->Initialize();

        canvas = MakeCanvas("Canvas", 0);
        // Persistent screens are canvases of their own: marking an object persistent makes it a
        // root object.
        GameObject* transitionObject = MakeCanvas("Transition", 100);
        transition = transitionObject->AddComponent<Lumiq::TransitionManager>();
        cover = MakeOverlay("Cover", transitionObject);
        transition->Initialize();
        tw.Step();
    }

    // Clip names started since the last ForgetSenses, in order.
    std::vector<std::string> Heard() {
        std::vector<std::string> names;
        const auto& events = tw.backend().headlessAudio().Recorded();
        for (std::size_t i = heardFrom_; i < events.size(); ++i)
            if (events[i].kind == engine::AudioEvent::Kind::Play) names.push_back(events[i].clip);
        return names;
    }
    // Haptic requests since the last ForgetSenses.
    std::vector<platform::HapticKind> Felt() const {
        std::vector<platform::HapticKind> kinds;
        const auto& requests = platform::Haptics::Requests();
        for (std::size_t i = feltFrom_; i < requests.size(); ++i) kinds.push_back(requests[i].kind);
        return kinds;
    }
    void ForgetSenses() {
        heardFrom_ = tw.backend().headlessAudio().Recorded().size();
        feltFrom_ = platform::Haptics::Requests().size();
    }

    static Vector2 Screen(Vector2 canvasPoint) { return engine::CanvasSpace::Current().CanvasToScreen(canvasPoint); }
    static Vector2 Centre(const GameObject* g) { return g->GetComponent<engine::RectTransform>()->CanvasPosition(); }

    void Press(Vector2 canvasPoint) {
        tw.input().FeedMouseMove(Screen(canvasPoint));
        tw.input().FeedMouseButton(true, Screen(canvasPoint));
        tw.Step();
    }
    void Release(Vector2 canvasPoint) {
        tw.input().FeedMouseMove(Screen(canvasPoint));
        tw.input().FeedMouseButton(false, Screen(canvasPoint));
        tw.Step();
    }
    // Press in one frame, release in the next, over the centre of `g`.
    void Tap(const GameObject* g) { tw.Click(Screen(Centre(g))); }

    engine::testing::TestWorld tw;
    engine::testing::TempDir sounds;
    Lumiq::OptionManager* options = nullptr;
    Lumiq::ThemeManager* theme = nullptr;
    Lumiq::AudioManager* audio = nullptr;
    Lumiq::HapticManager* haptic = nullptr;
    Lumiq::TransitionManager* transition = nullptr;
    Lumiq::Overlay* cover = nullptr;
    GameObject* canvas = nullptr;

private:
    std::size_t heardFrom_ = 0;
    std::size_t feltFrom_ = 0;
};

}  // namespace screens_test
