/*
 * Plays the queued missions one after another on a single banner.
 * `DisplayMissionProgressAnnouncement` activates the node, takes the first entry and starts
 * `DisplayAnnouncementCor`, which fills in pictures, title and progress and then runs the slide.
 * The end of the slide takes the next entry and starts that routine again, or hides the node when
 * nothing waits. The queue is shared static state, so a mission added while a banner is on screen
 * joins the same chain. A clear reaches the instances through a static signal.
 */
#include "widgets/MissionAnnouncementScript.h"

#include <string>

#include "core/Fault.h"
#include "core/Format.h"
#include "data/master/MissionTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/MissionAnnouncementQueue.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/CanvasOrders.h"
#include "framework/popup/UiManagers.h"

namespace Vesk {

VESK_SCRIPT(MissionAnnouncementScript);

namespace {

/// The collaboration mission type whose title counts days: its text takes the mission's place in its series.
constexpr int VELMOR_TYPE_WITH_ORDER = 1;

/// Who hears the rules' request to show the toast: it lives as long as the process.
const Lifetime& Wiring() {
    static const Lifetime wiring;
    return wiring;
}

// Returns a shared owner of the picture, so it stays usable without the swatch it came from; a
// missing swatch gives null.
std::shared_ptr<const Sprite> SpriteOf(const Ref<Image>& swatch) {
    const Image* image = swatch.Get();
    return image != nullptr ? image->sprite : nullptr;
}

}  // namespace

void MissionAnnouncementScript::AddDisplayMission(int missionId, bool isVelmorMission) {
    MissionAnnouncementQueue::AddDisplayMission(missionId, isVelmorMission);
}

void MissionAnnouncementScript::ClearDisplayMission() {
    // The queue is emptied before the signal goes out, so a toast that hears it finds no entry
    // left to take.
    MissionAnnouncementQueue::Clear();
    OnClearDisplayMissionAction.Invoke();
}

void MissionAnnouncementScript::WireToPopupManager() {
    // Removing the old listener first keeps a single one however often this is called; two would
    // ask for the toast twice per request.
    MissionAnnouncementQueue::OnShowRequested.RemoveListeners(Wiring());
    MissionAnnouncementQueue::OnShowRequested.AddListener(Wiring(), [] {
        // The manager is looked up at each request, not captured when wiring, so this may run
        // before there is one. A request made without a manager is dropped.
        if (IPopupManager* popups = UiManagers::Current().popups) {
            popups->ShowMissionAnnouncement();
        }
    });
}

void MissionAnnouncementScript::Bind(Binder& bind) {
    bind.Child("title", _missionTitleText);
    bind.Child("progress", _missionProgressText);
    bind.Child("bar", _missionProgressImage);
    bind.Child("clear", _missionClearImage);
    bind.Child("bg", _missionBgImage);
    bind.Child("banner", _backgroundRect);
    // The four looks are drawn by the template's swatches, which never show themselves.
    Ref<Image> swatch;
    // One ref serves all four binds, so each picture must be read before the next bind points the
    // ref at another swatch.
    bind.Child("missionBg", swatch);
    _missionBgSprite = SpriteOf(swatch);
    bind.Child("missionClear", swatch);
    _missionClearSprite = SpriteOf(swatch);
    bind.Child("velmorBg", swatch);
    _velmorMissionBgSprite = SpriteOf(swatch);
    bind.Child("velmorClear", swatch);
    _velmorMissionClearSprite = SpriteOf(swatch);
}

void MissionAnnouncementScript::OnCreate() {
    if (auto* canvas = GetComponent<Canvas>()) {
        canvas->sortingOrder = CanvasOrders::MISSION_TOAST;
    }
    OnClearDisplayMissionAction.AddListener(*this, &MissionAnnouncementScript::OnClearDisplayMission);
}

void MissionAnnouncementScript::OnDestroy() {
    // The signal is static and outlives this toast, so the listener has to be taken off here.
    OnClearDisplayMissionAction.RemoveListener(*this, &MissionAnnouncementScript::OnClearDisplayMission);
    _animSeq.Kill();
}

void MissionAnnouncementScript::DisplayMissionProgressAnnouncement() {
    if (MissionAnnouncementQueue::Entries().empty()) {
        return;
    }
    GetNode().SetActive(true);
    // The empty check above guarantees an entry, which is why the result is dereferenced without a
    // test.
    const auto entry = MissionAnnouncementQueue::TakeNext();
    StartRoutine(DisplayAnnouncementCor(entry->missionId, entry->isVelmorMission));
}

Routine<> MissionAnnouncementScript::DisplayAnnouncementCor(int missionId, bool isVelmorMission) {
    // The contents are set before the first wait, so the banner already carries this mission when
    // it starts to move.
    SetSprite(isVelmorMission);
    SetText(missionId, isVelmorMission);
    SetProgress(missionId, isVelmorMission);
    co_await PlayAnimation();
}

void MissionAnnouncementScript::SetSprite(bool isVelmorMission) {
    if (Image* bg = _missionBgImage.Get()) {
        bg->sprite = isVelmorMission ? _velmorMissionBgSprite : _missionBgSprite;
    }
    if (Image* clear = _missionClearImage.Get()) {
        clear->sprite = isVelmorMission ? _velmorMissionClearSprite : _missionClearSprite;
    }
}

void MissionAnnouncementScript::SetText(int missionId, bool isVelmorMission) {
    std::string title;
    if (!isVelmorMission) {
        title = LocalizeUtil::GetText("mission_" + std::to_string(missionId));
    } else if (const auto row = VelmorMissionDataHolder::Instance().Find(missionId, nullptr)) {
        // The text is keyed by the mission's type, not its id: type 1 with order 3 asks for
        // "velmor_mission_1" with the argument 3, while type 2 asks for "velmor_mission_2" alone.
        // An ordinary mission 12 uses "mission_12". An id without a row is reported and leaves the
        // title empty.
        const std::string key = "velmor_mission_" + std::to_string(row->type);
        title = row->type == VELMOR_TYPE_WITH_ORDER ? LocalizeUtil::GetText(key, row->type_order)
                                                    : LocalizeUtil::GetText(key);
    } else {
        ReportFault("the collaboration mission table has no mission " + std::to_string(missionId));
    }
    if (Label* label = _missionTitleText.Get()) {
        label->SetText(title);
    }
}

void MissionAnnouncementScript::SetProgress(int missionId, bool isVelmorMission) {
    UserData& user = *UserData::Instance();
    int target = 0;
    int progress = 0;
    if (isVelmorMission) {
        const auto row = VelmorMissionDataHolder::Instance().Find(missionId, nullptr);
        // `SetText` runs earlier in the routine and has already reported a missing collaboration
        // row, so here the target just falls back to 0.
        target = row != nullptr ? row->clear_count : 0;
        progress = VelmorMissionDataLogic::GetMissionProgress(user, missionId);
    } else {
        const auto row = MissionDataHolder::Instance().Find(missionId, nullptr);
        if (row == nullptr) {
            ReportFault("the mission table has no mission " + std::to_string(missionId));
        }
        target = row != nullptr ? row->target_number : 0;
        progress = MissionDataLogic::GetMissionProgress(user, missionId);
    }
    // Progress beyond the target is cut off: 7 of 5 shows "5/5" with a full bar and the clear
    // mark, while 2 of 5 shows "2/5", fills the bar to 0.4 and hides the mark.
    const int shown = std::min(progress, target);
    if (Label* label = _missionProgressText.Get()) {
        label->SetText(Format::String("{0}/{1}", shown, target));
    }
    if (Image* bar = _missionProgressImage.Get()) {
        // A mission without a target counts as done rather than dividing by zero.
        bar->fill.amount = target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 1.0F;
    }
    if (Image* clear = _missionClearImage.Get()) {
        clear->GetNode().SetActive(shown >= target);
    }
}

Routine<> MissionAnnouncementScript::PlayAnimation() {
    co_await NextFrame{};
    // Looked up after the wait, so no raw pointer is carried across the suspended frame.
    Node* banner = _backgroundRect.Get();
    if (banner == nullptr) {
        co_return;
    }
    const Ref<Node> rect(*banner);
    // The tween's callbacks hold a ref and test it at each step, because the banner's node may go
    // away while the tween still runs.
    auto slideTo = [rect](float y) {
        return Tween::To(
                   *rect.Get(), [rect] { return rect ? rect->Rect().anchoredPosition.y : 0.0F; },
                   [rect](float at) {
                       if (rect) {
                           rect->Rect().anchoredPosition.y = at;
                       }
                   },
                   y, MOVE_SEC)
            .SetEase(Ease::Linear);
    };
    _animSeq = Tween::Sequence();
    // Y 0 is the shown position and the banner's own height the hidden one. A banner 120 high
    // moves to 0 in 0.5 s, holds for 2 s and moves to 120 in 0.5 s, so each mission takes about 3
    // s.
    _animSeq.Append(slideTo(0.0F));
    _animSeq.AppendInterval(WAIT_SEC);
    _animSeq.Append(slideTo(banner->Rect().sizeDelta.y));
    _animSeq.OnComplete([self = Ref<MissionAnnouncementScript>(this)] {
        if (self) {
            self->OnAnimationComplete();
        }
    });
    _animSeq.SetOwner(*this);
}

void MissionAnnouncementScript::OnAnimationComplete() {
    if (const auto next = MissionAnnouncementQueue::TakeNext()) {
        // Going through the whole routine again resets the pictures too, as the next mission may
        // be of the other kind.
        StartRoutine(DisplayAnnouncementCor(next->missionId, next->isVelmorMission));
        return;
    }
    GetNode().SetActive(false);
}

void MissionAnnouncementScript::OnClearDisplayMission() {
    _animSeq.Kill();
    // Back to the empty handle the toast had before its first slide.
    _animSeq = {};
    GetNode().SetActive(false);
}

}  // namespace Vesk
