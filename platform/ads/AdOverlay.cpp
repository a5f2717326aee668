#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/OverlayLayout.h"
#include "platform/ads/AdsRuntime.h"
#include "platform/ads/FullScreenAd.h"

namespace platform::ads {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;


}  // namespace

AdOverlay* AdOverlay::Create(const std::shared_ptr<FullScreenAd>& ad, const std::string& title, bool rewarded,
                             float seconds, bool testAd) {
    GameObject* root = GameObject::Create("AdOverlay");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(AdsRuntime::kOverlaySortingOrder);
    root->DontDestroyOnLoad();  // a scene load behind the ad does not end it

    // The backdrop takes every touch, so nothing of the game below reacts while the ad plays;
    // a tap on it is a tap on the ad.
    GameObject* backdrop = GameObject::Create("Backdrop", root->transform());
    backdrop->AddComponent<engine::RectTransform>()->Stretch();
    backdrop->AddComponent<engine::Image>()->SetColor(Color::Hex(0x101018));
    auto* area = backdrop->AddComponent<engine::Button>();
    area->pressedColor = {0.9f, 0.9f, 0.9f, 1.0f};

    engine::RectTransform* picture = MakeRect(root, "Picture", {0.5f, 0.5f}, {0.0f, 40.0f}, {960.0f, 540.0f});
    auto* pictureImage = picture->gameObject()->AddComponent<engine::Image>();
    pictureImage->SetColor(Color::Hex(0x2b2d48));
    pictureImage->SetRaycastTarget(false);

    const Color white = Color::White();
    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->ad_ = ad;
    overlay->rewarded_ = rewarded;
    overlay->remaining_ = std::max(0.0f, seconds);
    overlay->adArea = area;
    overlay->titleText = MakeText(root, "Title", title, 84.0f, {0.5f, 1.0f}, {0.0f, -300.0f}, {960.0f, 130.0f}, white,
                                  engine::FontStyle::Bold);
    if (testAd)
        MakeText(root, "TestLabel", "Test ad", 48.0f, {0.5f, 1.0f}, {0.0f, -410.0f}, {960.0f, 80.0f},
                 Color::Hex(0xffd54f), engine::FontStyle::Bold);
    overlay->countdownText = MakeText(picture->gameObject(), "Countdown", "", 88.0f, {0.5f, 0.5f}, {0.0f, 0.0f},
                                      {900.0f, 200.0f}, white, engine::FontStyle::Bold);

    engine::RectTransform* close = MakeRect(root, "Close", {1.0f, 1.0f}, {-130.0f, -110.0f}, {200.0f, 120.0f});
    close->gameObject()->AddComponent<engine::Image>()->SetColor(Color::Hex(0x4a4c66));
    auto* closeButton = close->gameObject()->AddComponent<engine::Button>();
    MakeText(close->gameObject(), "Label", "Close", 48.0f, {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 120.0f}, white,
             engine::FontStyle::Bold);
    overlay->closeButton = closeButton;

    const engine::Ref<AdOverlay> self(overlay);
    closeButton->onClick.Add([self] {
        if (AdOverlay* o = self.Get()) o->Close();
    });
    area->onClick.Add([self] {
        if (AdOverlay* o = self.Get(); o && o->ad_) o->ad_->NotifyClicked();
    });
    overlay->ShowRemaining();
    return overlay;
}

void AdOverlay::ShowRemaining() {
    engine::Text* text = countdownText.Get();
    if (text == nullptr) return;
    if (finished_) {
        text->SetText(rewarded_ ? "Reward earned" : "Ad finished");
        return;
    }
    const int seconds = static_cast<int>(std::ceil(remaining_));
    text->SetText(rewarded_ ? "Reward in " + std::to_string(seconds) + " s" : std::to_string(seconds) + " s");
}

void AdOverlay::Update() {
    if (closed_ || finished_) return;
    remaining_ -= engine::Time::deltaTime();
    if (remaining_ <= 0.0f) {
        remaining_ = 0.0f;
        finished_ = true;
        if (rewarded_ && ad_) ad_->NotifyCountdownEnded();
    }
    ShowRemaining();
}

void AdOverlay::Close() {
    if (closed_) return;
    closed_ = true;
    const std::shared_ptr<FullScreenAd> ad = ad_;
    if (ad) ad->NotifyDismissed();
    if (AdsRuntime* runtime = AdsRuntime::Find(); runtime != nullptr && runtime->Overlay() == this) {
        runtime->CloseOverlay();
    } else {
        engine::Destroy(gameObject());
    }
}

}  // namespace platform::ads
