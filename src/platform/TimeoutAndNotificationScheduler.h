#pragma once

// Follows pause, resume and scene loads for the whole process: on pause it schedules the local notifications and arms
// a time-out; a resume in time clears them, and a resume after more than two hours away while the main scene is
// loaded goes back to the title scene, which logs in again. Nothing happens before the root's start-up, without a
// user state, or before the tutorial is finished.

#include <functional>
#include <limits>
#include <string>

#include "engine/Component.h"

namespace Vesk {

class TimeoutAndNotificationScheduler final : public Component {
public:
    /// The main scene's part, which a lower layer cannot see: whether it is loaded, and its way back to the title.
    /// The app installs them; by default they look at the active scene's name and use the root's way back.
    struct MainSceneHooks {
        std::function<bool()> isMainSceneLoaded;
        std::function<void()> gotoTitleScene;
    };
    static void SetMainSceneHooks(MainSceneHooks hooks);

    /// When above 0, replaces the two-hour time-out (seconds).
    static float DEBUG_TIMEOUT_SEC;

    bool Paused() const { return _paused; }
    float timeoutTimeSinceStartUp() const { return _timeoutTimeSinceStartUp; }

    /// What the engine reports; public so a test can drive them.
    void OnApplicationPause(bool pause);
    void OnSceneLoaded(const std::string& sceneName);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    float _timeoutTimeSinceStartUp = std::numeric_limits<float>::max();
    bool _paused = false;
    std::string _lastScene;
};

}  // namespace Vesk
