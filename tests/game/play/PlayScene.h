// SPDX-License-Identifier: MIT
#pragma once

// A small play scene in the headless world, for the play and snapshot tests: the managers the
// play controller calls, the transition cover, a dialog host with a one- and a two-button dialog,
// a camera, and the play screen itself (a play area, a tray of 7 slots plus 1 extra slot, the two
// item counters, the celebration, the tutorial and both popups), with three tiny levels in a
// resource overlay. Every level is one layer of 15 free tiles; tests choose the tiles' patterns
// themselves (SetPatterns) so that what matches is known.
//
//   class MyTest : public play_test::PlayScene {};
//   TEST_F(MyTest, ...) { StartAt(2); Tap(TileAt(0)); tw.Advance(0.5); ... }

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameData/Scripts/Controllers/GameOverController.h"
#include "GameData/Scripts/Controllers/LevelClearController.h"
#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/Controllers/TutorialController.h"
#include "GameData/Scripts/InGame/Board.h"
#include "GameData/Scripts/InGame/CameraSize.h"
#include "GameData/Scripts/InGame/ClearElement.h"
#include "GameData/Scripts/InGame/ClearEvent.h"
#include "GameData/Scripts/InGame/ItemCount.h"
#include "GameData/Scripts/InGame/SelectQueue.h"
#include "GameData/Scripts/InGame/SelectQueueGroup.h"
#include "GameData/Scripts/InGame/SelectQueueLock.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/InGame/TileBlind.h"
#include "GameData/Scripts/InGame/TileIcon.h"
#include "GameData/Scripts/InGame/TilePiece.h"
#include "GameData/Scripts/InGame/TilePieceGroup.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/AudioOutputSource.h"
#include "GameData/Scripts/Managers/HapticManager.h"
#include "GameData/Scripts/Managers/LevelManager.h"
#include "GameData/Scripts/Managers/OptionManager.h"
#include "GameData/Scripts/Managers/SaveProcessManager.h"
#include "GameData/Scripts/Managers/ThemeManager.h"
#include "GameData/Scripts/Managers/TransitionManager.h"
#include "GameData/Scripts/Themes/SpriteImage.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "GameData/Scripts/UI/Overlay.h"
#include "Nobrin/Layout/HorizontalGroup.h"
#include "Nobrin/Layout/LayoutElm.h"
#include "engine/audio/AudioSource.h"
#include "engine/backends/headless/HeadlessAudio.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Haptics.h"
#include "platform/Localization.h"
#include "support/TestWorld.h"

namespace play_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// BuildPlayScreen counts its slots from 0 up to and including this number, so the tray has eight
// slots and index 7 is the extra one.
inline constexpr int kOrdinarySlots = 7;
// Divisible by three, so the tiles can be dealt as five complete triples and a level can be played
// until the board is empty.
inline constexpr int kTileCount = 15;
// Options writes the level files and BuildShell fills the manager's level list, both looping from
// 1 to this number, so the two stay in step.
inline constexpr int kLevelCount = 3;

// A silent 16-bit mono WAV: the headless audio device reads a clip's length from the header, so
// a short clip frees its voice soon after it started.
inline std::string WriteWav(const engine::testing::TempDir& dir, const std::string& name, double seconds = 0.02) {
    // At the default 0.02 s this gives 160 samples and 320 bytes. The cast drops a fractional
    // sample before the doubling, so the byte count stays even and no 16-bit sample is cut in
    // half.
    const std::uint32_t rate = 8000;
    const auto dataBytes = static_cast<std::uint32_t>(seconds * rate) * 2u;
    std::string bytes;
    // WAV numbers are little-endian. Shifting out the low byte first gives the same file whatever
    // the byte order of the host.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
    auto u16 = [&](std::uint16_t v) { for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff)); };
    bytes += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 for the format chunk
    // and 8 for the data header make 36. With 320 data bytes the field holds 356 and the file is
    // 364 bytes long.
    u32(36 + dataBytes);
    bytes += "WAVEfmt ";
    // A 16-byte format chunk follows: PCM, one channel, 8000 samples a second, 16000 bytes a
    // second, 2 bytes per frame, 16 bits per sample. The values depend on each other, so a change
    // of rate or width has to reach all of them.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    bytes += "data";
    u32(dataBytes);
    // Zero is silence for signed 16-bit samples.
    bytes.append(dataBytes, '\0');
    return dir.Write(name + ".wav", bytes);
}

