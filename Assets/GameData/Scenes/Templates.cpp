// SPDX-License-Identifier: MIT
#include "GameData/Scenes/Templates.h"

#include <string>

#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scripts/InGame/MatchBurst.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/InGame/TileBlind.h"
#include "GameData/Scripts/InGame/TileIcon.h"
#include "GameData/Scripts/InGame/TilePieceGroup.h"
#include "GameData/Scripts/Themes/SpriteImage.h"
#include "GameData/Scripts/UI/Buttons/ImageButton.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "GameData/Scripts/UI/MessageBox/VideoOfferLabel.h"
#include "GameData/Scripts/UI/Shortcuts/KeyShortcut.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq::Scenes {

using engine::GameObject;
using engine::Vector2;

namespace {
// The match burst draws above the set that collapses into it.
constexpr int kBurstOrder = 2000;
}  // namespace

engine::Template TileTemplate() {
    // The sprites are shared by every tile made from the template.
    auto face = Art("tile");
    // The veil shows its reverse picture (TileBlind says why): the light-theme veil is the one
    // it shows while the light theme is on.
    auto veilLight = Art("tile_veil_dark_theme");
    auto veilDark = Art("tile_veil_light_theme");
    return [face, veilLight, veilDark](engine::Transform* parent) {
        GameObject* go = GameObject::Create("Tile", parent);
        go->SetActive(false);  // wired first, woken last
        auto* body = go->AddComponent<engine::SpriteRenderer>();
        body->SetSprite(face);
        body->SetSize({1.0f, 1.0f});
        auto* collider = go->AddComponent<engine::BoxCollider2D>();
        collider->SetSize({0.96f, 0.96f});
        collider->SetIsTrigger(true);
        auto* tile = go->AddComponent<Tile>();

        GameObject* icon = GameObject::Create("Icon", go->transform());
        icon->transform()->SetLocalPosition({0.0f, 0.045f, 0.0f});
        icon->AddComponent<engine::SpriteRenderer>()->SetSize({0.66f, 0.66f});
        tile->icon = icon->AddComponent<TileIcon>();

        GameObject* veil = GameObject::Create("Blind", go->transform());
        veil->AddComponent<engine::SpriteRenderer>()->SetSize({1.0f, 1.0f});
        veil->AddComponent<SpriteImage>(veilLight, veilDark);
        tile->blind = veil->AddComponent<TileBlind>();

        go->SetActive(true);
        return go;
    };
}

engine::Template BreakEffectTemplate() {
    const auto face = Art("tile");
    const auto flash = Art("flash");
    const auto ring = Art("ring");
    const std::shared_ptr<const engine::Sprite> sparkles[] = {Art("sparkle"), Art("confetti_circle"), Art("star_white")};
    return [face, flash, ring, sparkles](engine::Transform* parent) {
        GameObject* go = GameObject::Create("BreakEffect", parent);
        go->SetActive(false);
        go->AddComponent<TilePieceGroup>();
        auto* burst = go->AddComponent<MatchBurst>();
        // Above the tray and everything flying, in the order: the popping tile, its flash, the
        // ring, the sparkles.
        auto part = [&](const char* name, const std::shared_ptr<const engine::Sprite>& sprite, float size, int order,
                        engine::Transform* under) {
            GameObject* piece = GameObject::Create(name, under);
            auto* renderer = piece->AddComponent<engine::SpriteRenderer>();
            renderer->SetSprite(sprite);
            renderer->SetSize({size, size});
            renderer->SetSortingOrder(order);
            return renderer;
        };
        burst->pop = part("Pop", face, 1.0f, kBurstOrder, go->transform());
        burst->popIcon = part("Icon", nullptr, 0.66f, kBurstOrder + 1, burst->pop->transform());
        burst->popIcon->transform()->SetLocalPosition({0.0f, 0.045f, 0.0f});
        burst->flash = part("Flash", flash, 1.0f, kBurstOrder + 2, go->transform());
        burst->ring = part("Ring", ring, 1.0f, kBurstOrder + 3, go->transform());
        // Twinkles, dots and, for a streak, stars.
        for (int n = 0; n < 24; ++n) {
            const bool star = n >= static_cast<int>(MatchBurst::kOrdinarySparkles);
            engine::SpriteRenderer* renderer = part(("Sparkle" + std::to_string(n)).c_str(),
                                                    star ? sparkles[2] : sparkles[n % 3 == 2 ? 1 : 0],
                                                    star ? 0.4f : (n % 3 == 2 ? 0.22f : 0.38f), kBurstOrder + 4,
                                                    go->transform());
            auto* body = renderer->gameObject()->AddComponent<engine::Rigidbody2D>();
            body->SetGravityScale(0.0f);  // Play throws it
            burst->sparkles.emplace_back(body);
        }
        go->SetActive(true);
        return go;
    };
}

