/*
 * Checks reward videos in three layers: the placement and availability rules of AdUtil, the
 * waiting done by WaitForPlayAd, and the popup that pays out or explains a failure. The tests
 * raise the ad events by hand, in the order a phone might send them, and Frames moves the time on
 * for the waits. A video is over only when both its close and its outcome are known, or when a
 * failure or a time-out ends it. The popup tests also count the pauses of the music and the
 * rewards given.
 */
#include "core/Time.h"
#include "platform/AdUtil.h"
#include "platform/PlatformFixture.h"
#include "platform/RewardVideoPopupScript.h"
#include "platform/WaitForPlayAd.h"

namespace Vesk::Testing {
namespace {

using Util::AdResult;
using Util::WaitForPlayAd;
namespace AdUtil = Util::AdUtil;

// A small template for the popup under test. The hint starts inactive, so seeing it later means
// that the script switched it on.
constexpr const char* POPUP = R"(<node script="RewardVideoPopupScript" anchor="stretch" size="0 0">
  <image name="content" colour="#FFF4DC" size="560 280">
    <text name="hint" active="false" anchor="stretch" size="0 0"/>
    <button name="close" colour="#FF7BA6" anchor="top-right" size="64 64"/>
  </image>
</node>)";

class VideoTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        LoadTexts({"video_not_play_title", "video_not_get_reward", "reward_video_hint", "reward_video_error_no_ads",
                   "reward_video_error_load_fail_server", "reward_video_error_no_connection",
                   "reward_video_error_pacing_cap_reached", "reward_video_error_daily_cap_reached",
                   "reward_video_error_undefined", "reward_video_try_again_later", "reward_video_try_again_tomorrow"});
        WriteTemplate("Platform/RewardVideoPopup", POPUP);
    }

    // Sets the flag and also an end one day ahead, so the pass is both active and not yet expired.
    void PassActive() {
        user->monthlyPassStatus.isActive = true;
        user->monthlyPassStatus.expiredAt = Clock::NowUnixMilliseconds() + Timestamp::MS_PER_DAY;
    }

    // The number of frames in one second of game time. It is a double, so a test multiplies first
    // and cuts to whole frames last.
    static constexpr double SECOND_FRAMES = 1.0 / Time::FIXED_STEP;
};