// One layer of 15 tiles, 5 columns by 3 rows, far enough apart that none covers another.
inline std::string LevelFile() {
    std::string tiles;
    for (int i = 0; i < kTileCount; ++i) {
        // The tiles run row by row from the top left. Tile 7 gets column 2 and row 1, which puts
        // it at x 0, y 0, the middle of the board.
        const int col = i % 5;
        const int row = i / 5;
        // The comma goes before each tile but the first, since JSON allows none after the last.
        if (!tiles.empty()) tiles += ",";
        // A step of 1.2 between tiles that MakeTile makes 1.0 wide leaves a gap of 0.2. The
        // centres run from -2.4 to 2.4 across and from 1.2 down to -1.2, so a tap on a centre
        // meets one tile.
        tiles += R"({"p":{"x":)" + std::to_string(col * 1.2 - 2.4) + R"(,"y":)" + std::to_string(1.2 - row * 1.2) +
                 R"(,"z":0},"i":0,"a":true})";
    }
    return R"({"c":{"x":0,"y":0,"z":0},"b":{"x":6,"y":4,"z":1},"l":[{"i":0,"p":{"x":0,"y":0,"z":0},"t":[)" + tiles +
           "]}]}";
}

// The shape of the game's tile: face, trigger collider, icon child and veil child.
inline GameObject* MakeTile(engine::Transform* parent) {
    GameObject* g = GameObject::Create("Tile", parent);
    auto* face = g->AddComponent<engine::SpriteRenderer>();
    face->SetSize({1.0f, 1.0f});
    auto* collider = g->AddComponent<engine::BoxCollider2D>();
    // The collider has the same size as the face, so what can be tapped is what can be seen.
    collider->SetSize({1.0f, 1.0f});
    collider->SetIsTrigger(true);
    GameObject* iconObject = GameObject::Create("Icon", g->transform());
    iconObject->AddComponent<engine::SpriteRenderer>()->SetSize({0.8f, 0.8f});
    auto* icon = iconObject->AddComponent<Lumiq::TileIcon>();
    GameObject* blindObject = GameObject::Create("Blind", g->transform());
    blindObject->AddComponent<engine::SpriteRenderer>()->SetSize({1.0f, 1.0f});
    blindObject->AddComponent<Lumiq::SpriteImage>();
    auto* blind = blindObject->AddComponent<Lumiq::TileBlind>();
    // Tile is added after its collider, icon and veil exist; the two child references are then set
    // by hand.
    auto* tile = g->AddComponent<Lumiq::Tile>();
    tile->icon = icon;
    tile->blind = blind;
    return g;
}

// The break effect: a group of two falling pieces.
inline GameObject* MakeBreakEffect(engine::Transform* parent) {
    GameObject* g = GameObject::Create("BreakEffect", parent);
    for (int i = 0; i < 2; ++i) {
        GameObject* piece = GameObject::Create("Piece", g->transform());
        piece->AddComponent<engine::SpriteRenderer>()->SetSize({0.5f, 0.5f});
        piece->AddComponent<engine::Rigidbody2D>();
        piece->AddComponent<Lumiq::TilePiece>();
    }
    // The group is added once both pieces are its children.
    g->AddComponent<Lumiq::TilePieceGroup>();
    return g;
}

// The parent must not be null. The RectTransform is put on here, so callers can add a text, button
// or controller straight to the returned object.
inline GameObject* MakeBox(const std::string& name, GameObject* parent, Vector2 size = {400.0f, 200.0f}) {
    GameObject* g = GameObject::Create(name, parent->transform());
    g->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
    return g;
}

// The image starts fully clear and takes no raycasts, so an idle overlay neither hides nor blocks
// what lies behind it. Tests read an alpha above zero on a popup's overlay as the sign that the
// popup has begun to open.
inline Lumiq::Overlay* MakeOverlay(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent->transform());
    g->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = g->AddComponent<engine::Image>();
    image->SetColor(engine::Color::Clear());
    image->SetRaycastTarget(false);
    return g->AddComponent<Lumiq::Overlay>();
}

