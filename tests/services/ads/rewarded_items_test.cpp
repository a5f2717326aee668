// SPDX-License-Identifier: MIT
// Rewarded videos that recharge the items, end to end in a small play scene: the play
// controller's offer, the ad facade, the ad component, the stand-in's overlay with its countdown
// and close button, and what the player is left with: stocks, counters, sounds, music, dialogs
// and the snapshot.

#include <algorithm>
#include <string>
#include <vector>

#include "GameData/Scripts/InGame/ItemType.h"
#include "GameData/Scripts/Managers/AdManager.h"
#include "GameData/Scripts/Managers/AudioSourceType.h"
#include "Nobrin/AdMob/AdMobManager.h"
#include "Nobrin/AdMob/AdMobSettings.h"
#include "game/play/PlayScene.h"
#include "services/ads/AdsKit.h"

namespace {

using ads_test::CloseAd;
using ads_test::Showing;
using ads_test::StandIn;
using engine::AudioEvent;
using engine::GameObject;

// The first seven tiles hold no triple, so taking them fills the ordinary slots.
const std::vector<int> kPairs = {0, 0, 1, 1, 2, 2, 3, 4, 5, 3, 4, 5, 0, 1, 2};
// Length of every video in these tests, in seconds. The early-close tests leave after 1.0, so it
// must stay well above that; the full runs add 0.2 to be past the end.
constexpr double kVideo = 3.0;

class RewardedItems : public play_test::PlayScene {
protected:
    void SetUp() override {
        PlayScene::SetUp();
        // A music voice, so that pausing and resuming can be heard.
        GameObject* music = GameObject::Create("Music", audio->gameObject()->transform());
        music->AddComponent<engine::AudioSource>();
        music->AddComponent<Lumiq::AudioOutputSource>(Lumiq::AudioSourceType::Music);
        audio->musicClip = engine::AudioClip::Load(play_test::WriteWav(sounds, "music", 30.0));
        audio->Initialize();

        // Set before Begin initializes the ads, because the waits in the tests are worked out from
        // these delays. FillRate and FailToPresent are set here too, since single tests change
        // them.
        StandIn().InitializeLatency = 0.5f;
        StandIn().LoadLatency = 1.0f;
        StandIn().VideoLength = static_cast<float>(kVideo);
        StandIn().FillRate = 1.0f;
        StandIn().FailToPresent = false;

        // The ad component first: the facade subscribes to it when enabled.
        GameObject* services = GameObject::Create("AdServices");
        adMob = services->AddComponent<Nobrin::AdMob::AdMobManager>();
        adMob->settings = Nobrin::AdMob::AdMobSettings::Load();  // the shipped units
        ads = services->AddComponent<Lumiq::AdManager>();
    }

    // Starts the ads as the start-up does, then level 2 with the music on and every video loaded.
    void Begin() {
        ads->Initialize();
        StartAt(2);
        audio->PlayMusic();
        // ASSERT_TRUE returns from the enclosing function, so Begin has to stay void. All three
        // units are awaited because a test may use any of them at once.
        ASSERT_TRUE(tw.RunUntil([this] { return Ready("Undo") && Ready("Shuffle") && Ready("Slot"); }, 5.0));
        // Start-up leaves its own traces; dropping them lets a test compare the log as a whole or
        // search it for a missing word.
        ForgetSenses();
        log.Clear();
    }

    // Asks the component directly, not the facade, so it also works while the facade is disabled.
    // An unknown name is simply never ready.
    bool Ready(const std::string& name) const {
        for (const auto& unit : adMob->RewardedVideoList())
            if (unit->Name == name && unit->IsReady()) return true;
        return false;
    }

    // Counts only from the last MarkMusic onwards; before any mark it counts from the start of the
    // recording. The clip name filters out the sound effects.
    int MusicEvents(AudioEvent::Kind kind) {
        int n = 0;
        const auto& events = tw.backend().headlessAudio().Recorded();
        for (std::size_t i = musicFrom_; i < events.size(); ++i)
            if (events[i].kind == kind && events[i].clip == "music") ++n;
        return n;
    }
    // Moves the starting point instead of clearing the recording: with 7 events recorded, counting
    // begins at index 7, the next one to arrive.
    void MarkMusic() { musicFrom_ = tw.backend().headlessAudio().Recorded().size(); }

