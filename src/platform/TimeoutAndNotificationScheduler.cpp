/*
 * Watches two signals, the engine's pause notice and a per-frame comparison of the active scene's
 * name, and turns them into scheduling or clearing of local notifications and a forced return to
 * the title. Pausing stores a deadline on the real-time clock, and resuming compares the clock
 * with it. The `_paused` flag links the two paths: it stays set through a forced return, so the
 * title scene's load does not schedule again what the pause already scheduled. The replaceable
 * hooks decide whether the main scene is loaded and how it is left.
 */
#include "platform/TimeoutAndNotificationScheduler.h"

#include "data/Constants.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/input/Pointer.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "platform/NotificationManager.h"

namespace Vesk {

VESK_SCRIPT(TimeoutAndNotificationScheduler);

namespace {

// Held in a function-local static, so the hooks exist on first use, whatever order static objects
// are built in.
TimeoutAndNotificationScheduler::MainSceneHooks& Hooks() {
    static TimeoutAndNotificationScheduler::MainSceneHooks hooks;
    return hooks;
}

bool IsMainSceneLoaded() {
    if (Hooks().isMainSceneLoaded) {
        return Hooks().isMainSceneLoaded();
    }
    return Engine::Instance().ActiveScene().Name() == Constants::Scenes::MainScene;
}

void GotoTitleScene() {
    if (Hooks().gotoTitleScene) {
        Hooks().gotoTitleScene();
    } else if (GameManager* root = GameManager::Instance()) {
        root->ReturnToTitleScene();
    }
}

/// The root has started and there is a user: before that, pause, resume and scene loads mean nothing here.
bool IsReady() {
    return GameManager::IsInitDone() && UserData::Instance() != nullptr;
}

// A missing user counts as an unfinished tutorial, so callers need no null check of their own.
bool HasFinishedTutorial() {
    const auto user = UserData::Instance();
    return user && TutorialManager::HasFinishedTutorial(*user);
}

}  // namespace

float TimeoutAndNotificationScheduler::DEBUG_TIMEOUT_SEC = 0;

void TimeoutAndNotificationScheduler::SetMainSceneHooks(MainSceneHooks hooks) {
    Hooks() = std::move(hooks);
}

// Records the scene already active, so that the first frame does not report it as newly loaded.
void TimeoutAndNotificationScheduler::OnStart() {
    Input::Paused().AddListener(*this, &TimeoutAndNotificationScheduler::OnApplicationPause);
    _lastScene = Engine::Instance().ActiveScene().Name();
}

void TimeoutAndNotificationScheduler::OnFrame() {
    // The engine has no scene-loaded notice; a change of the active scene's name is one.
    const std::string& scene = Engine::Instance().ActiveScene().Name();
    if (scene != _lastScene) {
        // Stored before the handler runs, so one change is reported once. Loading a scene of the
        // same name again goes unnoticed here.
        _lastScene = scene;
        OnSceneLoaded(scene);
    }
}

void TimeoutAndNotificationScheduler::OnApplicationPause(bool pause) {
    if (!IsReady()) {
        return;
    }
    FrameworkDebug::Log("OnApplicationPause {}", pause);
    if (!HasFinishedTutorial()) {
        return;
    }
    const auto now = static_cast<float>(Time::RealTime());
    if (pause) {
        NotificationManager::ScheduleAllNotifications();
        const float timeout = DEBUG_TIMEOUT_SEC > 0 ? DEBUG_TIMEOUT_SEC : static_cast<float>(Constants::TIMEOUT_SEC);
        // With a debug time-out of 30, a pause at second 100 gives a deadline of 130: a resume at
        // 130 is still in time, one at 131 is late.
        _timeoutTimeSinceStartUp = now + timeout;
        FrameworkDebug::Log("Pause: timeoutTimeSinceStartUp {}", _timeoutTimeSinceStartUp);
        _paused = true;
        return;
    }
    FrameworkDebug::Log("Resume: timeoutTimeSinceStartUp {} {}", now, _timeoutTimeSinceStartUp);
    if (now > _timeoutTimeSinceStartUp) {
        FrameworkDebug::Log("Go back title because of TIMEOUT!");
        if (IsMainSceneLoaded()) {
            // Disarms the deadline, so a further resume without a new pause cannot time out again.
            _timeoutTimeSinceStartUp = std::numeric_limits<float>::max();
            GotoTitleScene();
            // Must stay true until the title scene is noticed: `OnSceneLoaded` schedules only when
            // not paused, and the notifications from the pause are still in place.
            _paused = true;
            return;
        }
        _paused = false;
        return;
    }
    NotificationManager::ClearAllNotifications();
    _paused = false;
}

// The title scene needs a finished tutorial before it schedules; the main scene clears without
// that check.
void TimeoutAndNotificationScheduler::OnSceneLoaded(const std::string& sceneName) {
    if (!IsReady()) {
        return;
    }
    if (sceneName == Constants::Scenes::TitleScene) {
        FrameworkDebug::Log("TimeoutAndNotificationScheduler SceneLoaded ");
        if (!_paused && HasFinishedTutorial()) {
            NotificationManager::ScheduleAllNotifications();
        }
    } else if (sceneName == Constants::Scenes::MainScene) {
        NotificationManager::ClearAllNotifications();
    }
}

}  // namespace Vesk
