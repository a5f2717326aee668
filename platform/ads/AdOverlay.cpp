// SPDX-License-Identifier: MIT
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "platform/OverlayLayout.h"
#include "platform/StandInLook.h"
#include "platform/ads/AdsRuntime.h"
#include "platform/ads/FullScreenAd.h"

namespace platform::ads {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Vector2 kPicture{960.0f, 540.0f};
// Leaves 50 on either side within the 960 wide picture. Create and ShowRemaining both use it, so
// the track and the full bar have the same width.
constexpr float kBarWidth = 860.0f;
constexpr float kBarHeight = 18.0f;

// The phrase of an ad format's title.
const char* TitleKey(FullScreenAd::Format format) {
    // Without a default branch the compiler can warn when a new format has no case; the return
    // below covers a value outside the enum.
    switch (format) {
        case FullScreenAd::Format::Rewarded:
        case FullScreenAd::Format::RewardedInterstitial: return "Ad_VideoTitle";
        case FullScreenAd::Format::Interstitial: return "Ad_Title";
        case FullScreenAd::Format::AppOpen: return "Ad_WelcomeBack";
    }
    return "Ad_Title";
}

}  // namespace

// Builds the whole screen under a new root object and connects its buttons. The ad may be null:
// the given title is then shown as it is and no notifications are sent.
AdOverlay* AdOverlay::Create(const std::shared_ptr<FullScreenAd>& ad, const std::string& title, bool rewarded,
                             float seconds, bool testAd) {
    const StandInLook look = CurrentStandInLook();
    GameObject* root = GameObject::Create("AdOverlay");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->SetSortingOrder(AdsRuntime::kOverlaySortingOrder);
    root->DontDestroyOnLoad();  // a scene load behind the ad does not end it

    // The backdrop takes every touch, so nothing of the game below reacts while the ad plays;
    // a tap on it is a tap on the ad.
    engine::Button* area = MakeStandInBackdrop(root, look);

    auto* overlay = root->AddComponent<AdOverlay>();
    overlay->ad_ = ad;
    overlay->rewarded_ = rewarded;
    // A negative length becomes zero, and such an ad ends at the first Update.
    overlay->length_ = std::max(0.0f, seconds);
    overlay->remaining_ = overlay->length_;
    overlay->adArea = area;
    // Both texts are looked up once, so the countdown stays in the language the ad opened with.
    overlay->runningText_ = rewarded ? StandInText("Ad_RewardIn", "Reward in [0] s") : StandInText("Ad_Seconds", "[0] s");
    overlay->endedText_ = rewarded ? StandInText("Ad_RewardGiven", "Reward earned") : StandInText("Ad_Finished", "Ad finished");
    const std::string heading = ad ? StandInText(TitleKey(ad->format()), title) : title;
    overlay->titleText = MakeText(root, "Title", heading, 84.0f, {0.5f, 1.0f}, {0.0f, -300.0f}, {960.0f, 130.0f},
                                  look.text, engine::FontStyle::Bold);
    if (testAd)
        MakeText(root, "TestLabel", StandInText("Ad_Test", "Test ad"), 48.0f, {0.5f, 1.0f}, {0.0f, -410.0f},
                 {960.0f, 80.0f}, look.accent, engine::FontStyle::Bold);

    // Where the video plays: a panel with the countdown, and the bar of what has played.
    engine::Image* picture =
        MakeStandInPanel(root, look, look.widePanelSprite, "Picture", {0.5f, 0.5f}, {0.0f, 40.0f}, kPicture);
    if (look.videoGlyph) {
        engine::RectTransform* glyph = MakeRect(picture->gameObject(), "Glyph", {0.5f, 0.5f}, {0.0f, 110.0f},
                                                {150.0f, 150.0f});
        auto* image = glyph->gameObject()->AddComponent<engine::Image>();
        image->SetSprite(look.videoGlyph);
        image->SetColor(look.text.WithAlpha(0.85f));
        image->SetRaycastTarget(false);
    }
    overlay->countdownText = MakeText(picture->gameObject(), "Countdown", "", 80.0f, {0.5f, 0.5f}, {0.0f, -50.0f},
                                      {900.0f, 140.0f}, look.text, engine::FontStyle::Bold);
    engine::RectTransform* bar = MakeRect(picture->gameObject(), "Bar", {0.5f, 0.0f}, {0.0f, 80.0f},
                                          {kBarWidth, kBarHeight});
    auto* track = bar->gameObject()->AddComponent<engine::Image>();
    track->SetColor(look.muted.WithAlpha(0.25f));
    track->SetRaycastTarget(false);
    // Anchor and pivot both lie on the left edge, so the bar grows to the right when ShowRemaining
    // widens it from zero.
    engine::RectTransform* played = MakeRect(bar->gameObject(), "Played", {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, kBarHeight});
    played->SetPivot({0.0f, 0.5f});
    auto* fill = played->gameObject()->AddComponent<engine::Image>();
    fill->SetColor(look.accent);
    fill->SetRaycastTarget(false);
    overlay->progress = played;

    engine::Button* closeButton = MakeStandInButton(root, look, "Close", StandInText("Button_Close", "Close"),
                                                    {1.0f, 1.0f}, {-190.0f, -120.0f}, {300.0f, 100.0f});
    overlay->closeButton = closeButton;

    // The callbacks hold a reference that they check, not a bare pointer, so a press arriving
    // after the overlay is gone does nothing.
    const engine::Ref<AdOverlay> self(overlay);
    closeButton->onClick.Add([self] {
        if (AdOverlay* o = self.Get()) o->Close();
    });
    area->onClick.Add([self] {
        if (AdOverlay* o = self.Get(); o && o->ad_) o->ad_->NotifyClicked();
    });
    // The countdown label was created empty, so it is filled here instead of staying blank until
    // the first Update.
    overlay->ShowRemaining();
    return overlay;
}

