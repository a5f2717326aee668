// SPDX-License-Identifier: MIT
// The splash scene: the splash screen itself and every object that lives for the whole run
// (the managers, the transition cover, the options popup with its credits popup, the dialog host
// and the cross-promotion banner).

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "GameData/Scenes/BannerScene.h"
#include "GameData/Scenes/GameScenes.h"
#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scenes/Templates.h"
#include "GameData/Scripts/Controllers/CreditsController.h"
#include "GameData/Scripts/Controllers/OptionController.h"
#include "GameData/Scripts/Controllers/SplashController.h"
#include "GameData/Scripts/Managers/AdManager.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioOutputSource.h"
#include "GameData/Scripts/Managers/GameManager.h"
#include "GameData/Scripts/Managers/HapticManager.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/ManagerHelper.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "GameData/Scripts/Managers/SavingNoticeManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "GameData/Scripts/Managers/TransitionManager.h"
#include "GameData/Scripts/Themes/CameraColor.h"
#include "GameData/Scripts/Themes/ImageSprite.h"
#include "GameData/Scripts/UI/Buttons/ImageButton.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "GameData/Scripts/UI/Shortcuts/KeyboardShortcuts.h"
#include "GameData/Scripts/UI/ToggleButton/ToggleButton.h"
#include "GameData/Scripts/UI/ToggleButton/ToggleSwitch.h"
#include "Nobrin/AdMob/AdMobManager.h"
#include "Nobrin/AdMob/AdMobSettings.h"
#include "Nobrin/GameService/GameServiceManager.h"
#include "Nobrin/GameService/GameServiceSettings.h"
#include "Nobrin/OnlineGameService.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace Lumiq::Scenes {

using engine::GameObject;
using engine::Vector2;

