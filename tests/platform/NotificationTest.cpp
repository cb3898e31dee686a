/*
 * Checks which notifications reach the device and what a pause or a late resume does to them,
 * under a fixed wall clock. Tests swap in their own kinds, run a scheduling pass and read the
 * lists of the recording fake. The second fixture adds the scheduler component, raises the
 * engine's pause signal and lets one simulated frame last for hours. Kinds and main scene hooks
 * are static state, so the tear-down clears them for the next test.
 */
#include "core/Time.h"
#include "data/user/TutorialPhase.h"
#include "engine/input/Pointer.h"
#include "framework/IStorageManager.h"
#include "platform/NotificationManager.h"
#include "platform/PlatformFixture.h"
#include "platform/TimeoutAndNotificationScheduler.h"

namespace Vesk::Testing {
namespace {

/// A kind of notification whose fire times the test sets, kept on the stamina kind's storage key.
class TestKind final : public ScheduleType {
public:
    // The storage key is the same for both kinds of a test, so one stored switch governs them
    // together: saving 0 silences kind_a and kind_b alike.
    TestKind(std::string key, std::vector<int64_t> delays)
        : ScheduleType(std::move(key),
                       static_cast<int32_t>(IStorageManager::WriteKey::NOTIFICATION_STAMINA_RECOVERY_INT)),
          _delays(std::move(delays)) {}
    std::vector<int64_t> GetFireTimeList() const override {
        std::vector<int64_t> times;
        times.reserve(_delays.size());
        for (const int64_t delay : _delays) {
            // Delays are milliseconds from the moment of the call and keep the order given, which
            // need not be ascending.
            times.push_back(Clock::NowUnixMilliseconds() + delay);
        }
        return times;
    }

private:
    std::vector<int64_t> _delays;
};

class NotificationTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        NotificationManager::ResetForTesting();
        LoadTexts({"local_notification_title", "local_notification_channel_name", "local_notification_channel_desc",
                   "kind_a", "kind_b", "local_notification_message_stamina", "local_notification_message_coin_bank"});
        // The clock stands still, so the delays are exact.
        clock = std::make_unique<Clock::Override>(Clock::SetFixed(1'700'000'000'000, 540));
    }
    void TearDown() override {
        // The hooks capture the time-out fixture, so they must be dropped before it is destroyed.
        TimeoutAndNotificationScheduler::SetMainSceneHooks({});
        NotificationManager::ResetForTesting();
        clock.reset();
        PlatformTest::TearDown();
    }
    std::unique_ptr<Clock::Override> clock;
};

TEST_F(NotificationTest, OnAndroidEachEnabledKindIsScheduledWhileItsTimesAreASecondAway) {
    Install(DeviceKind::Android);
    MakeRoot();
    NotificationManager::SetKindsForTesting(
        {std::make_shared<TestKind>("kind_a", std::vector<int64_t>{999, 5000}),
         std::make_shared<TestKind>("kind_b", std::vector<int64_t>{1000, 500, 9000})});
    // Times are taken in order until one is less than 1000 ms away. kind_a opens with 999, so its
    // 5000 is not reached; kind_b sends 1000, stops at 500 and drops 9000.
    NotificationManager::ScheduleAllNotifications();
    ASSERT_EQ(notifications.channels.size(), 1U);
    const NotificationChannel& channel = notifications.channels[0];
    EXPECT_EQ(channel.id, "scheduled_channel");
    EXPECT_EQ(channel.name, "local_notification_channel_name");
    EXPECT_EQ(channel.importance, 4);
    EXPECT_TRUE(channel.canShowBadge && channel.enableLights);
    EXPECT_FALSE(channel.enableVibration || channel.canBypassDnd);
    EXPECT_EQ(notifications.cancels, 1);
    ASSERT_EQ(notifications.sent.size(), 1U);  // kind_a stops at 999 ms, kind_b after its 1000 ms
    const auto& [sent, channelId] = notifications.sent[0];
    EXPECT_EQ(channelId, "scheduled_channel");
    EXPECT_EQ(sent.title, "local_notification_title");
    EXPECT_EQ(sent.text, "kind_b");
    EXPECT_EQ(sent.smallIcon, "icon_s");
    EXPECT_EQ(sent.largeIcon, "icon_l");
    // Fired at the device's local wall-clock reading (9 hours ahead here) one second on.
    EXPECT_EQ(sent.fireTime, 1'700'000'000'000 + 540 * Timestamp::MS_PER_MINUTE + 1000);

    // Switched off on the device, the kind schedules nothing; only 1 counts as on.
    for (const int32_t stored : {0, 2}) {
        storage->SaveInt(IStorageManager::WriteKey::NOTIFICATION_STAMINA_RECOVERY_INT, stored);
        NotificationManager::ScheduleAllNotifications();
        EXPECT_EQ(notifications.sent.size(), 1U);
    }
    ScheduleType::ScheduleList()[0]->SetEnabled(true);
    EXPECT_EQ(storage->ints.at(static_cast<int32_t>(IStorageManager::WriteKey::NOTIFICATION_STAMINA_RECOVERY_INT)), 1);
    EXPECT_FALSE(ScheduleType::ScheduleList()[1]->Enabled() == false);  // never stored: on
    ScheduleType::ScheduleList()[1]->SetEnabled(false);
    EXPECT_FALSE(ScheduleType::ScheduleList()[1]->Enabled());
    // Three scheduling passes have run by now, and only the first registered the channel.
    EXPECT_EQ(notifications.channels.size(), 1U);
}

