// SPDX-License-Identifier: MIT
#pragma once

// What every full-screen ad of the stand-in shares (rewarded, rewarded interstitial,
// interstitial, app-open): its events, whether it can still be shown, and its presentation as a
// real overlay in the window (see AdOverlay).
//
// An ad is shown at most once: the first presentation, whether it opens or fails, uses it up.
// Events are raised from the frame loop after the moment they describe. Destroy forgets every
// listener and the reward callback; an ad destroyed while on screen leaves it at the next frame
// and reports nothing more.
//
// Ads are made by the formats' Load calls and shared: the overlay keeps the ad on screen alive.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "platform/ads/AdTypes.h"

namespace platform::ads {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    enum class Format { Rewarded, RewardedInterstitial, Interstitial, AppOpen };

    FullScreenAd(Format format, std::string adUnitId);
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    Format format() const { return format_; }
    const std::string& adUnitId() const { return adUnitId_; }

    // Neither shown (nor tried) yet, nor destroyed.
    bool CanShowAd() const { return !used_ && !destroyed_; }
    bool IsDestroyed() const { return destroyed_; }
    // Its overlay is on screen now.
    bool IsOnScreen() const;
    void Destroy();

    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<AdError> OnAdFullScreenContentFailed;
    engine::Event<AdValue> OnAdPaid;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<> OnAdClicked;

    // ---- from the overlay ----
    // The player tapped the ad itself.
    void NotifyClicked();
    // The countdown has run out: a rewarded ad grants its reward.
    void NotifyCountdownEnded();
    // The player closed the overlay.
    void NotifyDismissed();

protected:
    // What a rewarded format grants at the countdown's end (set by its constructor).
    Reward reward_;

    // Presents the ad, or reports why it cannot be (already shown, another ad on screen, the
    // stand-in set to fail). `onReward` is kept for the countdown's end.
    void Present(std::function<void(Reward)> onReward);
    // Raises an event of this ad later, from the frame loop, unless it is destroyed by then.
    // The ad must be shared (every format's Load makes it so).
    void Raise(std::function<void(FullScreenAd&)> raise, float seconds = 0.0f);
    // What every format's Load does: after the configured latency, `done` hears nothing (filled:
    // the format makes its ad then) or the error (not filled, no unit identifier). Without a
    // running world the load is dropped with a log line.
    static void PostLoad(const std::string& what, const std::string& adUnitId,
                         std::function<void(std::optional<AdError>)> done);

private:
    std::string Title() const;

    Format format_;
    std::string adUnitId_;
    bool used_ = false;
    bool destroyed_ = false;
    bool rewarded_ = false;  // the reward was granted
    std::function<void(Reward)> onReward_;
};

}  // namespace platform::ads