TEST_F(VideoTest, PlacementsAndErrorTexts) {
    EXPECT_EQ(AdUtil::PlacementOf(AdUtil::Type::COIN_BANK), "CoinBank");
    EXPECT_EQ(AdUtil::PlacementOf(AdUtil::Type::VELMOR_SALE_SHOP), "VelmorSaleShop");
    // A type without a placement of its own falls back to the default one.
    EXPECT_EQ(AdUtil::PlacementOf(AdUtil::Type::INVALID), "DefaultRewardedVideo");
    // Each message is a reason and a piece of advice on two lines. Only the daily cap, 526, says
    // tomorrow, and the code -1 shows what an unknown error gets.
    const std::vector<std::pair<int, std::string>> cases = {
        {509, "reward_video_error_no_ads\nreward_video_try_again_later"},
        {510, "reward_video_error_load_fail_server\nreward_video_try_again_later"},
        {520, "reward_video_error_no_connection\nreward_video_try_again_later"},
        {524, "reward_video_error_pacing_cap_reached\nreward_video_try_again_later"},
        {526, "reward_video_error_daily_cap_reached\nreward_video_try_again_tomorrow"},
        {-1, "reward_video_error_undefined\nreward_video_try_again_later"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(WaitForPlayAd::ErrorMessageOf(code), text) << code;
    }
}

TEST_F(VideoTest, AvailabilityFollowsThePassThenTheMediationOnAPhone) {
    EXPECT_TRUE(AdUtil::AreRewardVideosAvailable());  // a desktop always has one
    Install(DeviceKind::Android);
    EXPECT_FALSE(AdUtil::AreRewardVideosAvailable());
    ads.available = true;
    EXPECT_TRUE(AdUtil::AreRewardVideosAvailable());
    // Ads are switched off again, so the pass alone must explain the last result.
    ads.available = false;
    PassActive();
    EXPECT_TRUE(AdUtil::AreRewardVideosAvailable());
}

TEST_F(VideoTest, OffAPhoneAVideoSucceedsAtOnce) {
    WaitForPlayAd wait(AdUtil::Type::DAILY_SHOP, nullptr);
    // No frame has run and no event has come, yet the wait is over, and nothing was asked of the
    // ad service.
    EXPECT_FALSE(wait.KeepWaiting());
    EXPECT_EQ(wait.result(), AdResult::Success);
    EXPECT_TRUE(ads.shown.empty());
}

TEST_F(VideoTest, APhoneVideoEndsOnlyOnceClosedWithAnOutcome) {
    Install(DeviceKind::Ios);
    const AdInfo info{.adNetwork = "net", .placementName = "p"};
    {
        // Rewarded before the close: over in the frame after the close.
        int opened = 0;
        // Making the wait already starts the video, so the placement is recorded before any frame
        // runs.
        WaitForPlayAd wait(AdUtil::Type::STAMINA_HEAL, [&] { ++opened; });
        EXPECT_EQ(ads.shown, (std::vector<std::string>{"StaminaHeal"}));
        ads.onAdOpened.Invoke(info);
        ads.onAdRewarded.Invoke(info);
        Frames(3);
        EXPECT_TRUE(wait.KeepWaiting());  // not closed yet
        ads.onAdClosed.Invoke(info);
        Frames(2);
        EXPECT_FALSE(wait.KeepWaiting());
        EXPECT_EQ(wait.result(), AdResult::Success);
        EXPECT_EQ(opened, 1);
        // A finished wait must let go of the events, or the next video's reward would reach it as
        // well.
        EXPECT_FALSE(ads.onAdRewarded.HasListeners());
    }
    {
        // Rewarded within ten seconds after the close.
        WaitForPlayAd wait(AdUtil::Type::COIN_BANK, nullptr);
        ads.onAdClosed.Invoke(info);
        // Nine seconds after the close is still inside the limit of ten, so the reward counts.
        Frames(static_cast<int>(9 * SECOND_FRAMES));
        ads.onAdRewarded.Invoke(info);
        Frames(2);
        EXPECT_EQ(wait.result(), AdResult::Success);
        EXPECT_FALSE(wait.KeepWaiting());
    }
    {
        // Nothing within ten seconds: a time-out, and a late reward is not heard.
        WaitForPlayAd wait(AdUtil::Type::COIN_BANK, nullptr);
        ads.onAdClosed.Invoke(info);
        // Stops five frames short of ten seconds, where the wait must still be open. The next ten
        // frames go about five past the limit, which leaves room for rounding.
        Frames(static_cast<int>(10 * SECOND_FRAMES) - 5);
        EXPECT_TRUE(wait.KeepWaiting());
        Frames(10);
        EXPECT_FALSE(wait.KeepWaiting());
        EXPECT_EQ(wait.result(), AdResult::TimeOut);
        EXPECT_EQ(wait.errorMessage(), "video_not_get_reward");
        ads.onAdRewarded.Invoke(info);
        EXPECT_EQ(wait.result(), AdResult::TimeOut);
    }
    {
        // A video that fails to show and never closes still ends, as a failure.
        WaitForPlayAd wait(AdUtil::Type::COIN_BANK, nullptr);
        // No close is sent here. Unlike a reward, a failure to show has to end the wait by itself.
        ads.onAdShowFailed.Invoke({.code = 526}, info);
        Frames(2);
        EXPECT_FALSE(wait.KeepWaiting());
        EXPECT_EQ(wait.result(), AdResult::Failure);
        EXPECT_EQ(wait.errorMessage(), "reward_video_error_daily_cap_reached\nreward_video_try_again_tomorrow");
    }
}

/// Counts what a video does to the music.
class MusicSound final : public RecordingSound {
public:
    int pauses = 0;
    int resumes = 0;
    void PauseBgm() override { ++pauses; }
    void ResumeBgm() override { ++resumes; }
};

class RewardVideoPopupTest : public VideoTest {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        // Installs the same managers again but with the counting sound in place of the usual one.
        // It has to follow the base SetUp, which would otherwise have the last word.
        UiManagers::Install({popups, blockers, &music, balloons});
    }
    MusicSound music;
    struct Shown {
        RewardVideoPopupScript* popup;
        std::shared_ptr<bool> done;
    };
    // Init comes before the popup is shown, so the type and the callback are in place when it
    // starts. The done flag turns true once the popup's run has ended.
    Shown Show(AdUtil::Type type) {
        auto& popup = Instantiate<RewardVideoPopupScript>("Platform/RewardVideoPopup");
        popup.Init(type, [this](int64_t time) { finished.push_back(time); });
        // Keeps the script object alive after its popup is gone, so a test can still ask it for
        // the outcome.
        kept = Ref<RewardVideoPopupScript>(popup).Keep();
        return {&popup, Run(popups->ShowPopup(popup.Popup()))};
    }
    // Receives one time for each reward given. An empty list means that the player got nothing.
    std::vector<int64_t> finished;
    std::shared_ptr<RewardVideoPopupScript> kept;
};

