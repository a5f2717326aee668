// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Controllers/OptionController.h"

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/Controllers/CreditsController.h"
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
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/UI/MessageBox/MessageBoxType.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "GameData/Scripts/UI/ToggleButton/ToggleButton.h"
#include "Nobrin/Common/Common.h"
#include "Nobrin/GameService/GameServiceManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/system/SystemServices.h"
#include "engine/tween/Tweens.h"
#include "platform/Localization.h"
#include "platform/share/ShareResult.h"
#include "platform/share/ShareSheet.h"

namespace Lumiq {

namespace {
// Runs a settings popup that outlives scene changes, so it tells from the controllers present
// which scene it is in. Opening and closing are chains of callbacks: the backdrop shows and the
// panel grows; on the way back the panel shrinks, the caller's callback runs, the backdrop goes
// and then isOpen_ is cleared. Initialize belongs before the first Open, because it readies the
// backdrop and toggles and starts the panel's shrink to scale zero. The toggles write through
// OptionManager, while the other buttons hand over to another controller, a service or a URL.
constexpr float kGrowDelay = 0.15f;
constexpr float kPanelTime = 0.3f;

bool InMainMenu() { return engine::FindObjectOfType<MainMenuController>() != nullptr; }
bool InPlayScene() { return engine::FindObjectOfType<PlayController>() != nullptr; }

// Every `marker` in `text` replaced by `value` (a value is not searched again).
void ReplaceAll(std::string& text, std::string_view marker, const std::string& value) {
    // The search resumes behind the inserted value, so a value that contains the marker cannot
    // loop forever: after "[0]" becomes "A[0]" at 5, it goes on from 9.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
}

// The pattern with {0} and {1} filled in, in one pass (a value is never searched for markers).
std::string Format(std::string_view pattern, const std::string& first, const std::string& second) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Near the end substr returns fewer than three characters and matches neither marker, so
        // reading pattern[i + 1] below stays in range.
        if (pattern.substr(i, 3) == "{0}" || pattern.substr(i, 3) == "{1}") {
            text += pattern[i + 1] == '0' ? first : second;
            // Together with the loop's own ++i this skips the three marker characters: "{0}({1})"
            // with "Pad" and "9" gives "Pad(9)".
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

// The highest level cleared, for the share text (the level manager keeps it in the preferences).
int HighestLevel() {
    if (const LevelManager* levels = LevelManager::Instance()) return levels->SavedLevel();
    // Without a level manager the same stored key is read directly, and 0 stands for nothing
    // cleared yet.
    return engine::PlayerPrefs::GetInt(LevelManager::kSavedLevelKey, 0);
}

// Only the phones have a mail program to hand the feedback to; elsewhere the contact page opens.
bool OnPhone(engine::ISystemServices& system) {
    std::string platform = system.PlatformName();
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : platform) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return platform == "android" || platform == "ios" || platform == "iphone";
}

// Flips one stored option and shows the new value on its toggle (animated).
template <class Get, class Set>
void ToggleOption(ToggleButton* button, Get get, Set set) {
    // Get and Set are pointers to OptionManager members, which lets one body serve all four
    // toggles. Without a manager neither the option nor its button changes.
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
    // Runs after the overlay is set up, because Close also hides the backdrop through it.
    Close(true, nullptr);
    if (engine::RectTransform* w = window.Get()) w->SetAnchoredPosition({0.0f, 0.0f});
    if (CreditsController* credits = CreditsController::Instance()) credits->Initialize();
}

void OptionController::Open() {
    isOpen_ = true;
    // Holds a Ref instead of this, since the popup may be destroyed before the overlay runs the
    // callback.
    auto opened = [self = engine::Ref<OptionController>(this)] {
        OptionController* popup = self.Get();
        if (popup == nullptr) return;
        if (engine::RectTransform* panel = popup->paddingArea.Get()) {
            // Stops a shrink left over from a close, which would otherwise fight the growth over
            // the panel's scale.
            engine::tween::Kill(panel);
            // OutBack overshoots full size a little before settling; with the delay the panel is
            // at rest 0.45 seconds after this point.
            engine::tween::Scale(panel->transform(), 1.0f, kPanelTime).SetDelay(kGrowDelay).SetEase(engine::Ease::OutBack);
            if (InMainMenu()) {
                if (BannerController* banner = BannerController::Instance()) banner->Hide(false);
            }
        }
        // Worked out at every opening because the same popup serves both scenes: the 1 must undo a
        // 0 left by an earlier opening in the menu.
        const float playScale = InPlayScene() ? 1.0f : 0.0f;
        for (const auto& elm : popup->playOnlyElms)
            if (engine::GameObject* g = elm.Get()) g->transform()->SetLocalScale({playScale, playScale, playScale});
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioSourceClip::Notification);
        if (HapticManager* haptic = HapticManager::Instance()) haptic->PlayHaptic(HapticType::UIPOPUP);
    };
    Overlay::ShowThen(overlay.Get(), false, std::move(opened));
}

// Needs paddingArea: without it nothing closes, doneCallback does not run and isOpen_ keeps its
// value. With init the shrink and the backdrop skip their animation.
void OptionController::Close(bool init, std::function<void()> doneCallback) {
    engine::RectTransform* panel = paddingArea.Get();
    if (panel == nullptr) return;
    engine::tween::Kill(panel);
    engine::tween::Scale(panel->transform(), 0.0f, init ? 0.0f : kPanelTime)
        .SetEase(engine::Ease::InBack)
        .OnComplete([self = engine::Ref<OptionController>(this), init, done = std::move(doneCallback)] {
            // Comes before the check on the popup, so the caller's follow-up runs even if the
            // popup has gone.
            if (done) done();
            OptionController* popup = self.Get();
            if (popup == nullptr) return;
            auto closed = [self] {
                // Cleared last, since PlayController::AcceptsTouches refuses taps on the board for
                // as long as this is set.
                if (OptionController* p = self.Get()) p->isOpen_ = false;
            };
            Overlay::HideThen(popup->overlay.Get(), init, closed);
            // Brings back the banner that Open hid, but only on a plain close; a callback means
            // the caller has its own next step, such as leaving the level.
            if (!done && InMainMenu()) {
                if (BannerController* banner = BannerController::Instance()) banner->Show();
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
    if (auto* services = Nobrin::GameService::GameServiceManager::Instance()) services->ShowLeaderboardUI();
}

// PlayController::DoShare ends up here too, so both buttons send the highest level cleared, not
// the one on screen.
void OptionController::DoShare() {
    std::string text = platform::Localization::Get("Comment_Share");
    ReplaceAll(text, "[0]", GameManager::GameTitle());
    ReplaceAll(text, "[1]", std::to_string(HighestLevel()));
    text += "\n";
    text += GameManager::GameURL();
    platform::share::ShareSheet()
        .SetText(std::move(text))
        .SetCallback([](platform::share::ShareResult result, const std::string& target) {
            engine::Log("Nobr:: " + platform::share::ToString(result) + " - " + target);
        })
        .Share();
}

// Also called by PlayController when a level fails to load, just before it leaves for the menu.
void OptionController::DoFeedback() {
    engine::ISystemServices& system = engine::World::Current().backend().system();
    if (!OnPhone(system)) {
        Nobrin::Common::OpenUrl(GameManager::ContactURL());
        return;
    }
    // Four empty lines above the device line leave room to write.
    const std::string subject = Nobrin::Common::EscapeURL(
        Format("[{0}({1})] Feedback", GameManager::GameTitle(), Nobrin::Common::ApplicationVersion()));
    // Escaped before the link is put together, as a raw "&" in a device name would start a new
    // mailto field.
    const std::string body = Nobrin::Common::EscapeURL(
        Format("\n\n\n\n{0}({1})", system.DeviceModel(), system.OperatingSystem()));
    Nobrin::Common::OpenUrl("mailto:" + GameManager::FeedbackMail() + "?subject=" + subject + "&body=" + body);
}

void OptionController::DoMore() { Nobrin::Common::OpenUrl(GameManager::StoreURL()); }

void OptionController::DoCredits() {
    if (CreditsController* credits = CreditsController::Instance()) credits->Open();
}

// Leaves in three steps: the player accepts, the popup shrinks, then PlayController::DoExit covers
// the screen and loads the menu. Refusing has no action attached, so the popup stays open.
void OptionController::DoExit() {
    MessageController* host = MessageController::Instance();
    if (host == nullptr) return;
    host->ShowMessage(
        MessageBoxType::Double, platform::Localization::Get("Comment_ExitGame"),
        [self = engine::Ref<OptionController>(this)] {
            if (OptionController* popup = self.Get())
                popup->Close(false, [] {
                    // Looked up only once the shrink is over; with no play scene loaded, nothing
                    // further happens.
                    if (PlayController* play = PlayController::Instance()) play->DoExit();
                });
        },
        nullptr);
}

void OptionController::DoClose() { Close(false, nullptr); }

}  // namespace Lumiq
