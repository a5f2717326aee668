// SPDX-License-Identifier: MIT
#include "platform/ads/FullScreenAd.h"

#include <utility>

#include "engine/log/Log.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/AdsRuntime.h"

namespace platform::ads {

// Takes one ad from its presentation to its dismissal. Present either picks an error or opens the
// overlay, and the Notify methods carry on from there as the overlay reports taps, the countdown's
// end and the closing. Listeners are not called directly: each event goes through Raise, which
// posts it to the runtime. The flags used_, destroyed_ and rewarded_ only ever go from false to
// true, so an ad cannot be reset.
FullScreenAd::FullScreenAd(Format format, std::string adUnitId) : format_(format), adUnitId_(std::move(adUnitId)) {}

bool FullScreenAd::IsOnScreen() const {
    const AdsRuntime* runtime = AdsRuntime::Find();
    const AdOverlay* overlay = runtime != nullptr ? runtime->Overlay() : nullptr;
    return overlay != nullptr && overlay->ad().get() == this;
}

void FullScreenAd::Destroy() {
    destroyed_ = true;
    onReward_ = nullptr;
    OnAdFullScreenContentOpened.RemoveAll();
    OnAdFullScreenContentClosed.RemoveAll();
    OnAdFullScreenContentFailed.RemoveAll();
    OnAdPaid.RemoveAll();
    OnAdImpressionRecorded.RemoveAll();
    OnAdClicked.RemoveAll();
    // An overlay showing this ad notices at its next frame and leaves.
}

std::string FullScreenAd::Title() const {
    switch (format_) {
        case Format::Rewarded: return "Video ad";
        case Format::RewardedInterstitial: return "Video ad";
        case Format::Interstitial: return "Ad";
        case Format::AppOpen: return "Welcome back";
    }
    return "Ad";
}

void FullScreenAd::Raise(std::function<void(FullScreenAd&)> raise, float seconds) {
    AdsRuntime* runtime = AdsRuntime::Find();
    if (runtime == nullptr) return;
    // The event keeps its ad alive until it is delivered: a dismissed ad that nobody else holds
    // any more still reports its dismissal.
    runtime->Post(
        [self = shared_from_this(), raise = std::move(raise)] {
            // Tested at delivery, not when posting, so Destroy also silences events that are
            // already queued.
            if (!self->destroyed_) raise(*self);
        },
        seconds);
}

void FullScreenAd::PostLoad(const std::string& what, const std::string& adUnitId,
                            std::function<void(std::optional<AdError>)> done) {
    AdsRuntime* runtime = AdsRuntime::Get();
    if (runtime == nullptr) {
        engine::Log("Ads stand-in: no running world; the " + what + " load is dropped");
        return;
    }
    // The outcome is settled at the request and only its delivery waits for the latency. The empty
    // identifier is tested first, so such a request does not use up a DrawFill call.
    std::optional<AdError> error;
    if (adUnitId.empty()) {
        error = AdError{kErrorInvalidRequest, "Invalid request: the ad unit ID is empty."};
    } else if (!runtime->DrawFill()) {
        error = AdError{kErrorNoFill, "No fill."};
    }
    runtime->Post([done = std::move(done), error] { done(error); }, runtime->settings().LoadLatency);
}

void FullScreenAd::Present(std::function<void(Reward)> onReward) {
    if (destroyed_) return;  // a destroyed ad has nobody left to tell
    AdsRuntime* runtime = AdsRuntime::Get();
    if (runtime == nullptr) return;

    std::optional<AdError> problem;
    // The order decides which error is reported: showing an ad again while it is itself on screen
    // gives "already shown", not "another ad".
    if (used_) {
        problem = AdError{kErrorAlreadyShown, "The ad has already been shown."};
    } else if (runtime->IsShowingFullScreenAd()) {
        problem = AdError{kErrorAnotherAdShowing, "Another ad is already on screen."};
    } else if (runtime->settings().FailToPresent) {
        problem = AdError{kErrorPresentation, "The ad failed to present."};
    }
    // Set only after the test of used_ above, which would otherwise refuse the first presentation
    // too.
    used_ = true;  // a presentation, opened or failed, uses the ad up
    if (problem) {
        Raise([error = *problem](FullScreenAd& ad) { ad.OnAdFullScreenContentFailed(error); });
        return;
    }

    // Stored only once the ad is going to open, so a failed presentation never keeps or calls the
    // callback.
    onReward_ = std::move(onReward);
    runtime->OpenOverlay(shared_from_this(), Title(),
                         format_ == Format::Rewarded || format_ == Format::RewardedInterstitial);
    Raise([](FullScreenAd& ad) { ad.OnAdFullScreenContentOpened(); });
    Raise([](FullScreenAd& ad) { ad.OnAdImpressionRecorded(); });
    const AdsStandInSettings& s = runtime->settings();
    // The paid value is copied into the task here, so a settings change before delivery does not
    // alter it.
    Raise([value = AdValue{s.PaidCurrency, s.PaidValueMicros, AdValue::Precision::Estimated}](FullScreenAd& ad) {
        ad.OnAdPaid(value);
    });
}

void FullScreenAd::NotifyClicked() {
    Raise([](FullScreenAd& ad) { ad.OnAdClicked(); });
}

void FullScreenAd::NotifyCountdownEnded() {
    // An ad presented without a callback stops here, and rewarded_ keeps a repeated call from
    // granting the reward twice.
    if (rewarded_ || !onReward_) return;
    rewarded_ = true;
    Raise([reward = reward_](FullScreenAd& ad) {
        // Tested again at delivery because a dismissal delivered in between clears the callback,
        // and calling an empty std::function throws.
        if (ad.onReward_) ad.onReward_(reward);
    });
}

void FullScreenAd::NotifyDismissed() {
    Raise([](FullScreenAd& ad) {
        ad.OnAdFullScreenContentClosed();
        // Cleared inside the posted task, not at once, so the callback stays in place until the
        // dismissal itself is delivered.
        ad.onReward_ = nullptr;
    });
}

}  // namespace platform::ads