namespace {

constexpr int kSoundVoices = 8;
// Above the options popup it opens from, below the transition cover and the dialogs.
constexpr int kCreditsCanvasOrder = 650;

// The music (AudioManager::kMusicFile) from the folder the effects come from (see Sound): beside
// the art of an installed game, else where the build wrote it.
std::shared_ptr<engine::AudioClip> Music() {
    const std::filesystem::path installed =
        std::filesystem::path(engine::World::Current().config().assetRoot) / "Sounds";
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::is_directory(installed, ec) ? installed : LUMIQ_SOUND_DIR;
    return engine::AudioClip::Load((folder / AudioManager::kMusicFile).string());
}

GameObject* BuildManagers() {
    GameObject* root = InactiveRoot("StartUp");
    root->AddComponent<ManagerHelper>();
    root->AddComponent<GameManager>();
    // The services: sign-in and the leaderboard, the online services core, and the rewarded
    // videos (the ad component first: the facade looks it up when it is enabled).
    root->AddComponent<Nobrin::GameService::GameServiceManager>()->settings =
        Nobrin::GameService::GameServiceSettings::Load();
    root->AddComponent<Nobrin::OnlineGameService>();
    root->AddComponent<Nobrin::AdMob::AdMobManager>()->settings = Nobrin::AdMob::AdMobSettings::Load();
    root->AddComponent<AdManager>();
    root->AddComponent<HapticManager>();
    root->AddComponent<ThemeManager>();
    root->AddComponent<OptionManager>();
    root->AddComponent<SaveProcessManager>();
    root->AddComponent<SavingNoticeManager>();
    root->AddComponent<KeyboardShortcuts>();
    auto* levels = root->AddComponent<LevelManager>();
    levels->TileTemplate = TileTemplate();

    auto* audio = root->AddComponent<AudioManager>();
    audio->musicClip = Music();
    audio->buttonClip = Sound("button");
    audio->popupClip = Sound("popup");
    audio->clearClip = Sound("clear");
    audio->refillClip = Sound("refill");
    audio->beginClip = Sound("begin");
    audio->shuffleClip = Sound("shuffle");
    audio->gameoverClip = Sound("gameover");
    audio->pickupClip = Sound("pickup");
    audio->dropClip = Sound("drop");
    audio->warnClip = Sound("warn");
    audio->itemClip = Sound("item");
    for (int i = 1; i <= 3; ++i) {
        audio->matchClip.push_back(Sound("match" + std::to_string(i)));
        audio->matchComboClip.push_back(Sound("combo" + std::to_string(i)));
    }
    GameObject* music = GameObject::Create("Music", root->transform());
    music->AddComponent<engine::AudioSource>();
    music->AddComponent<AudioOutputSource>()->SourceType = AudioSourceType::Music;
    for (int i = 0; i < kSoundVoices; ++i) {
        GameObject* voice = GameObject::Create("Voice" + std::to_string(i), root->transform());
        voice->AddComponent<engine::AudioSource>();
        voice->AddComponent<AudioOutputSource>()->SourceType = AudioSourceType::Audio;
    }
    return root;
}

GameObject* BuildTransition() {
    GameObject* root = InactiveRoot("Transition");
    GameObject* canvas = MakeCanvas("TransitionCanvas", kTransitionCanvasOrder, root->transform());
    auto* manager = root->AddComponent<TransitionManager>();
    manager->overlay = MakeOverlay(canvas->transform(), "Cover");
    return root;
}

// One labelled switch row of the options popup: the label on the left, the switch on the right.
ToggleButton* MakeToggleRow(engine::Transform* panel, const std::string& name, const std::string& labelKey, float y) {
    MakeLabel(panel, name + "Label", labelKey, "", 58.0f, {0.5f, 1.0f}, {-110.0f, y}, {540.0f, 110.0f},
              engine::FontStyle::Bold, engine::TextAlign::MiddleLeft);
    auto* track = MakeImage(panel, name, Art("toggle_track"), {0.5f, 1.0f}, {285.0f, y}, {200.0f, 100.0f});
    auto* toggle = track->gameObject()->AddComponent<ToggleButton>();
    auto* knob = MakeImage(track->transform(), "Knob", Art("toggle_knob"), {0.5f, 0.5f}, {0.0f, 0.0f}, {88.0f, 88.0f});
    knob->SetRaycastTarget(false);
    toggle->token = knob->gameObject()->AddComponent<ToggleSwitch>();
    return toggle;
}

// The options popup. The panel carries the close button in its upper right corner and, in the
// play scene only, the button that leaves the level in its upper left corner, so that the popup
// looks whole in either scene; below the title the four switches, then a row of round actions.
GameObject* BuildOptionsPopup() {
    GameObject* root = InactiveRoot("OptionsPopup");
    GameObject* canvas = MakeCanvas("OptionsCanvas", kOptionsCanvasOrder, root->transform());
    auto* popup = root->AddComponent<OptionController>();
    popup->window = canvas->GetComponent<engine::RectTransform>();
    MakeOverlay(canvas->transform(), "Backdrop");

    engine::Image* panel = MakePanel(canvas->transform(), "Panel", "panel_options", {0.5f, 0.5f}, {0.0f, 0.0f},
                                     {900.0f, 1010.0f});
    panel->SetRaycastTarget(true);  // the panel takes touches that miss its buttons
    popup->paddingArea = panel->gameObject()->GetComponent<engine::RectTransform>();
    engine::Transform* p = panel->transform();
    MakeLabel(p, "Title", "Title_Options", "", 84.0f, {0.5f, 1.0f}, {0.0f, -115.0f}, {520.0f, 120.0f});

    ImageButton* exitButton = MakeIconButton(p, "Exit", "home", {0.5f, 1.0f}, {-340.0f, -115.0f}, 130.0f);
    exitButton->onClick().Add(Bind(popup, &OptionController::DoExit));
    popup->playOnlyElms.push_back(exitButton->gameObject());
    ImageButton* close = MakeIconButton(p, "Close", "close", {0.5f, 1.0f}, {340.0f, -115.0f}, 130.0f);
    close->onClick().Add(Bind(popup, &OptionController::DoClose));
    KeyShortcut::Add(close, ShortcutAction::Back);

    popup->MusicBtn = MakeToggleRow(p, "Music", "Label_Music", -270.0f);
    popup->SoundBtn = MakeToggleRow(p, "Sound", "Label_Sound", -400.0f);
    popup->HapticBtn = MakeToggleRow(p, "Haptic", "Label_Vibration", -530.0f);
    popup->DarkBtn = MakeToggleRow(p, "Dark", "Label_DarkMode", -660.0f);
    popup->MusicBtn->onClick().Add(Bind(popup, &OptionController::DoToggleMusic));
    popup->SoundBtn->onClick().Add(Bind(popup, &OptionController::DoToggleSound));
    popup->HapticBtn->onClick().Add(Bind(popup, &OptionController::DoToggleHaptic));
    popup->DarkBtn->onClick().Add(Bind(popup, &OptionController::DoToggleDark));

    struct Action {
        const char* name;
        const char* glyph;
        void (OptionController::*handler)();
    };
    const Action actions[] = {{"Leaderboard", "leaderboard", &OptionController::DoLeaderboard},
                              {"Share", "share", &OptionController::DoShare},
                              {"Feedback", "feedback", &OptionController::DoFeedback},
                              {"More", "more", &OptionController::DoMore},
                              {"Credits", "credits", &OptionController::DoCredits}};
    float x = -330.0f;
    for (const Action& a : actions) {
        ImageButton* b = MakeIconButton(p, a.name, a.glyph, {0.5f, 1.0f}, {x, -845.0f}, 140.0f);
        b->onClick().Add(Bind(popup, a.handler));
        x += 165.0f;
    }
    return root;
}

// The credits popup: a tall panel with its title, the close button in the upper right corner and
// the credits text below, filled in when it opens.
GameObject* BuildCreditsPopup() {
    GameObject* root = InactiveRoot("CreditsPopup");
    GameObject* canvas = MakeCanvas("CreditsCanvas", kCreditsCanvasOrder, root->transform());
    auto* popup = root->AddComponent<CreditsController>();
    popup->window = canvas->GetComponent<engine::RectTransform>();
    MakeOverlay(canvas->transform(), "Backdrop");

    engine::Image* panel =
        MakePanel(canvas->transform(), "Panel", "panel_credits", {0.5f, 0.5f}, {0.0f, 0.0f}, {980.0f, 1700.0f});
    panel->SetRaycastTarget(true);  // the panel takes touches that miss its button
    popup->paddingArea = panel->gameObject()->GetComponent<engine::RectTransform>();
    engine::Transform* p = panel->transform();
    MakeLabel(p, "Title", "Title_Credits", "", 84.0f, {0.5f, 1.0f}, {0.0f, -115.0f}, {600.0f, 120.0f});
    ImageButton* close = MakeIconButton(p, "Close", "close", {0.5f, 1.0f}, {380.0f, -115.0f}, 130.0f);
    close->onClick().Add(Bind(popup, &CreditsController::DoClose));
    KeyShortcut::Add(close, ShortcutAction::Back);
    popup->body = MakeLabel(p, "Body", "", "", 26.0f, {0.5f, 1.0f}, {0.0f, -930.0f}, {860.0f, 1440.0f},
                            engine::FontStyle::Regular, engine::TextAlign::UpperLeft);
    return root;
}

GameObject* BuildDialogHost() {
    GameObject* root = InactiveRoot("Dialogs");
    GameObject* canvas = MakeCanvas("DialogCanvas", kDialogCanvasOrder, root->transform());
    auto* host = root->AddComponent<MessageController>();
    host->window = canvas->GetComponent<engine::RectTransform>();
    MakeOverlay(canvas->transform(), "Backdrop");
    host->paddingArea = MakeStretched(canvas->transform(), "Dialogs");
    host->dialogTemplates.emplace_back(MessageBoxType::Single, SingleDialogTemplate());
    host->dialogTemplates.emplace_back(MessageBoxType::Double, DoubleDialogTemplate());
    return root;
}

GameObject* BuildSplashScreen() {
    GameObject* root = InactiveRoot("Splash");
    GameObject* camera = GameObject::Create("Main Camera", root->transform());
    camera->AddComponent<engine::Camera>()->SetOrthographicSize(9.5f);
    camera->AddComponent<CameraColor>();

    GameObject* canvas = MakeCanvas("SplashCanvas", 0, root->transform());
    auto* logo = MakeImage(canvas->transform(), "Logo", Art("title_light"), {0.5f, 0.5f}, {0.0f, 140.0f}, {760.0f, 313.0f});
    logo->gameObject()->AddComponent<ImageSprite>(Art("title_light"), Art("title_dark"), false);
    MakeLabel(canvas->transform(), "Tagline", "Label_Tagline", "", 60.0f, {0.5f, 0.5f}, {0.0f, -80.0f},
              {900.0f, 100.0f}, engine::FontStyle::Regular);
    MakeLabel(canvas->transform(), "Maker", "", "Nobrin Games", 44.0f, {0.5f, 0.0f}, {0.0f, 160.0f},
              {700.0f, 80.0f}, engine::FontStyle::Regular);
    root->AddComponent<SplashController>();
    return root;
}

}  // namespace

void BuildSplashScene() {
    // Activated in dependency order: the splash controller, woken last, finds everything else.
    GameObject* managers = BuildManagers();
    GameObject* transition = BuildTransition();
    GameObject* options = BuildOptionsPopup();
    GameObject* credits = BuildCreditsPopup();
    GameObject* dialogs = BuildDialogHost();
    GameObject* banner = BuildBanner(nullptr);
    GameObject* splash = BuildSplashScreen();
    for (GameObject* root : {managers, transition, options, credits, dialogs, banner, splash}) root->SetActive(true);
}

}  // namespace Lumiq::Scenes
