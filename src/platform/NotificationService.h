#pragma once

// The phone's local notifications: one channel registered once, notifications scheduled at a local time, and all of
// them cancelled at once. The permission answer comes on the main thread; a stand-in may give it inside the request.

#include <cstdint>
#include <functional>
#include <string>

#include "core/Time.h"

namespace Vesk {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    std::string group;  // empty: none
    int32_t importance = 0;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    int32_t lockScreenVisibility = 0;
};

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    /// The device's local date and time at which it fires, as Unix ms of that wall-clock reading.
    int64_t fireTime = 0;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void RequestPermission(std::function<void(bool granted)> done) = 0;
};

}  // namespace Vesk
