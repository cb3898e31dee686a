/*
 * Turns the times at which stamina and the coin bank fill up into scheduled local notifications.
 * Each kind reads the installed user state for its fire times and device storage for its on/off
 * switch, while a scheduler picked by platform either sends to the notification service or only
 * logs. ScheduleAllNotifications ties them together: it cancels what is pending, then converts
 * absolute times into delays, which the Android scheduler turns into local wall-clock times. All
 * callers share one scheduler, built and initialized by the first call that needs it, a cancel
 * included.
 */
#include "platform/NotificationManager.h"

#include <optional>

#include "core/Time.h"
#include "data/user/CoinBank.h"
#include "data/user/Stamina.h"
#include "data/user/UserData.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IStorageManager.h"
#include "framework/LocalizeUtil.h"
#include "platform/NotificationService.h"
#include "platform/PlatformServices.h"

namespace Vesk {
namespace {

using WriteKey = IStorageManager::WriteKey;

// Null until a GameManager exists; Enabled then falls back to the default and SetEnabled saves
// nothing.
IStorageManager* Storage() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->storageManager() : nullptr;
}

}  // namespace

class ScheduleType::StaminaRecoveryScheduleType final : public ScheduleType {
public:
    StaminaRecoveryScheduleType()
        : ScheduleType("local_notification_message_stamina",
                       static_cast<int32_t>(WriteKey::NOTIFICATION_STAMINA_RECOVERY_INT)) {}
    // With no user installed the list is empty, so this kind schedules nothing. The completion
    // time is returned unfiltered; one already in the past is dropped by the delay check in
    // ScheduleAllNotifications.
    std::vector<int64_t> GetFireTimeList() const override {
        const auto user = UserData::Instance();
        if (!user) {
            return {};
        }
        return {UserDataLogic::GetStaminaRecoveryCompleteTime(*user)};
    }
};

class ScheduleType::CoinBankScheduleType final : public ScheduleType {
public:
    CoinBankScheduleType()
        : ScheduleType("local_notification_message_coin_bank",
                       static_cast<int32_t>(WriteKey::NOTIFICATION_COIN_BANK_INT)) {}
    std::vector<int64_t> GetFireTimeList() const override {
        const auto user = UserData::Instance();
        if (!user) {
            return {};
        }
        return {UserDataLogic::GetCoinBankCoinMaxTime(*user)};
    }
};

bool ScheduleType::Enabled() const {
    IStorageManager* storage = Storage();
    const int32_t stored = storage != nullptr ? storage->LoadInt(static_cast<WriteKey>(_key),
                                                                 IStorageManager::DEFAULT_NOTIFICATION_ENABLED)
                                              : IStorageManager::DEFAULT_NOTIFICATION_ENABLED;
    return stored == 1;
}

// Only stores the choice: notifications already pending stay until the next
// ScheduleAllNotifications or ClearAllNotifications.
void ScheduleType::SetEnabled(bool enabled) {
    if (IStorageManager* storage = Storage()) {
        storage->SaveInt(static_cast<WriteKey>(_key), enabled ? 1 : 0);
    }
}

const std::array<std::shared_ptr<ScheduleType>, 2>& ScheduleType::ScheduleList() {
    static const std::array<std::shared_ptr<ScheduleType>, 2> list = {std::make_shared<StaminaRecoveryScheduleType>(),
                                                                      std::make_shared<CoinBankScheduleType>()};
    return list;
}

void BaseNotificationScheduler::Schedule(const std::string& /*title*/, const std::string& body,
                                         int64_t fireInMillisconds) {
    FrameworkDebug::Log("Schedule local notification in {} msec: {}", fireInMillisconds, body);
}

