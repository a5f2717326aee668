// SPDX-License-Identifier: MIT
#include "GameData/Scenes/BannerScene.h"

#include "GameData/Scenes/SceneKit.h"
#include "GameData/Scripts/Controllers/BannerController.h"
#include "GameData/Scripts/UI/Banner/BannerButton.h"
#include "GameData/Scripts/UI/Banner/BannerDescription.h"
#include "GameData/Scripts/UI/Banner/BannerIcon.h"
#include "GameData/Scripts/UI/Banner/BannerTitle.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Lumiq::Scenes {

using engine::GameObject;
using engine::Vector2;

namespace {

// The panel on the 1080 x 1920 reference canvas: shown flush with the top edge, the card inset
// below it; hidden twice its height higher, out of sight.
constexpr Vector2 kPanelSize{1000.0f, 300.0f};
constexpr Vector2 kCardSize{1000.0f, 270.0f};
constexpr float kIconSide = 190.0f;

}  // namespace

GameObject* BuildBanner(engine::Transform* parent) {
    GameObject* root = GameObject::Create("Banner", parent);
    root->SetActive(false);  // wired first, woken by the caller
    GameObject* canvas = MakeCanvas("BannerCanvas", kBannerCanvasOrder, root->transform());
    root->AddComponent<BannerController>();

    // The sliding panel: anchored at the top centre by its top edge.
    engine::RectTransform* panel = MakeRect(canvas->transform(), "BannerButton", {0.5f, 1.0f}, {0.0f, 0.0f}, kPanelSize);
    panel->SetPivot({0.5f, 1.0f});
    panel->gameObject()->AddComponent<BannerButton>();

    // The card takes the touches for the button above it.
    engine::Image* card = MakePanel(panel->transform(), "Card", "panel_banner", {0.5f, 1.0f}, {0.0f, -(kPanelSize.y - kCardSize.y) - kCardSize.y * 0.5f},
                                    kCardSize);
    card->SetRaycastTarget(true);
    engine::Transform* c = card->transform();

    // The picture sits on a tile face, the game's own motif, which frames it.
    engine::Image* frame = MakeImage(c, "IconFrame", Art("tile"), {0.0f, 0.5f}, {30.0f + kIconSide * 0.5f + 8.0f, 0.0f},
                                     {kIconSide + 16.0f, kIconSide + 16.0f});
    frame->SetRaycastTarget(false);
    engine::Image* picture = MakeImage(frame->transform(), "Icon", nullptr, {0.5f, 0.5f}, {0.0f, 8.0f},
                                       {kIconSide * 0.8f, kIconSide * 0.8f});
    picture->SetRaycastTarget(false);
    picture->SetPreserveAspect(true);
    auto* icon = picture->gameObject()->AddComponent<BannerIcon>();
    icon->frame = frame;

    const float textLeft = 30.0f + kIconSide + 16.0f + 40.0f;
    const float textWidth = kCardSize.x - textLeft - 40.0f;
    engine::Text* title = MakeLabel(c, "Title", "", "", 48.0f, {0.0f, 0.5f}, {textLeft + textWidth * 0.5f, 80.0f},
                                    {textWidth, 80.0f}, engine::FontStyle::Bold, engine::TextAlign::MiddleLeft);
    title->gameObject()->AddComponent<BannerTitle>();
    engine::Text* text = MakeLabel(c, "Description", "", "", 34.0f, {0.0f, 0.5f}, {textLeft + textWidth * 0.5f, -38.0f},
                                   {textWidth, 160.0f}, engine::FontStyle::Regular, engine::TextAlign::UpperLeft);
    text->gameObject()->AddComponent<BannerDescription>();
    return root;
}

}  // namespace Lumiq::Scenes