    bool HeardRefill() {
        // Kept in a local so that both iterators below come from the same vector.
        const std::vector<std::string> heard = HeardBesidesTaps();
        return std::find(heard.begin(), heard.end(), "refill") != heard.end();
    }

    Nobrin::AdMob::AdMobManager* adMob = nullptr;
    Lumiq::AdManager* ads = nullptr;

private:
    // An index into the recorded audio events, not a time.
    std::size_t musicFrom_ = 0;
};

TEST_F(RewardedItems, WatchedVideoRechargesTheEmptyItem) {
    Begin();
    // Both items run in one scene, so the second pass also shows that the first left the ad closed
    // and the music playing.
    for (const Lumiq::ItemType item : {Lumiq::ItemType::Undo, Lumiq::ItemType::Shuffle}) {
        const bool undo = item == Lumiq::ItemType::Undo;
        const std::string name(Lumiq::ToString(item));
        SCOPED_TRACE(name);
        auto count = [&] { return undo ? options->UndoCount() : options->ShuffleCount(); };
        engine::Text* counter = undo ? undoText : shuffleText;
        const int recharge = undo ? options->DefaultUndoCount : options->DefaultShuffleCount;
        // With an empty stock, asking for the item opens the offer of a video instead of using the
        // item.
        if (undo)
            options->SetUndoCount(0);
        else
            options->SetShuffleCount(0);
        // Without this and the mark below, the Shuffle pass could succeed on the refill sound and
        // music events of the Undo pass.
        ForgetSenses();
        MarkMusic();
        if (undo)
            play->DoUndo();
        else
            play->DoShuffle();
        ASSERT_EQ(DialogText(), Phrase("Comment_Charge"));
        Accept();

        ASSERT_NE(Showing(), nullptr);
        EXPECT_FALSE(messages->IsOpen());
        EXPECT_FALSE(audio->IsPlayingMusic());
        tw.Advance(kVideo - 1.0);
        EXPECT_EQ(count(), 0);  // nothing before the video has played out

        // 2.0 + 1.2 = 3.2 seconds, just past the end of the video. The ad is still open, so the
        // checks that follow tie the reward to the countdown and not to the close button.
        tw.Advance(1.2);
        EXPECT_EQ(count(), recharge);
        EXPECT_EQ(counter->text(), std::to_string(recharge));
        EXPECT_TRUE(HeardRefill());
        const std::vector<platform::HapticKind> felt = Felt();
        EXPECT_NE(std::find(felt.begin(), felt.end(), platform::HapticKind::Success), felt.end());
        EXPECT_TRUE(audio->IsPlayingMusic());  // resumed with the reward, under the closing ad

        CloseAd(tw);
        tw.Step(2);
        EXPECT_EQ(Showing(), nullptr);
        // Resumed twice (reward, then close): playing once, from where it paused.
        EXPECT_TRUE(audio->IsPlayingMusic());
        // One pause and one resume show that the second resume changed nothing; a Play event would
        // mean the clip had started again from the beginning.
        EXPECT_EQ(MusicEvents(AudioEvent::Kind::Pause), 1);
        EXPECT_EQ(MusicEvents(AudioEvent::Kind::Resume), 1);
        EXPECT_EQ(MusicEvents(AudioEvent::Kind::Play), 0);
        EXPECT_EQ(count(), recharge);
        // The line ends in 1 for both items although the stock rose to the item's default.
        EXPECT_TRUE(log.HasLine("Nobr:: Reward Video Ad Earned: " + name + " 1"));
    }
}

TEST_F(RewardedItems, VideoClosedEarlyRechargesNothing) {
    Begin();
    options->SetUndoCount(0);
    play->DoUndo();
    Accept();
    ASSERT_NE(Showing(), nullptr);
    tw.Advance(1.0);
    CloseAd(tw);
    // A whole video length more, so that a countdown still running after the close would be caught
    // paying out late.
    tw.Advance(kVideo);

    EXPECT_EQ(Showing(), nullptr);
    EXPECT_EQ(options->UndoCount(), 0);
    EXPECT_FALSE(HeardRefill());
    EXPECT_TRUE(audio->IsPlayingMusic());
    EXPECT_FALSE(messages->IsOpen());
    EXPECT_TRUE(log.HasLine("Nobr:: Reward Video Ad Close: Undo"));
    EXPECT_FALSE(log.Contains("Earned"));
}

TEST_F(RewardedItems, UsedUpVideoIsNotReadyUntilANewOneArrives) {
    Begin();
    // Changed only after Begin, so the videos already loaded can still be shown; only new loads
    // come back empty.
    StandIn().FillRate = 0.0f;  // the network goes away
    options->SetUndoCount(0);
    play->DoUndo();
    Accept();
    tw.Advance(kVideo + 0.2);
    CloseAd(tw);
    tw.Advance(11.0);  // two more passes, none filled
    ASSERT_EQ(options->UndoCount(), options->DefaultUndoCount);

    options->SetUndoCount(0);
    ForgetSenses();
    MarkMusic();
    // The log is compared as a whole below, so it must hold nothing but this one request: both
    // lines, in this order.
    log.Clear();
    play->DoUndo();
    Accept();
    EXPECT_EQ(Showing(), nullptr);
    EXPECT_EQ(DialogText(), Phrase("Comment_NotReadyAd"));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Nobr:: Rewarded Video Ad not ready: Undo",
                                                     "Nobr:: Could not found reward video name: Undo"}));
    EXPECT_TRUE(audio->IsPlayingMusic());
    // No video opens, so the music must not even be paused for a moment.
    EXPECT_EQ(MusicEvents(AudioEvent::Kind::Pause), 0);
    EXPECT_EQ(options->UndoCount(), 0);
    EXPECT_TRUE(IsPlaying());
    Accept();  // the one-button dialog only closes

    StandIn().FillRate = 1.0f;
    // Up to 5.0 seconds until the next loading pass, 1.0 for the load itself and 0.1 to spare.
    ASSERT_TRUE(tw.RunUntil([this] { return ads->IsReadyReward("Undo"); }, 5.0 + 1.0 + 0.1));
}