void AdOverlay::ShowRemaining() {
    if (engine::RectTransform* played = progress.Get()) {
        // With 7.5 of 30 seconds left the part is 0.75 and the bar 645 wide. A length of zero
        // gives a full bar and avoids dividing by zero.
        const float part = length_ > 0.0f ? std::clamp(1.0f - remaining_ / length_, 0.0f, 1.0f) : 1.0f;
        played->SetSizeDelta({kBarWidth * part, kBarHeight});
    }
    engine::Text* text = countdownText.Get();
    if (text == nullptr) return;
    // Rounded up, so 4.2 seconds show as 5 and the last second shows as 1, not 0, until the ended
    // text replaces it.
    text->SetText(finished_ ? endedText_ : WithValue(runningText_, std::to_string(static_cast<int>(std::ceil(remaining_)))));
}

void AdOverlay::Update() {
    // Once finished, the overlay stays up with its ended text until Close is called.
    if (closed_ || finished_) return;
    remaining_ -= engine::Time::deltaTime();
    if (remaining_ <= 0.0f) {
        remaining_ = 0.0f;
        // Set before the notification, so the countdown's end is reported once. Closing early sets
        // closed_ instead, and this point is then not reached.
        finished_ = true;
        if (rewarded_ && ad_) ad_->NotifyCountdownEnded();
    }
    ShowRemaining();
}

void AdOverlay::Close() {
    if (closed_) return;
    // Set before anyone is notified, so a second Close made from within NotifyDismissed returns at
    // once.
    closed_ = true;
    // This copy keeps the ad alive until the function ends, even if its other owners let go of it
    // during NotifyDismissed.
    const std::shared_ptr<FullScreenAd> ad = ad_;
    if (ad) ad->NotifyDismissed();
    // Looked up after the notification, which may have changed what the runtime shows. An overlay
    // the runtime does not hold destroys its own object and leaves the runtime's current one
    // alone.
    if (AdsRuntime* runtime = AdsRuntime::Find(); runtime != nullptr && runtime->Overlay() == this) {
        runtime->CloseOverlay();
    } else {
        engine::Destroy(gameObject());
    }
}

}  // namespace platform::ads
