// SPDX-License-Identifier: MIT
#pragma once

// The stand-in's banner: a strip drawn above the game at one of the seven positions. The view
// exists from construction; LoadAd asks for an ad for it, and a loaded banner shows itself at
// once (callers that want it hidden hide it in their loaded handler). Show and Hide only change
// whether it is drawn. Tapping a shown banner reports a click.
//
// Make it with std::make_shared: its answers reach it through a weak reference, so a view that
// is destroyed or released before they arrive simply hears nothing.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "platform/ads/AdTypes.h"

namespace platform::ads {

class BannerPanel;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool IsLoaded() const { return loaded_; }
    // Drawn now: loaded, not hidden, not destroyed.
    bool IsVisible() const;
    bool IsDestroyed() const { return destroyed_; }

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Removes the strip and forgets every listener.
    void Destroy();

    engine::Event<> OnBannerAdLoaded;
    engine::Event<AdError> OnBannerAdLoadFailed;
    engine::Event<> OnAdFullScreenContentOpened;
    engine::Event<> OnAdFullScreenContentClosed;
    engine::Event<AdValue> OnAdPaid;
    engine::Event<> OnAdImpressionRecorded;
    engine::Event<> OnAdClicked;

    // From the strip: the player tapped it.
    void NotifyClicked();
    // The strip on screen, if one has been made.
    BannerPanel* Panel() const;

private:
    void SetShown(bool shown);
    // An impression (and its paid value) for each load that reaches the screen.
    void RecordImpression();

    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    bool impressionRecorded_ = false;
    engine::Ref<BannerPanel> panel_;
};

}  // namespace platform::ads
