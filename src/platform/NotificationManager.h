#pragma once

// Local notifications while the app is in the background: when the stamina and when the coin bank will be full, on one
// channel. The player switches each kind on or off in the settings; the choice is kept on the device. The scheduler is
// made and its channel registered the first time the manager is used, with the texts of the language of that moment.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vesk {

class ScheduleType {
public:
    virtual ~ScheduleType() = default;
    const std::string& MessageKey() const { return _messageKey; }
    /// Stored on the device: on when the stored value is 1 (and by default), off for any other value.
    virtual bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    /// When the notifications of this kind should fire, in Unix ms, in order; from the installed user state.
    virtual std::vector<int64_t> GetFireTimeList() const = 0;

    class StaminaRecoveryScheduleType;
    class CoinBankScheduleType;
    /// The stamina kind, then the coin-bank kind.
    static const std::array<std::shared_ptr<ScheduleType>, 2>& ScheduleList();

protected:
    ScheduleType(std::string messageKey, int32_t storageKey) : _messageKey(std::move(messageKey)), _key(storageKey) {}

private:
    std::string _messageKey;
    int32_t _key;
};

/// Talks to the platform's local notifications. The base only logs, for platforms without them.
class BaseNotificationScheduler {
public:
    virtual ~BaseNotificationScheduler() = default;
    virtual void Initialize() {}
    virtual void Schedule(const std::string& title, const std::string& body, int64_t fireInMillisconds);
    virtual void ClearAll() {}
};

/// The Android form: one channel, "scheduled_channel".
class NotificationScheduler final : public BaseNotificationScheduler {
public:
    static constexpr const char* ChannelId = "scheduled_channel";
    void Initialize() override;
    void Schedule(const std::string& title, const std::string& body, int64_t fireInMillisconds) override;
    void ClearAll() override;
};

namespace NotificationManager {
/// Cancels all notifications, then schedules each enabled kind's fire times that are at least a second away.
void ScheduleAllNotifications();
void ClearAllNotifications();
BaseNotificationScheduler& scheduler();
/// Forgets the scheduler, so the next use makes and registers it again (tests).
void ResetForTesting();
/// The kinds that ScheduleAllNotifications walks: ScheduleType::ScheduleList() unless a test gives its own.
void SetKindsForTesting(std::vector<std::shared_ptr<ScheduleType>> kinds);
}  // namespace NotificationManager

}  // namespace Vesk
