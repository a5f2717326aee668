// SPDX-License-Identifier: MIT
#include "GameData/Scripts/Managers/AdManager.h"

#include "GameData/Scripts/Controllers/PlayController.h"
#include "GameData/Scripts/InGame/ItemType.h"
#include "GameData/Scripts/Managers/AudioManager.h"
#include "GameData/Scripts/Managers/InstanceLookup.h"
#include "GameData/Scripts/UI/MessageBox/MessageController.h"
#include "Nobrin/AdMob/AdMobManager.h"
#include "engine/log/Log.h"
#include "platform/Localization.h"

namespace Lumiq {
namespace {

using Nobrin::AdMob::AdMobManager;

// Links the ad component's rewarded videos to the level in play. A request enters through
// ShowRewardAd, which either starts the video and pauses the music or opens the not-ready dialog;
// the outcome comes back later through the three handlers that OnEnable subscribes. The video's
// name travels the whole way, and RewardEarned compares it with the item names to choose the
// recharge. Each handler resumes the music itself, so none relies on another having run.
void ResumeMusic() {
    if (AudioManager* audio = AudioManager::Instance()) audio->ResumeMusic();
}

}  // namespace

AdManager* AdManager::Instance() { return FindInstance(instance); }

void AdManager::Initialize() {
    if (AdMobManager* ads = AdMobManager::Instance()) {
        ads->Initialize();
    } else {
        engine::Log("AdManager: no AdMobManager found; no rewarded videos this run");
    }
}

bool AdManager::IsReadyReward(const std::string& name) {
    AdMobManager* ads = AdMobManager::Instance();
    return ads != nullptr && ads->IsReadyRewardedVideo(name);
}

void AdManager::ShowRewardAd(const std::string& name) {
    AdMobManager* ads = AdMobManager::Instance();
    // The tests stop at the first failure, so a show is tried only for a video reported ready, and
    // the music is paused only once ShowRewardedVideo has returned true. A refused show falls
    // through to the dialog with the music untouched.
    if (ads != nullptr && ads->IsReadyRewardedVideo(name) && ads->ShowRewardedVideo(name)) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PauseMusic();
        return;
    }
    ShowNotReadyMessage();
}

void AdManager::ShowNotReadyMessage() {
    if (MessageController* messages = MessageController::Instance()) {
        messages->ShowMessage(MessageBoxType::Single, platform::Localization::Get("Comment_NotReadyAd"));
    } else {
        engine::Log("No dialog host for Comment_NotReadyAd");
    }
}

void AdManager::OnClosed(const std::string& name) {
    (void)name;
    ResumeMusic();
}

void AdManager::OnShowRewardAdFailed(const std::string& name, const std::string& reason) {
    (void)name;
    (void)reason;  // the player is not shown the SDK's reason
    ResumeMusic();
    ShowNotReadyMessage();
}

void AdManager::RewardEarned(const std::string& name, double amount) {
    (void)amount;  // one earned reward is one recharge, whatever the ad service grants
    ResumeMusic();
    PlayController* play = PlayController::Instance();
    if (name == ToString(ItemType::Undo)) {
        if (play != nullptr) play->ChargeUndoCount();
    } else if (name == ToString(ItemType::Shuffle)) {
        if (play != nullptr) play->ChargeShuffleCount();
    } else if (name == ToString(ItemType::Slot)) {
        if (play != nullptr) play->EnableLockedQueue();
    } else {
        return;  // a video of another name recharges nothing
    }
    // Reached only for the three item names. With no play controller the reward is logged and
    // nothing is stored for a later level.
    if (play == nullptr) engine::Log("AdManager: reward " + name + " earned with no level in play");
}

void AdManager::OnEnable() {
    AdMobManager* ads = AdMobManager::Instance();
    if (ads == nullptr) {
        engine::Log("AdManager: no AdMobManager to listen to; rewards will not arrive");
        return;
    }
    // The callbacks hold a Ref rather than the raw pointer: it yields null once this component is
    // destroyed, and a late event is then ignored.
    const engine::Ref<AdManager> self(this);
    closeSubscription_ = ads->OnRewardedVideoClose.Add([self](const std::string& name) {
        if (AdManager* m = self.Get()) m->OnClosed(name);
    });
    failSubscription_ = ads->OnRewardedVideoShowFailed.Add([self](const std::string& name, const std::string& reason) {
        if (AdManager* m = self.Get()) m->OnShowRewardAdFailed(name, reason);
    });
    earnSubscription_ = ads->OnRewardedVideoEarned.Add([self](const std::string& name, double amount) {
        if (AdManager* m = self.Get()) m->RewardEarned(name, amount);
    });
    // Remembers the very component subscribed to, so that OnDisable removes the handles there and
    // not from whatever Instance() finds by then.
    subscribedTo_ = ads;
}

void AdManager::OnDisable() {
    // Null when OnEnable found no ad component or when that component has since been destroyed;
    // then only the stored handles are reset.
    if (AdMobManager* ads = subscribedTo_.Get()) {
        ads->OnRewardedVideoClose.Remove(closeSubscription_);
        ads->OnRewardedVideoShowFailed.Remove(failSubscription_);
        ads->OnRewardedVideoEarned.Remove(earnSubscription_);
    }
    subscribedTo_.Reset();
    closeSubscription_ = {};
    failSubscription_ = {};
    earnSubscription_ = {};
}

}  // namespace Lumiq
