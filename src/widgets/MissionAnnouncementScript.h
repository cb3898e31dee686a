#pragma once

// The mission toast: a banner that slides in from the top edge with a mission's title, its progress over its target,
// a bar and a clear mark, holds, and slides out again, then shows the next mission waiting, until none is left.
//
// Guarantees: the queue it shows is the mission rules' own (`MissionAnnouncementQueue`), which outlives every toast;
// what a banner shows is read when it is shown, so a mission that moved several times while waiting shows its latest
// value. At most one banner is on screen. A clear empties the queue and hides every live toast at once, without
// running the end of the slide it cuts short. The one toast belongs to the popup manager of the root object, so it
// lives for the whole run; `WireToPopupManager` makes the rules' request to show it reach that manager.

#include <memory>

#include "core/Signal.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "framework/popup/PopupManager.h"

namespace Vesk {

class Image;
class Label;
struct Sprite;

class MissionAnnouncementScript : public MissionAnnouncementBase {
public:
    static constexpr float MOVE_SEC = 0.5F;
    static constexpr float WAIT_SEC = 2.0F;

    /// Raised by `ClearDisplayMission`; every live toast hides on it.
    static inline Signal<> OnClearDisplayMissionAction;

    /// Queues a mission unless one with the same id waits already (whatever its kind).
    static void AddDisplayMission(int missionId, bool isVelmorMission);
    /// Empties the queue and hides a toast that is showing.
    static void ClearDisplayMission();
    /// Makes the rules' request to show the toast start the root popup manager's toast (the application calls it
    /// once; calling it again changes nothing).
    static void WireToPopupManager();

    Ref<Label> _missionTitleText;
    Ref<Label> _missionProgressText;
    Ref<Image> _missionProgressImage;
    Ref<Image> _missionClearImage;
    Ref<Image> _missionBgImage;
    Ref<Node> _backgroundRect;
    std::shared_ptr<const Sprite> _missionClearSprite;
    std::shared_ptr<const Sprite> _missionBgSprite;
    std::shared_ptr<const Sprite> _velmorMissionClearSprite;
    std::shared_ptr<const Sprite> _velmorMissionBgSprite;

    /// Starts showing the queued missions one after another; call it only while the toast is hidden.
    void DisplayMissionProgressAnnouncement() override;

    void Bind(Binder& bind) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine<> DisplayAnnouncementCor(int missionId, bool isVelmorMission);
    Routine<> PlayAnimation();
    void SetSprite(bool isVelmorMission);
    void SetText(int missionId, bool isVelmorMission);
    void SetProgress(int missionId, bool isVelmorMission);
    void OnAnimationComplete();
    void OnClearDisplayMission();

    Tween _animSeq;
};

}  // namespace Vesk