// Canvases stand at the root of the world and are layered by sorting order: the play screen uses
// 10, dialogs 50 and the transition cover 100, so the cover lies over the dialogs and the dialogs
// over the popups.
inline GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<engine::RectTransform>();
    g->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    return g;
}

// A dialog template: a box with the message text; answered in tests through PerformClick1/2.
inline engine::Template DialogTemplate(Lumiq::MessageBoxType type) {
    // The type is captured by value because the returned function is stored and runs long after
    // this call has ended.
    return [type](engine::Transform* parent) {
        GameObject* g = GameObject::Create("Dialog", parent);
        g->AddComponent<engine::RectTransform>()->SetSizeDelta({800.0f, 500.0f});
        GameObject* textObject = GameObject::Create("Comment", g->transform());
        textObject->AddComponent<engine::RectTransform>()->Stretch();
        auto* text = textObject->AddComponent<engine::Text>();
        auto* dialog = g->AddComponent<Lumiq::MessageDialog>();
        // The same type is the key under which BuildShell registers this template, so the dialog
        // and its key agree.
        dialog->Type = type;
        // DialogText reads the message through this reference.
        dialog->comment = text;
        return g;
    };
}

// A popup of the play scene: window, panel and backdrop.
template <class Popup>
Popup* MakePopup(const std::string& name, GameObject* canvas) {
    // Any Popup type works here as long as it is a component with window, paddingArea and overlay
    // members. The window covers the full 1080 by 1920 area, while the panel is a smaller box
    // inside it.
    GameObject* g = MakeBox(name, canvas, {1080.0f, 1920.0f});
    Lumiq::Overlay* overlay = MakeOverlay(name + "Overlay", g);
    GameObject* panel = MakeBox(name + "Panel", g, {900.0f, 1200.0f});
    auto* popup = g->AddComponent<Popup>();
    popup->window = g->GetComponent<engine::RectTransform>();
    popup->paddingArea = panel->GetComponent<engine::RectTransform>();
    popup->overlay = overlay;
    return popup;
}

