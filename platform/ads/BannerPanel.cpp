// SPDX-License-Identifier: MIT
#include "platform/ads/BannerPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "platform/StandInLook.h"
#include "platform/ads/AdsRuntime.h"
#include "platform/ads/BannerView.h"

namespace platform::ads {
namespace {

// Anchor (and pivot) of the strip for a position: the strip sits against that edge or corner.
engine::Vector2 AnchorFor(AdPosition position) {
    // In each pair x runs from 0 at the left to 1 at the right, and y from 0 at the bottom to 1 at
    // the top.
    switch (position) {
        case AdPosition::Top: return {0.5f, 1.0f};
        case AdPosition::Bottom: return {0.5f, 0.0f};
        case AdPosition::TopLeft: return {0.0f, 1.0f};
        case AdPosition::TopRight: return {1.0f, 1.0f};
        case AdPosition::BottomLeft: return {0.0f, 0.0f};
        case AdPosition::BottomRight: return {1.0f, 0.0f};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    // A number outside the enum, such as one cast from a setting, lands at the bottom centre.
    return {0.5f, 0.0f};
}

}  // namespace

BannerPanel* BannerPanel::Create(const std::shared_ptr<BannerView>& view, bool testAd) {
    engine::GameObject* root = engine::GameObject::Create("AdBanner");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(AdsRuntime::kBannerSortingOrder);
    root->DontDestroyOnLoad();

    const AdSize size = view->size();
    const engine::Vector2 anchor = AnchorFor(view->position());
    engine::GameObject* stripObject = engine::GameObject::Create("Strip", root->transform());
    auto* rect = stripObject->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    // With the pivot equal to the anchor, the strip grows inward from its edge: for Top, its upper
    // edge lies on the canvas's upper edge.
    rect->SetPivot(anchor);
    // Both anchors are the same point, so the size delta is the strip's whole size: 320 x 50
    // becomes 960 x 150 units.
    rect->SetSizeDelta({static_cast<float>(size.width) * kUnitsPerDp, static_cast<float>(size.height) * kUnitsPerDp});
    stripObject->AddComponent<engine::Image>()->SetColor(engine::Color::Hex(0x24263a));
    auto* button = stripObject->AddComponent<engine::Button>();

    engine::GameObject* labelObject = engine::GameObject::Create("Label", stripObject->transform());
    labelObject->AddComponent<engine::RectTransform>()->Stretch();
    auto* label = labelObject->AddComponent<engine::Text>();
    label->SetText(testAd ? StandInText("Ad_Test", "Test ad") : StandInText("Ad_Banner", "Banner ad"));
    // Half the strip's height, capped at 56: a height of 50 gives 75 and is cut to 56, while 30
    // gives 45.
    label->SetFontSize(std::min(56.0f, static_cast<float>(size.height) * kUnitsPerDp * 0.5f));
    label->SetColor(engine::Color::White());
    // The label stretches over the whole strip and would otherwise take the taps meant for the
    // button beneath it.
    label->SetRaycastTarget(false);

    auto* panel = root->AddComponent<BannerPanel>();
    panel->strip = rect;
    panel->label = label;
    panel->button = button;
    // Held weakly, so a strip on screen does not keep its view alive.
    panel->view_ = view;
    // The handler keeps a reference it can test rather than a raw pointer, so a tap after the
    // panel is gone does nothing.
    const engine::Ref<BannerPanel> self(panel);
    button->onClick.Add([self] {
        BannerPanel* p = self.Get();
        if (p == nullptr) return;
        if (const std::shared_ptr<BannerView> v = p->view_.lock()) v->NotifyClicked();
    });
    return panel;
}

}  // namespace platform::ads