TEST_F(RewardVideoPopupTest, TheMonthlyPassSkipsTheVideo) {
    Install(DeviceKind::Android);
    PassActive();
    const int64_t before = Clock::NowUnixMilliseconds();
    auto shown = Show(AdUtil::Type::DAILY_SHOP);
    Frames(30);
    EXPECT_TRUE(*shown.done);
    EXPECT_TRUE(kept->IsSuccess());
    EXPECT_TRUE(kept->IsMonthlyPassEnabled());
    ASSERT_EQ(finished.size(), 1U);
    // The callback gets the time of the reward, which cannot lie before the popup was opened.
    EXPECT_GE(finished[0], before);
    EXPECT_TRUE(ads.shown.empty());
    EXPECT_EQ(music.pauses, 0);
}

TEST_F(RewardVideoPopupTest, AVideoThatIsSlowToOpenShowsTheHintThenRewards) {
    Install(DeviceKind::Android);
    auto shown = Show(AdUtil::Type::COIN_RUSH_RECOVERY);
    // After 200 frames the hint is still hidden, and after 320 it is shown, so the delay lies
    // between the two.
    Frames(200);
    EXPECT_EQ(ads.shown, (std::vector<std::string>{"CoinRushRecovery"}));
    EXPECT_FALSE(kept->IsHintShown());
    Frames(120);
    EXPECT_TRUE(kept->IsHintShown());
    const AdInfo info;
    ads.onAdOpened.Invoke(info);
    // No frame runs in between: the hint must go inside the opened event itself, not at a later
    // update.
    EXPECT_FALSE(kept->IsHintShown());
    ads.onAdRewarded.Invoke(info);
    ads.onAdClosed.Invoke(info);
    Frames(30);
    EXPECT_TRUE(*shown.done);
    EXPECT_TRUE(kept->IsSuccess());
    EXPECT_FALSE(kept->IsMonthlyPassEnabled());
    EXPECT_EQ(finished.size(), 1U);
    // The music paused for the video and came back when the popup went.
    EXPECT_EQ(music.pauses, 1);
    EXPECT_EQ(music.resumes, 1);
}

TEST_F(RewardVideoPopupTest, AFailedVideoExplainsItselfAndGivesNothing) {
    Install(DeviceKind::Android);
    auto shown = Show(AdUtil::Type::COIN_BANK);
    // Gives the popup time to open and start its video, so that the failure finds a listener.
    Frames(25);
    ads.onAdShowFailed.Invoke({.code = 520}, {});
    Frames(25);
    // The message lies on top of the video popup, which stays open beneath it until the player has
    // read the reason.
    ASSERT_EQ(popups->GetPopupCount(), 2);
    auto* message = popups->Top()->popup->GetComponent<MessagePopupScript>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->_titleText->Text(), "video_not_play_title");
    EXPECT_EQ(message->_note->Text(), "reward_video_error_no_connection\nreward_video_try_again_later");
    EXPECT_FALSE(*shown.done);
    Tap({0, -100});  // the message's OK
    Frames(30);
    EXPECT_TRUE(*shown.done);
    EXPECT_FALSE(kept->IsSuccess());
    EXPECT_TRUE(finished.empty());
}

TEST_F(RewardVideoPopupTest, ClosingBeforeTheOutcomeGivesNothingAndDropsTheVideo) {
    Install(DeviceKind::Android);
    auto shown = Show(AdUtil::Type::COIN_BANK);
    Frames(25);
    // Closes the popup while the video has no outcome yet, as a press of its close button would.
    kept->OnBtnClose();
    Frames(30);
    EXPECT_TRUE(*shown.done);
    EXPECT_FALSE(kept->IsSuccess());
    // The test still holds the script through kept, so the listeners must have been removed on
    // closing. The late reward below then finds nobody and gives nothing.
    EXPECT_FALSE(ads.onAdRewarded.HasListeners());
    ads.onAdRewarded.Invoke({});
    ads.onAdClosed.Invoke({});
    Frames(5);
    EXPECT_TRUE(finished.empty());
}

}  // namespace
}  // namespace Vesk::Testing
