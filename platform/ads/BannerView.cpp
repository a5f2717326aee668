// SPDX-License-Identifier: MIT
#include "platform/ads/BannerView.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "platform/ads/AdsRuntime.h"
#include "platform/ads/BannerPanel.h"

namespace platform::ads {

// Runs a banner from request to destruction. LoadAd settles the outcome and posts its delivery to
// the runtime; on success the posted step marks the view loaded, shows the strip and records an
// impression. The strip is drawn by a BannerPanel, made when the view is first shown with an ad
// loaded. Posted steps hold the view weakly and check destroyed_, so answers for a view that is
// gone are dropped.
BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position) {}

BannerView::~BannerView() {
    // Only a strip of the running world is ours to remove; a world being torn down removes its own.
    if (AdsRuntime::Find() != nullptr)
        if (BannerPanel* panel = panel_.Get()) engine::Destroy(panel->gameObject());
}

BannerPanel* BannerView::Panel() const { return panel_.Get(); }

bool BannerView::IsVisible() const { return loaded_ && shown_ && !destroyed_; }

void BannerView::LoadAd(const AdRequest& request) {
    (void)request;  // the stand-in serves every request alike
    if (destroyed_) return;
    AdsRuntime* runtime = AdsRuntime::Get();
    if (runtime == nullptr) {
        engine::Log("Ads stand-in: no running world; the banner load is dropped");
        return;
    }
    std::optional<AdError> error;
    // The outcome is fixed now and delivered after LoadLatency, so a fill rate changed in between
    // does not affect this load. An empty ID fails before any draw is made.
    if (adUnitId_.empty()) {
        error = AdError{kErrorInvalidRequest, "Invalid request: the ad unit ID is empty."};
    } else if (!runtime->DrawFill()) {
        error = AdError{kErrorNoFill, "No fill."};
    }
    runtime->Post(
        [weak = weak_from_this(), error] {
            const std::shared_ptr<BannerView> self = weak.lock();
            if (!self || self->destroyed_) return;
            if (error) {
                // A failed reload leaves loaded_ and the strip alone, so an earlier banner stays
                // up.
                self->OnBannerAdLoadFailed(*error);
                return;
            }
            self->loaded_ = true;
            // Each successful load counts as a new ad and may record one impression of its own.
            self->impressionRecorded_ = false;
            // A loaded banner shows itself; a listener may hide it again at once.
            self->SetShown(true);
            self->OnBannerAdLoaded();
            // Checked after the listeners have run: a banner they hid records its impression at a
            // later Show instead.
            if (self->IsVisible()) self->RecordImpression();
        },
        runtime->settings().LoadLatency);
}

void BannerView::Show() {
    if (destroyed_) return;
    SetShown(true);
    if (IsVisible()) RecordImpression();
}

void BannerView::Hide() {
    if (destroyed_) return;
    // Before an ad has arrived this has no lasting effect, since a completed load shows the
    // banner.
    SetShown(false);
}

void BannerView::Destroy() {
    // Nothing sets this back, so a destroyed view ignores LoadAd, Show and Hide, as well as
    // answers still waiting.
    destroyed_ = true;
    shown_ = false;
    loaded_ = false;
    if (BannerPanel* panel = panel_.Get()) engine::Destroy(panel->gameObject());
    panel_.Reset();
    OnBannerAdLoaded.RemoveAll();
    OnBannerAdLoadFailed.RemoveAll();
    OnAdFullScreenContentOpened.RemoveAll();
    OnAdFullScreenContentClosed.RemoveAll();
    OnAdPaid.RemoveAll();
    OnAdImpressionRecorded.RemoveAll();
    OnAdClicked.RemoveAll();
}

void BannerView::SetShown(bool shown) {
    shown_ = shown;
    if (!loaded_) return;  // nothing to draw before an ad has arrived
    BannerPanel* panel = panel_.Get();
    // Hiding just deactivates the panel, so a later Show reuses it.
    if (panel == nullptr && shown) {
        AdsRuntime* runtime = AdsRuntime::Get();
        if (runtime == nullptr) return;
        const bool sampleUnit = adUnitId_.rfind("ca-app-pub-3940256099942544/", 0) == 0;
        // shared_from_this requires the view to be owned by a shared_ptr.
        panel = BannerPanel::Create(shared_from_this(), sampleUnit || runtime->IsTestDevice());
        panel_ = panel;
    }
    if (panel != nullptr) panel->gameObject()->SetActive(shown);
}

void BannerView::RecordImpression() {
    if (impressionRecorded_) return;
    // Marked before posting, so hiding and showing again in the meantime cannot report the same ad
    // twice.
    impressionRecorded_ = true;
    AdsRuntime* runtime = AdsRuntime::Find();
    if (runtime == nullptr) return;
    // The amount is copied now; settings changed before delivery do not alter it.
    const AdValue value{runtime->settings().PaidCurrency, runtime->settings().PaidValueMicros,
                        AdValue::Precision::Estimated};
    runtime->Post([weak = weak_from_this(), value] {
        const std::shared_ptr<BannerView> self = weak.lock();
        if (!self || self->destroyed_) return;
        self->OnAdImpressionRecorded();
        self->OnAdPaid(value);
    });
}

void BannerView::NotifyClicked() {
    AdsRuntime* runtime = AdsRuntime::Find();
    if (runtime == nullptr) return;
    // The click is reported from a later frame, not inside the button's handler, so a listener may
    // destroy the view and its panel.
    runtime->Post([weak = weak_from_this()] {
        const std::shared_ptr<BannerView> self = weak.lock();
        if (self && !self->destroyed_) self->OnAdClicked();
    });
}

}  // namespace platform::ads