void NotificationScheduler::Initialize() {
    NotificationChannel channel;
    // Schedule sends under this same id, so the two must stay equal for notifications to land on
    // the registered channel.
    channel.id = ChannelId;
    channel.name = LocalizeUtil::GetText("local_notification_channel_name");
    channel.description = LocalizeUtil::GetText("local_notification_channel_desc");
    channel.importance = 4;
    channel.canBypassDnd = false;
    channel.canShowBadge = true;
    channel.enableLights = true;
    channel.enableVibration = false;
    channel.lockScreenVisibility = 0;
    PlatformServices::Current().notifications->RegisterChannel(channel);
}

void NotificationScheduler::Schedule(const std::string& title, const std::string& body, int64_t fireInMillisconds) {
    LocalNotification notification;
    notification.title = title;
    notification.text = body;
    notification.smallIcon = "icon_s";
    notification.largeIcon = "icon_l";
    // The phone reads the fire time as a local wall-clock reading.
    const Timestamp now = Clock::Now();
    // Example: at offsetMinutes 540 (UTC+9) with a delay of 5000, the sum is the Unix time plus
    // 540 * 60000 + 5000 = 32405000 ms. The cast keeps the product in 64 bits.
    notification.fireTime =
        now.unixMilliseconds + static_cast<int64_t>(now.offsetMinutes) * Timestamp::MS_PER_MINUTE + fireInMillisconds;
    PlatformServices::Current().notifications->SendNotification(notification, ChannelId);
}

void NotificationScheduler::ClearAll() {
    PlatformServices::Current().notifications->CancelAllNotifications();
}

namespace NotificationManager {
namespace {

std::unique_ptr<BaseNotificationScheduler>& Slot() {
    static std::unique_ptr<BaseNotificationScheduler> scheduler;
    return scheduler;
}

}  // namespace

// Later calls skip both the creation and Initialize. The reference stays valid until
// ResetForTesting destroys the scheduler, so fetch it anew instead of keeping it.
BaseNotificationScheduler& scheduler() {
    auto& slot = Slot();
    if (!slot) {
        // Android has the notification channel; any other platform gets the scheduler that only logs.
        if (PlatformServices::IsAndroid()) {
            slot = std::make_unique<NotificationScheduler>();
        } else {
            slot = std::make_unique<BaseNotificationScheduler>();
        }
        slot->Initialize();
    }
    return *slot;
}

// Unset and empty differ: unset makes ScheduleAllNotifications use the built-in list, while an
// empty vector makes it schedule nothing.
std::optional<std::vector<std::shared_ptr<ScheduleType>>>& TestKinds() {
    static std::optional<std::vector<std::shared_ptr<ScheduleType>>> kinds;
    return kinds;
}

void ResetForTesting() {
    Slot().reset();
    TestKinds().reset();
}

void SetKindsForTesting(std::vector<std::shared_ptr<ScheduleType>> kinds) {
    TestKinds() = std::move(kinds);
}

void ScheduleAllNotifications() {
    // Without this cancel, a repeated call would add second copies of notifications still pending
    // from the last one.
    scheduler().ClearAll();
    FrameworkDebug::Log("ローカル通知設定");
    const std::string title = LocalizeUtil::GetText("local_notification_title");
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto& list = ScheduleType::ScheduleList();
    const std::vector<std::shared_ptr<ScheduleType>> kinds =
        TestKinds() ? *TestKinds() : std::vector<std::shared_ptr<ScheduleType>>(list.begin(), list.end());
    for (const auto& kind : kinds) {
        if (!kind->Enabled()) {
            continue;
        }
        for (const int64_t time : kind->GetFireTimeList()) {
            const int64_t delay = time - now;
            // A delay of 999 or a negative one is not scheduled, 1000 is. The break leaves only
            // this kind's list, and the next kind is still examined.
            if (delay < 1000) {
                break;
            }
            scheduler().Schedule(title, LocalizeUtil::GetText(kind->MessageKey()), delay);
        }
    }
}

void ClearAllNotifications() {
    FrameworkDebug::Log("ローカル通知クリア");
    scheduler().ClearAll();
}

}  // namespace NotificationManager

}  // namespace Vesk