TEST_F(RewardedItems, FailedPresentationResumesTheMusicAndTellsThePlayer) {
    Begin();
    StandIn().FailToPresent = true;
    options->SetShuffleCount(0);
    MarkMusic();
    play->DoShuffle();
    Accept();
    EXPECT_EQ(Showing(), nullptr);
    tw.Step(2);

    EXPECT_EQ(DialogText(), Phrase("Comment_NotReadyAd"));
    EXPECT_TRUE(log.HasLine("Nobr:: Reward Video Ad Show Failed: Shuffle - The ad failed to present."));
    // The pause comes before the failure is known, so the failure has to bring its own resume;
    // there is no close to do it.
    EXPECT_EQ(MusicEvents(AudioEvent::Kind::Pause), 1);
    EXPECT_EQ(MusicEvents(AudioEvent::Kind::Resume), 1);
    EXPECT_TRUE(audio->IsPlayingMusic());
    EXPECT_EQ(options->ShuffleCount(), 0);
}

TEST_F(RewardedItems, ExtraSlotIsEarnedOnlyByAWatchedVideoAndSaved) {
    Begin();
    SetPatterns(kPairs);
    // These tiles carry patterns 0, 0, 1, 1, 2, 2, 3, so nothing matches and all seven stay in the
    // tray.
    TapAndSettle({0, 1, 2, 3, 4, 5, 6});
    ASSERT_EQ(DialogText(), Phrase("Comment_UnLockQueue"));

    // Closed early: the level stays in play with the full tray, and the next tile offers again.
    Accept();
    ASSERT_NE(Showing(), nullptr);
    tw.Advance(1.0);
    CloseAd(tw);
    tw.Step(2);
    EXPECT_TRUE(tray->IsExistLockedQueue());
    EXPECT_TRUE(IsPlaying());
    // The closed video is used up though it earned nothing, so a new one has to arrive first.
    ASSERT_TRUE(tw.RunUntil([this] { return Ready("Slot"); }, 6.1));
    TapAndSettle({7});
    ASSERT_EQ(DialogText(), Phrase("Comment_UnLockQueue"));

    ForgetSenses();
    Accept();
    ASSERT_NE(Showing(), nullptr);
    tw.Advance(kVideo + 0.2);
    EXPECT_FALSE(tray->IsExistLockedQueue());
    EXPECT_TRUE(HeardRefill());
    // Taken while the ad is still open: the unlock is saved with the reward, so leaving the game
    // before closing the ad would not lose it.
    const auto saved = Snapshot();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->QueueInfoList.back().IsLocked);
    CloseAd(tw);
    tw.Step(2);

    Tap(TileAt(12));  // the third tile of pattern 0 lands in the freed slot
    tw.Step();
    // Seven waiting tiles plus this one. Tile 7 only brought back the offer and never entered the
    // tray, or there would be nine.
    EXPECT_EQ(TrayRow().size(), 8u);
    tw.Advance(0.35);
    // The three tiles of pattern 0 have gone: 8 - 3 = 5.
    EXPECT_EQ(TrayRow().size(), 5u);
    EXPECT_TRUE(IsPlaying());
}