namespace {

// The dialogs share the popups' kit: a panel like theirs with the message in the body type and,
// below it, the popups' pill buttons one above the other, the main action on top.
constexpr float kDialogWidth = 900.0f;
constexpr float kDialogBodySize = 54.0f;
const Vector2 kDialogPill{540.0f, 170.0f};
constexpr float kDialogPillPitch = 200.0f;
constexpr float kDialogPillBottom = 130.0f;  // the lowest pill's centre above the panel's bottom
// A video offer's label moves this far right of the middle, clear of the glyph before it.
constexpr float kDialogVideoLabelShift = 45.0f;

GameObject* DialogBody(engine::Transform* parent, MessageBoxType type, int buttons, MessageDialog*& dialogOut) {
    const float height = buttons == 1 ? 620.0f : 840.0f;
    engine::Image* panel = MakePanel(parent, type == MessageBoxType::Single ? "SingleDialog" : "DoubleDialog",
                                     buttons == 1 ? "dialog_panel" : "dialog_panel_double", {0.5f, 0.5f},
                                     {0.0f, 0.0f}, {kDialogWidth, height});
    panel->SetRaycastTarget(true);  // a tap beside the buttons stays on the dialog
    GameObject* go = panel->gameObject();
    go->SetActive(false);
    auto* dialog = go->AddComponent<MessageDialog>();
    dialog->Type = type;
    dialog->comment = MakeLabel(go->transform(), "Comment", "", "", kDialogBodySize, {0.5f, 1.0f}, {0.0f, -225.0f},
                                {760.0f, 300.0f}, engine::FontStyle::Regular);
    dialogOut = dialog;
    return go;
}

ImageButton* DialogButton(GameObject* dialog, const char* name, const char* key, int fromBottom, bool accent) {
    return MakePillButton(dialog->transform(), name, key, {0.5f, 0.0f},
                          {0.0f, kDialogPillBottom + kDialogPillPitch * static_cast<float>(fromBottom)}, kDialogPill,
                          accent);
}

}  // namespace

engine::Template SingleDialogTemplate() {
    return [](engine::Transform* parent) {
        MessageDialog* dialog = nullptr;
        GameObject* go = DialogBody(parent, MessageBoxType::Single, 1, dialog);
        dialog->button1 = DialogButton(go, "Button1", "Button_OK", 0, true);
        KeyShortcut::Add(KeyShortcut::Add(dialog->button1.Get(), ShortcutAction::Confirm), ShortcutAction::Back);
        go->SetActive(true);
        return go;
    };
}

engine::Template DoubleDialogTemplate() {
    return [](engine::Transform* parent) {
        MessageDialog* dialog = nullptr;
        GameObject* go = DialogBody(parent, MessageBoxType::Double, 2, dialog);
        ImageButton* accept = DialogButton(go, "Button1", "Button_Yes", 1, true);
        dialog->button1 = accept;
        dialog->button2 = DialogButton(go, "Button2", "Button_No", 0, false);
        // A video offer (the same dialog) marks its first button with a video glyph before the
        // label, and the label says "Watch" instead of "Yes" while the mark is shown.
        engine::Image* mark = MakeImage(accept->transform(), "Video", Art("icon_video_white"), {0.5f, 0.5f},
                                        {-kDialogPill.x * 0.5f + 95.0f, kDialogPill.y * 0.04f}, {84.0f, 84.0f});
        mark->SetRaycastTarget(false);
        mark->gameObject()->SetActive(false);
        auto* offer = mark->gameObject()->AddComponent<VideoOfferLabel>();
        offer->button = accept;
        offer->shift = kDialogVideoLabelShift;
        dialog->videoMark = mark->gameObject();
        KeyShortcut::Add(dialog->button1.Get(), ShortcutAction::Confirm);
        KeyShortcut::Add(dialog->button2.Get(), ShortcutAction::Back);
        go->SetActive(true);
        return go;
    };
}

}  // namespace Lumiq::Scenes
