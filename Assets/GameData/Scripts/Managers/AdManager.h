// SPDX-License-Identifier: MIT
#pragma once

// The game's only door to advertising. It starts the ad component once at start-up and shows a
// rewarded video when the player wants an item recharged: a video watched to its reward recharges
// that item on the play controller. The music is paused while a video is on screen, and the
// player is told in a dialog ("Comment_NotReadyAd") when no video can be shown.
//
// The videos are named after the items ("Undo", "Shuffle", "Slot"); the ad settings list one
// rewarded-video unit under each name. The ad component must be on the scene before this
// facade is enabled: enabling subscribes to its rewarded-video events, disabling removes exactly
// those subscriptions.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace Nobrin::AdMob {
class AdMobManager;
}

namespace Lumiq {

class AdManager : public engine::Component {
public:
    static AdManager* Instance();
    static inline engine::Ref<AdManager> instance;

    // Starts the ad component (AdMobManager::Initialize).
    void Initialize();
    // A rewarded video of that name is loaded and can be shown.
    bool IsReadyReward(const std::string& name);
    // Shows the video of that name with the music paused, or the "Comment_NotReadyAd" dialog.
    void ShowRewardAd(const std::string& name);

    // ---- the ad component's rewarded-video events ----
    // The video was dismissed: the music resumes.
    void OnClosed(const std::string& name);
    // The video failed to present: the music resumes and the player sees "Comment_NotReadyAd".
    void OnShowRewardAdFailed(const std::string& name, const std::string& reason);
    // The viewer earned the reward: the music resumes and the item of that name is recharged once,
    // whatever the amount.
    void RewardEarned(const std::string& name, double amount);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The one-button dialog saying that no video is ready.
    static void ShowNotReadyMessage();

    engine::Ref<Nobrin::AdMob::AdMobManager> subscribedTo_;
    engine::Subscription closeSubscription_;
    engine::Subscription failSubscription_;
    engine::Subscription earnSubscription_;
};

}  // namespace Lumiq