TEST_F(RewardedItems, OneEarnedRewardIsOneRechargeOfItsItem) {
    Begin();
    struct Case {
        const char* name;
        double amount;
        int undo;
        int shuffle;
        bool slotUnlocked;
    };
    // The amount has no effect: Undo gives 5 for 0, 1 and 10 alike. Names must match exactly, so
    // "undo" and "Bonus" change nothing. Slot stays last, because the loop resets the stocks but
    // never locks the slot again.
    const Case cases[] = {
        {"Undo", 0.0, 5, 0, false},      {"Undo", 1.0, 5, 0, false},  {"Undo", 10.0, 5, 0, false},
        {"Shuffle", 10.0, 0, 10, false}, {"Bonus", 1.0, 0, 0, false}, {"undo", 1.0, 0, 0, false},
        {"Slot", 3.0, 0, 0, true},
    };
    // Two different values, so that a recharge given to the wrong item shows up.
    options->DefaultUndoCount = 5;
    options->DefaultShuffleCount = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " x " + std::to_string(c.amount));
        options->SetUndoCount(0);
        options->SetShuffleCount(0);
        // Calls the facade's handler directly, with no video, so names and amounts outside the
        // settings can be tried.
        ads->RewardEarned(c.name, c.amount);
        EXPECT_EQ(options->UndoCount(), c.undo);
        EXPECT_EQ(options->ShuffleCount(), c.shuffle);
        EXPECT_EQ(!tray->IsExistLockedQueue(), c.slotUnlocked);
    }
}

TEST_F(RewardedItems, MusicSwitchedOffStaysSilentThroughAVideo) {
    Begin();
    options->SetIsMusicOn(false);
    tw.Advance(1.2);  // faded out and stopped
    ASSERT_FALSE(audio->IsPlayingMusic());
    options->SetUndoCount(0);
    play->DoUndo();
    Accept();
    tw.Advance(kVideo + 0.2);
    CloseAd(tw);
    tw.Step(2);
    // Neither the reward nor the close may start music that the option has stopped.
    EXPECT_FALSE(audio->IsPlayingMusic());
    EXPECT_EQ(options->UndoCount(), options->DefaultUndoCount);
}

TEST_F(RewardedItems, DisabledFacadeHearsNothingAndReEnablingSubscribesOnce) {
    Begin();
    int earnedHeard = 0;
    // A second listener beside the facade proves that the reward was really sent. It refers to a
    // local, so no reward may arrive after the test body ends.
    adMob->OnRewardedVideoEarned.Add([&](const std::string&, double) { ++earnedHeard; });
    options->SetUndoCount(0);

    ads->SetEnabled(false);
    // Disabling cuts the facade off from the component's events, but a direct call still shows the
    // video.
    ads->ShowRewardAd("Undo");
    tw.Advance(kVideo + 0.2);
    CloseAd(tw);
    tw.Step(2);
    EXPECT_EQ(earnedHeard, 1);  // the component's other listeners still hear it
    EXPECT_EQ(options->UndoCount(), 0);

    // Switched on, off and on again, so that a subscription left behind by one round would pile up
    // with the next.
    ads->SetEnabled(true);
    ads->SetEnabled(false);
    ads->SetEnabled(true);
    // The first video was used up while the facade was disabled; the component loads the next one
    // regardless.
    ASSERT_TRUE(tw.RunUntil([this] { return Ready("Undo"); }, 6.1));
    ads->ShowRewardAd("Undo");
    tw.Advance(kVideo + 0.2);
    CloseAd(tw);
    tw.Step(2);
    EXPECT_EQ(earnedHeard, 2);
    EXPECT_EQ(options->UndoCount(), options->DefaultUndoCount);
}

}  // namespace