// Construction writes the level files and then creates the world; SetUp builds the managers and
// the play screen but leaves the play controller asleep. A test may set item counts first, then
// calls StartAt, then SetPatterns, and only then taps tiles, since matches depend on the patterns.
// Sounds and haptics are read back from running logs, counted from marks that ForgetSenses moves
// forward. What a test sees on disk goes through SnapshotExists and Snapshot, which flush pending
// writes first.
class PlayScene : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the resources directory already
    // exists when Options fills it, and the files are in place before the world starts.
    PlayScene() : tw(Options(resources)) {}

    // Static because it runs while the fixture is still being constructed: it may use nothing but
    // the directory it is given.
    static engine::testing::TestWorldOptions Options(const engine::testing::TempDir& overlay) {
        std::string list;
        for (int level = 1; level <= kLevelCount; ++level) {
            if (!list.empty()) list += ",";
            // Level 2 becomes {"mode":0,"level":2,"filepath":"play_2"}. The path is given without
            // folder or extension, while the file itself is written to Levels/play_2.json.
            list += R"({"mode":0,"level":)" + std::to_string(level) + R"(,"filepath":"play_)" + std::to_string(level) + "\"}";
            // All levels get the same layout, so a test can move from one to another and keep
            // using the same tile numbers.
            overlay.Write("Levels/play_" + std::to_string(level) + ".json", LevelFile());
        }
        overlay.Write("levelinfo.json", R"({"items":[)" + list + "]}");
        engine::testing::TestWorldOptions options;
        options.resourceOverlay = overlay.str();
        return options;
    }

    void SetUp() override {
        // The haptic requests are kept outside the test world, so those of an earlier test would
        // still be there. Emptying the list also fits feltFrom_, which starts at 0.
        platform::Haptics::ClearRequests();
        BuildShell();
        BuildPlayScreen();
    }

    // The persistent shell: managers, voices and clips, the transition cover, the dialog host.
    void BuildShell() {
        GameObject* managers = GameObject::Create("Managers");
        options = managers->AddComponent<Lumiq::OptionManager>();
        managers->AddComponent<Lumiq::ThemeManager>();
        audio = managers->AddComponent<Lumiq::AudioManager>();
        haptic = managers->AddComponent<Lumiq::HapticManager>();
        saves = managers->AddComponent<Lumiq::SaveProcessManager>();
        levels = managers->AddComponent<Lumiq::LevelManager>();
        // Sixteen voices let the sounds of quick taps overlap. They are made before the audio
        // manager is initialised.
        for (int i = 0; i < 16; ++i) {
            GameObject* voice = GameObject::Create("Voice", managers->transform());
            voice->AddComponent<engine::AudioSource>();
            voice->AddComponent<Lumiq::AudioOutputSource>(Lumiq::AudioSourceType::Audio);
        }
        // The file name becomes the clip name that Heard reports, so the strings below are the
        // ones tests compare against.
        auto clip = [this](const std::string& name) { return engine::AudioClip::Load(WriteWav(sounds, name)); };
        // The match and combo sounds are lists. With a single entry in each, the name that is
        // heard is known in advance.
        audio->matchClip = {clip("match")};
        audio->matchComboClip = {clip("combo")};
        audio->warnClip = clip("warn");
        audio->itemClip = clip("item");
        audio->clearClip = clip("clear");
        audio->refillClip = clip("refill");
        audio->gameoverClip = clip("gameover");
        audio->pickupClip = clip("pickup");
        audio->dropClip = clip("drop");
        // Called once the voices and clips are in place.
        audio->Initialize();
        haptic->Initialize();

        levels->TileTemplate = [](engine::Transform* parent) { return MakeTile(parent); };
        // The names must equal the ones Options wrote, or a level's file would not be found.
        for (int level = 1; level <= kLevelCount; ++level)
            levels->LevelList.push_back(Lumiq::LevelData{0, level, "play_" + std::to_string(level)});

        GameObject* coverCanvas = MakeCanvas("CoverCanvas", 100);
        GameObject* transitionObject = MakeBox("Transition", coverCanvas, {1080.0f, 1920.0f});
        transition = transitionObject->AddComponent<Lumiq::TransitionManager>();
        // The cover is made before the transition manager is initialised below, and is kept for
        // tests to look at.
        cover = MakeOverlay("Cover", transitionObject);
        transition->Initialize();

        GameObject* dialogCanvas = MakeCanvas("DialogCanvas", 50);
        GameObject* host = MakeBox("Dialogs", dialogCanvas, {1080.0f, 1920.0f});
        MakeOverlay("DialogOverlay", host);
        messages = host->AddComponent<Lumiq::MessageController>();
        // One template per dialog type: Single for a plain notice, Double for a question that
        // Accept or Decline answers.
        messages->dialogTemplates = {{Lumiq::MessageBoxType::Single, DialogTemplate(Lumiq::MessageBoxType::Single)},
                                     {Lumiq::MessageBoxType::Double, DialogTemplate(Lumiq::MessageBoxType::Double)}};
        messages->Initialize();
    }

    // The play screen; the controller is made last, with its references set before it wakes.
    void BuildPlayScreen() {
        GameObject* cameraObject = GameObject::Create("Main Camera");
        // The board lies at z 0, so the camera stands back from it. Tap converts positions through
        // Camera::main, which makes this camera part of every tap.
        cameraObject->transform()->SetLocalPosition({0.0f, 0.0f, -10.0f});
        cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<Lumiq::CameraSize>();

        GameObject* playArea = GameObject::Create("PlayArea");

        GameObject* trayObject = GameObject::Create("Tray");
        // The bottom row of tiles ends at y -1.7 and the slots begin at -3.5, so a tap on the
        // board does not fall on the tray.
        trayObject->transform()->SetLocalPosition({0.0f, -4.0f, 0.0f});
        auto* row = trayObject->AddComponent<HorizontalGroup>();
        row->elementSize = 0.8f;
        tray = trayObject->AddComponent<Lumiq::SelectQueueGroup>();
        // The bound is inclusive: indexes 0 to 6 are the ordinary slots, and index 7 is the extra
        // one.
        for (int i = 0; i <= kOrdinarySlots; ++i) {
            GameObject* slotObject = GameObject::Create("Slot_" + std::to_string(i), trayObject->transform());
            slotObject->AddComponent<engine::SpriteRenderer>()->SetSize({1.0f, 1.0f});
            // Slots join the layout row and QueueList in the same order, which is why TrayRow can
            // read QueueList as left to right.
            row->elements.push_back(slotObject->AddComponent<LayoutElm>());
            auto* slot = slotObject->AddComponent<Lumiq::SelectQueue>();
            // The last slot alone is marked as the addition and given a lock. Tests open it with
            // EnableLockedQueue.
            if (i == kOrdinarySlots) {
                slot->IsAdditionQueue = true;
                GameObject* lockObject = GameObject::Create("Lock", slotObject->transform());
                lockObject->AddComponent<engine::SpriteRenderer>()->SetSize({1.0f, 1.0f});
                slot->locker = lockObject->AddComponent<Lumiq::SelectQueueLock>();
            }
            tray->QueueList.push_back(slot);
        }
        // The row is laid out after the loop, when it knows all eight elements.
        row->Init();

        GameObject* canvas = MakeCanvas("PlayCanvas", 10);
        levelLabel = MakeBox("LevelLabel", canvas)->AddComponent<engine::Text>();
        // For both counters the text child is made before ItemCount is added to its parent. The
        // text is also kept in the fixture, so tests can compare the shown number with the stored
        // one.
        GameObject* undoObject = MakeBox("UndoCount", canvas);
        undoText = MakeBox("Text", undoObject)->AddComponent<engine::Text>();
        auto* undoCounter = undoObject->AddComponent<Lumiq::ItemCount>();
        GameObject* shuffleObject = MakeBox("ShuffleCount", canvas);
        shuffleText = MakeBox("Text", shuffleObject)->AddComponent<engine::Text>();
        auto* shuffleCounter = shuffleObject->AddComponent<Lumiq::ItemCount>();

        GameObject* celebrationObject = MakeBox("Celebration", canvas);
        // The two pieces are children of the celebration before ClearEvent is added to it.
        for (int i = 0; i < 2; ++i) MakeBox("Piece", celebrationObject)->AddComponent<Lumiq::ClearElement>();
        auto* celebration = celebrationObject->AddComponent<Lumiq::ClearEvent>();

        GameObject* tutorialObject = MakeBox("Tutorial", canvas);
        tutorial = tutorialObject->AddComponent<Lumiq::TutorialController>();
        // TutorialShown judges the tutorial by whether this button's object is active.
        tutorial->NextButton = MakeBox("TutorialNext", tutorialObject)->AddComponent<engine::Button>();
        gameOver = MakePopup<Lumiq::GameOverController>("GameOver", canvas);
        levelClear = MakePopup<Lumiq::LevelClearController>("LevelClear", canvas);

        // Six pictures make 0 to 5 the valid pattern numbers for SetPatterns.
        for (const char* face : {"🍎", "🍋", "🍇", "🍒", "🥝", "🍑"}) patterns.push_back(engine::Sprite::FromEmoji(face));

        playObject = GameObject::Create("PlayController");
        // Switched off before the component is added, so the controller does not wake while its
        // references are still null. It also gives a test the time between SetUp and StartAt to
        // set item counts.
        playObject->SetActive(false);
        play = playObject->AddComponent<Lumiq::PlayController>();
        play->Tutorial = tutorial;
        play->PlayArea = playArea;
        play->CurrentLevel = levelLabel;
        play->SelectQueue = tray;
        play->ClearElement = celebration;
        play->UndoCount = undoCounter;
        play->ShuffleCount = shuffleCounter;
        play->BreakEffect = [](engine::Transform* parent) { return MakeBreakEffect(parent); };
        play->Patterns = patterns;
    }

    // Wakes the controller on `level` and runs until the level has faded in and play begins.
    void StartAt(int level) {
        // The level has to be chosen before the object is switched on, as waking is what starts
        // it. Later in the same test the object is already active, so tests change level with
        // LoadLevel instead.
        levels->SelectedLevel = level;
        playObject->SetActive(true);
        // A failed ASSERT leaves this helper but not the calling test, which runs on after the
        // failure is recorded.
        ASSERT_TRUE(tw.RunUntil([this] { return IsPlaying(); }, 5.0)) << "the level never began";
        tw.Advance(0.6);  // the layers pop in
        // Sounds and haptics of the start are left out of what the test hears and feels.
        ForgetSenses();
    }

    bool TutorialShown() const { return tutorial->NextButton->gameObject()->activeSelf(); }
    // True while neither end has been reached, even when a dialog is waiting for an answer.
    bool IsPlaying() const { return !play->IsCleared() && !play->IsGameOver(); }
    Lumiq::Board* board() const { return play->CurrentBoard(); }

    // The board's tiles in level-file order (UniqueID 0, 1, ...).
    Lumiq::Tile* TileAt(int uniqueId) const { return board() ? board()->GetTile(uniqueId) : nullptr; }

    // Gives the tiles with UniqueID 0, 1, ... these patterns, rules and pictures alike.
    void SetPatterns(const std::vector<int>& patternOfTile) {
        // The position in the vector is the UniqueID: with {0, 0, 0, 1}, tile 3 gets pattern 1. A
        // shorter vector leaves the remaining tiles as they are.
        for (std::size_t id = 0; id < patternOfTile.size(); ++id) {
            // Tiles that have been matched are gone from the board, so patterns are best set
            // before the first match. A missing tile ends the helper with a failure.
            ASSERT_NE(TileAt(static_cast<int>(id)), nullptr);
            board()->AssignPattern(static_cast<int>(id), patternOfTile[id]);
        }
    }

    // A tap on the tile as a player makes it: press over it in one frame, release the next.
    void Tap(const Lumiq::Tile* tile) {
        // TileAt returns null for a matched tile or when there is no board; this stops before the
        // pointer is used.
        ASSERT_NE(tile, nullptr);
        // The position is read at the moment of the tap and converted by the camera, so no test
        // needs to know the screen size or zoom.
        const Vector3 screen = engine::Camera::main()->WorldToScreenPoint(tile->transform()->position());
        tw.Click({screen.x, screen.y});
    }
    // Taps the tiles in order, letting each land and the tray settle.
    void TapAndSettle(const std::vector<int>& uniqueIds) {
        for (int id : uniqueIds) {
            // Looked up afresh for each tap, because an earlier tap in the list may have completed
            // a match and removed tiles.
            Tap(TileAt(id));
            // Longer than the 0.2 s between a take and the test for a match, so the match has been
            // judged before the next tap.
            tw.Advance(0.35);
        }
    }

    // The tiles standing in the tray, left to right, by UniqueID.
    std::vector<int> TrayRow() const {
        std::vector<int> ids;
        // Empty slots are skipped, so the size of the result is the number of tiles in the tray
        // and an index in it need not be a slot index.
        for (const auto& slot : tray->QueueList)
            if (slot && slot->OverlapTile()) ids.push_back(slot->OverlapTile()->UniqueID);
        return ids;
    }

    // The text of the dialog on screen, or empty.
    std::string DialogText() const {
        Lumiq::MessageDialog* dialog = messages->CurrentMessage();
        // No dialog and a dialog with empty text look alike here. Tests that need no dialog at all
        // check CurrentMessage against null.
        return dialog && dialog->comment ? dialog->comment->text() : std::string();
    }
    // Expected texts come from the same localization table as the shown ones, so the comparison
    // does not depend on the language.
    static std::string Phrase(const char* key) { return platform::Localization::Get(key); }
    void Accept() {
        ASSERT_NE(messages->CurrentMessage(), nullptr);
        messages->CurrentMessage()->PerformClick1();
        // One frame lets the answer take effect before the test looks at the result.
        tw.Step();
    }
    void Decline() {
        ASSERT_NE(messages->CurrentMessage(), nullptr);
        // The second answer, meant for the two-button dialog.
        messages->CurrentMessage()->PerformClick2();
        tw.Step();
    }

    // Clip names started since the last ForgetSenses, in order.
    std::vector<std::string> Heard() {
        std::vector<std::string> names;
        // The record covers the whole life of the world, so reading starts at the mark. Events of
        // other kinds than Play are passed over.
        const auto& events = tw.backend().headlessAudio().Recorded();
        for (std::size_t i = heardFrom_; i < events.size(); ++i)
            if (events[i].kind == engine::AudioEvent::Kind::Play) names.push_back(events[i].clip);
        return names;
    }
    // Heard, without the pick-up and drop of the taps themselves.
    std::vector<std::string> HeardBesidesTaps() {
        std::vector<std::string> names;
        // Each accepted tap adds its own pick-up and drop sounds, which would otherwise stand
        // between the ones under test.
        for (const std::string& name : Heard())
            if (name != "pickup" && name != "drop") names.push_back(name);
        return names;
    }
    std::vector<platform::HapticKind> Felt() const {
        std::vector<platform::HapticKind> kinds;
        const auto& requests = platform::Haptics::Requests();
        // Unlike Heard, this drops nothing: the haptics of the taps themselves are included.
        for (std::size_t i = feltFrom_; i < requests.size(); ++i) kinds.push_back(requests[i].kind);
        return kinds;
    }
    // Moves the marks to the present end of both logs instead of clearing them, so later reads
    // return just what follows.
    void ForgetSenses() {
        heardFrom_ = tw.backend().headlessAudio().Recorded().size();
        feltFrom_ = platform::Haptics::Requests().size();
    }

    // What is on disk once the writes asked for so far are done (a manager that left with its
    // scene has finished its writes).
    bool SnapshotExists() {
        // The Ref gives null once the manager has been destroyed, so the call is skipped then.
        // Without the flush a write still under way could make the answer out of date.
        if (Lumiq::SaveProcessManager* s = saves.Get()) s->Flush();
        return tw.world().storage().Exists(Lumiq::SaveProcessManager::kSaveFileName);
    }
    std::optional<Lumiq::SaveInfo> Snapshot() {
        if (Lumiq::SaveProcessManager* s = saves.Get()) s->Flush();
        const auto text = tw.world().storage().ReadAll(Lumiq::SaveProcessManager::kSaveFileName);
        // No file gives nullopt, which tests tell apart from a snapshot with empty lists.
        if (!text) return std::nullopt;
        return engine::FromJson<Lumiq::SaveInfo>(*text);
    }

    // Judged by the panel's scale: it counts as open at nearly full size, with a little room for
    // rounding at the end of the animation. A null panel counts as closed.
    static bool PopupOpen(engine::RectTransform* panel) { return panel && panel->transform()->localScale().x > 0.99f; }

    // Both directories must stay declared before tw. They are then created before the world that
    // reads from them and destroyed after it.
    engine::testing::TempDir resources;
    engine::testing::TempDir sounds;
    engine::testing::TestWorld tw;
    engine::LogCapture log;

    // The world's objects own these components; the raw pointers hold as long as those objects
    // live.
    Lumiq::OptionManager* options = nullptr;
    Lumiq::AudioManager* audio = nullptr;
    Lumiq::HapticManager* haptic = nullptr;
    // A Ref and not a raw pointer, because the snapshot helpers may be called after the manager
    // has left with its scene.
    engine::Ref<Lumiq::SaveProcessManager> saves;
    Lumiq::LevelManager* levels = nullptr;
    Lumiq::TransitionManager* transition = nullptr;
    Lumiq::Overlay* cover = nullptr;
    Lumiq::MessageController* messages = nullptr;
    Lumiq::SelectQueueGroup* tray = nullptr;
    Lumiq::TutorialController* tutorial = nullptr;
    Lumiq::GameOverController* gameOver = nullptr;
    Lumiq::LevelClearController* levelClear = nullptr;
    engine::Text* levelLabel = nullptr;
    engine::Text* undoText = nullptr;
    engine::Text* shuffleText = nullptr;
    std::vector<std::shared_ptr<const engine::Sprite>> patterns;
    GameObject* playObject = nullptr;
    Lumiq::PlayController* play = nullptr;

private:
    // Positions in the two logs, not counts of what was heard or felt; entries before them are
    // ignored.
    std::size_t heardFrom_ = 0;
    std::size_t feltFrom_ = 0;
};

}  // namespace play_test
