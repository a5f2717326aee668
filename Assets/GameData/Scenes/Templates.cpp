#include "GameData/Scenes/Templates.h"

#include <string>

#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scripts/InGame/Tile.h"
#include "GameData/Scripts/InGame/TileBlind.h"
#include "GameData/Scripts/InGame/TileIcon.h"
#include "GameData/Scripts/InGame/TilePiece.h"
#include "GameData/Scripts/InGame/TilePieceGroup.h"
#include "GameData/Scripts/Themes/SpriteImage.h"
#include "GameData/Scripts/UI/Buttons/ImageButton.h"
#include "GameData/Scripts/UI/MessageBox/MessageDialog.h"
#include "GameData/Scripts/UI/Shortcuts/KeyShortcut.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Lumiq::Scenes {

using engine::GameObject;
using engine::Vector2;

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
    const std::shared_ptr<const engine::Sprite> shards[] = {Art("shard_1"), Art("shard_2"), Art("shard_3")};
    return [shards](engine::Transform* parent) {
        GameObject* go = GameObject::Create("BreakEffect", parent);
        go->SetActive(false);
        go->AddComponent<TilePieceGroup>();
        // Six pieces around the centre; each shows the matched picture, falls and spins.
        const Vector2 offsets[] = {{-0.3f, 0.25f}, {0.0f, 0.35f}, {0.3f, 0.25f},
                                   {-0.3f, -0.2f}, {0.0f, -0.3f}, {0.3f, -0.2f}};
        int n = 0;
        for (Vector2 o : offsets) {
            GameObject* piece = GameObject::Create("Piece" + std::to_string(n++), go->transform());
            piece->transform()->SetLocalPosition({o.x, o.y, 0.0f});
            auto* renderer = piece->AddComponent<engine::SpriteRenderer>();
            renderer->SetSprite(shards[n % 3]);
            renderer->SetSize({0.42f, 0.42f});
            renderer->SetSortingOrder(2000);
            auto* body = piece->AddComponent<engine::Rigidbody2D>();
            body->SetGravityScale(0.0f);  // the piece's Init gives it gravity
            body->SetVelocity({o.x * 6.0f, 2.0f + o.y * 4.0f});
            piece->AddComponent<TilePiece>();
        }
        go->SetActive(true);
        return go;
    };
}

namespace {

GameObject* DialogBody(engine::Transform* parent, MessageBoxType type, MessageDialog*& dialogOut) {
    engine::Image* panel = MakePanel(parent, type == MessageBoxType::Single ? "SingleDialog" : "DoubleDialog",
                                     "dialog_panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 640.0f});
    GameObject* go = panel->gameObject();
    go->SetActive(false);
    auto* dialog = go->AddComponent<MessageDialog>();
    dialog->Type = type;
    dialog->comment = MakeLabel(go->transform(), "Comment", "", "", 56.0f, {0.5f, 1.0f}, {0.0f, -230.0f},
                                {760.0f, 340.0f}, engine::FontStyle::Regular);
    dialogOut = dialog;
    return go;
}

}  // namespace

engine::Template SingleDialogTemplate() {
    return [](engine::Transform* parent) {
        MessageDialog* dialog = nullptr;
        GameObject* go = DialogBody(parent, MessageBoxType::Single, dialog);
        dialog->button1 = MakePillButton(go->transform(), "Button1", "Button_OK", {0.5f, 0.0f}, {0.0f, 125.0f},
                                         {390.0f, 130.0f}, true);
        KeyShortcut::Add(KeyShortcut::Add(dialog->button1.Get(), ShortcutAction::Confirm), ShortcutAction::Back);
        go->SetActive(true);
        return go;
    };
}

engine::Template DoubleDialogTemplate() {
    return [](engine::Transform* parent) {
        MessageDialog* dialog = nullptr;
        GameObject* go = DialogBody(parent, MessageBoxType::Double, dialog);
        dialog->button1 = MakePillButton(go->transform(), "Button1", "Button_Yes", {0.5f, 0.0f}, {-200.0f, 125.0f},
                                         {375.0f, 125.0f}, true);
        dialog->button2 = MakePillButton(go->transform(), "Button2", "Button_No", {0.5f, 0.0f}, {200.0f, 125.0f},
                                         {375.0f, 125.0f});
        KeyShortcut::Add(dialog->button1.Get(), ShortcutAction::Confirm);
        KeyShortcut::Add(dialog->button2.Get(), ShortcutAction::Back);
        go->SetActive(true);
        return go;
    };
}

}  // namespace Lumiq::Scenes