// The desktop device from the base set-up stays in place. A minute is well past the one-second
// limit, so it is the device kind that keeps the lists empty, and clearing does not reach the
// service either.
TEST_F(NotificationTest, OffAndroidNothingIsSent) {
    MakeRoot();
    NotificationManager::SetKindsForTesting({std::make_shared<TestKind>("kind_a", std::vector<int64_t>{60000})});
    NotificationManager::ScheduleAllNotifications();
    NotificationManager::ClearAllNotifications();
    EXPECT_TRUE(notifications.channels.empty());
    EXPECT_TRUE(notifications.sent.empty());
    EXPECT_EQ(notifications.cancels, 0);
}

class TimeoutTest : public NotificationTest {
protected:
    void SetUp() override {
        NotificationTest::SetUp();
        Install(DeviceKind::Android);
        MakeRoot();
        Frames(8);  // the root's start-up takes a few frames
        ASSERT_TRUE(GameManager::IsInitDone());
        user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
        NotificationManager::SetKindsForTesting(
            {std::make_shared<TestKind>("kind_a", std::vector<int64_t>{3'600'000})});
        TimeoutAndNotificationScheduler::SetMainSceneHooks(
            {.isMainSceneLoaded = [this] { return mainScene; }, .gotoTitleScene = [this] { ++titles; }});
        // The scene tree owns the component, so this pointer is only borrowed. The frame that
        // follows gives it a turn before a test pauses.
        scheduler = &Node::Create("Timeout").AddComponent<TimeoutAndNotificationScheduler>();
        Frames(1);
    }
    static void Pause(bool pause) { Input::Paused().Invoke(pause); }

    TimeoutAndNotificationScheduler* scheduler = nullptr;
    bool mainScene = true;
    int titles = 0;
};

TEST_F(TimeoutTest, AResumeAfterTwoHoursInTheMainSceneGoesBackToTheTitle) {
    Pause(true);
    EXPECT_TRUE(scheduler->Paused());
    EXPECT_EQ(notifications.sent.size(), 1U);
    Frames(1, 7200.0 - Time::FIXED_STEP);  // exactly the time-out: still in time
    Pause(false);
    EXPECT_EQ(titles, 0);
    EXPECT_FALSE(scheduler->Paused());
    EXPECT_EQ(notifications.cancels, 2);  // once before scheduling, once on the resume

    Pause(true);
    Frames(1, 7200.5);
    Pause(false);
    EXPECT_EQ(titles, 1);
    // Going back to the title leaves the scheduler in its paused state, unlike the resume in time
    // above.
    EXPECT_TRUE(scheduler->Paused());
    // The title scene loaded right after the return schedules nothing.
    const size_t sent = notifications.sent.size();
    scheduler->OnSceneLoaded("TitleScene");
    EXPECT_EQ(notifications.sent.size(), sent);
    scheduler->OnSceneLoaded("MainScene");
    // The first round made two cancels and the second pause one more before scheduling. That
    // leaves exactly one for the late resume and the two scene loads together.
    EXPECT_EQ(notifications.cancels, 4);
}

TEST_F(TimeoutTest, ALateResumeElsewhereKeepsTheNotificationsAndTheTimeOut) {
    mainScene = false;
    Pause(true);
    Frames(1, 8000.0);
    // Taken after the pause, whose own scheduling already cancelled once, so only the resume is
    // measured.
    const int cancels = notifications.cancels;
    Pause(false);
    EXPECT_EQ(titles, 0);
    EXPECT_FALSE(scheduler->Paused());
    EXPECT_EQ(notifications.cancels, cancels);
    // No run comes near 1e30 seconds, so this holds only while the time-out is still a real
    // deadline and not a huge "unset" value.
    EXPECT_LT(scheduler->timeoutTimeSinceStartUp(), 1e30F);
}

TEST_F(TimeoutTest, BeforeTheTutorialEndsNothingIsArmed) {
    // Overrides the finished tutorial from the set-up. The 9000 seconds that follow exceed the
    // 7200 limit, so only the phase can keep the title scene away.
    user->tutorialPhase.SetValue(TutorialPhase::_20_BATTLE_RULE_EXPLAIN_1);
    Pause(true);
    Frames(1, 9000.0);
    Pause(false);
    EXPECT_TRUE(notifications.sent.empty());
    EXPECT_EQ(titles, 0);
    EXPECT_FALSE(scheduler->Paused());
}

}  // namespace
}  // namespace Vesk::Testing
