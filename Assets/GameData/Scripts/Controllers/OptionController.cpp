#include "GameData/Scripts/Controllers/OptionController.h"

#include <utility>

#include "GameData/Scripts/Controllers/MainMenuController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/Board.h"  // PlayController.h reads its board and tray inline
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioSourceClip.h"
#include "GameData/Scripts/Managers/GameManager.h"
#include "GameData/Scripts/Managers/HapticManager.h"
#include "GameData/Scripts/Managers/HapticType.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageBoxType.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "GameData/Scripts/UI/ToggleButton/ToggleButton.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/system/OpenURL.h"
#include "engine/tween/Tweens.h"
#include "platform/Localization.h"

namespace Lumiq {

namespace {
constexpr float kGrowDelay = 0.15f;
constexpr float kPanelTime = 0.3f;

bool InMainMenu() { return engine::FindObjectOfType<MainMenuController>() != nullptr; }
bool InPlayScene() { return engine::FindObjectOfType<PlayController>() != nullptr; }

// Flips one stored option and shows the new value on its toggle (animated).
template <class Get, class Set>
void ToggleOption(ToggleButton* button, Get get, Set set) {
    OptionManager* options = OptionManager::Instance();
    if (options == nullptr) return;
    const bool v = !(options->*get)();
    (options->*set)(v);
    if (button != nullptr) button->UpdateState(v, false);
}
}  // namespace

OptionController* OptionController::Instance() { return FindInstance(instance, true); }

void OptionController::Initialize() {
    if (Overlay* o = gameObject()->GetComponentInChildren<Overlay>()) {
        overlay = o;
        o->Init();
    }
    if (OptionManager* options = OptionManager::Instance()) {
        if (ToggleButton* b = MusicBtn.Get()) b->Init(options->IsMusicOn());
        if (ToggleButton* b = SoundBtn.Get()) b->Init(options->IsSoundOn());
        if (ToggleButton* b = HapticBtn.Get()) b->Init(options->IsHapticOn());
        if (ToggleButton* b = DarkBtn.Get()) b->Init(options->IsDarkModeOn());
    } else {
        engine::Log("OptionController: no OptionManager; the toggles keep their designed state");
    }
    Close(true, nullptr);
    if (engine::RectTransform* w = window.Get()) w->SetAnchoredPosition({0.0f, 0.0f});
}

void OptionController::Open() {
    isOpen_ = true;
    auto opened = [self = engine::Ref<OptionController>(this)] {
        OptionController* popup = self.Get();
        if (popup == nullptr) return;
        if (engine::RectTransform* panel = popup->paddingArea.Get()) {
            engine::tween::Kill(panel);
            engine::tween::Scale(panel->transform(), 1.0f, kPanelTime).SetDelay(kGrowDelay).SetEase(engine::Ease::OutBack);
            if (InMainMenu()) {
                // The cross-promotion banner slides out here (BannerController::Hide), once the
                // banner is part of the game.
            }
        }
        const float playScale = InPlayScene() ? 1.0f : 0.0f;
        for (const auto& elm : popup->playOnlyElms)
            if (engine::GameObject* g = elm.Get()) g->transform()->SetLocalScale({playScale, playScale, playScale});
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioSourceClip::Notification);
        if (HapticManager* haptic = HapticManager::Instance()) haptic->PlayHaptic(HapticType::UIPOPUP);
    };
    if (Overlay* o = overlay.Get()) {
        o->Show(false, std::move(opened));
    } else {
        opened();  // no backdrop to wait for
    }
}

void OptionController::Close(bool init, std::function<void()> doneCallback) {
    engine::RectTransform* panel = paddingArea.Get();
    if (panel == nullptr) return;
    engine::tween::Kill(panel);
    engine::tween::Scale(panel->transform(), 0.0f, init ? 0.0f : kPanelTime)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self = engine::Ref<OptionController>(this), init, done = std::move(doneCallback)] {
            if (done) done();
            OptionController* popup = self.Get();
            if (popup == nullptr) return;
            auto closed = [self] {
                if (OptionController* p = self.Get()) p->isOpen_ = false;
            };
            if (Overlay* o = popup->overlay.Get()) {
                o->Hide(init, closed);
            } else {
                closed();
            }
            if (!done && InMainMenu()) {
                // The cross-promotion banner slides back in here (BannerController::Show), once
                // the banner is part of the game.
            }
        });
}

void OptionController::DoToggleMusic() {
    ToggleOption(MusicBtn.Get(), &OptionManager::IsMusicOn, &OptionManager::SetIsMusicOn);
}

void OptionController::DoToggleSound() {
    ToggleOption(SoundBtn.Get(), &OptionManager::IsSoundOn, &OptionManager::SetIsSoundOn);
}

void OptionController::DoToggleHaptic() {
    ToggleOption(HapticBtn.Get(), &OptionManager::IsHapticOn, &OptionManager::SetIsHapticOn);
}

void OptionController::DoToggleDark() {
    ToggleOption(DarkBtn.Get(), &OptionManager::IsDarkModeOn, &OptionManager::SetIsDarkModeOn);
}

void OptionController::DoLeaderboard() {
    // Shows the game service's leaderboard screen (GameServiceManager::ShowLeaderboardUI), once
    // the game services are part of the game.
}

void OptionController::DoShare() {
    // Opens the share sheet with the game's share text, once links and sharing are part of the
    // game.
}

void OptionController::DoFeedback() {
    // Opens the feedback mail (or the contact page off the phones), once links and sharing are
    // part of the game.
}

void OptionController::DoMore() { engine::OpenURL(GameManager::StoreURL()); }

void OptionController::DoExit() {
    MessageController* host = MessageController::Instance();
    if (host == nullptr) return;
    host->ShowMessage(
        MessageBoxType::Double, platform::Localization::Get("Comment_ExitGame"),
        [self = engine::Ref<OptionController>(this)] {
            if (OptionController* popup = self.Get())
                popup->Close(false, [] {
                    if (PlayController* play = PlayController::Instance()) play->DoExit();
                });
        },
        nullptr);
}

void OptionController::DoClose() { Close(false, nullptr); }

}  // namespace Lumiq
