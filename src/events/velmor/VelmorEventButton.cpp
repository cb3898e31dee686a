/*
 * Keeps the event's entry button in step with the user's schedule, and fills and closes the end
 * notice. The button caches one schedule: OnCreate looks it up, OnFrame repeats the search until
 * one turns up, and the click and both holding queries answer from that cache. The notice goes by
 * the event period instead of the shop period, and its OnCreate stores the schedule id that Close
 * later sends. User data may be absent, which both treat like having no schedule.
 */
#include "events/velmor/VelmorEventButton.h"

#include <string>
#include <utility>

#include "api/VelmorApiService.h"
#include "core/Format.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/user/EventState.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "events/velmor/VelmorCommon.h"
#include "framework/FrameworkDebug.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

// --- The entry button ---

void VelmorEventButton::Bind(Binder& bind) {
    bind.Child("eventButton", _button);
    bind.Child("exclamation", _exclamation);
    bind.Routine("OnClick", &VelmorEventButton::OnClick);
}

// Switches the first child and leaves this node's own flag alone, since OnFrame has to keep
// running while the body is hidden to find a schedule that starts later.
void VelmorEventButton::SetBodyActive(bool active) {
    if (GetNode().ChildCount() > 0) {
        GetNode().Child(0).SetActive(active);
    }
}

void VelmorEventButton::OnCreate() {
    const auto user = UserData::Instance();
    _velmorData = user != nullptr ? UserDataLogic::GetHeldVelmorShopData(*user, Clock::NowUnixMilliseconds()) : nullptr;
    if (_velmorData != nullptr) {
        ShowExclamation();
    } else {
        SetBodyActive(false);
    }
}

void VelmorEventButton::OnFrame() {
    const int64_t now = Clock::NowUnixMilliseconds();
    if (_velmorData != nullptr) {
        // Once a schedule is held the search below is never reached again. The comparison is
        // strict: with shopEndTime 1000 the body still shows at 1000 and is hidden at 1001.
        if (_velmorData->shopEndTime < now) {
            SetBodyActive(false);
        }
        return;
    }
    const auto user = UserData::Instance();
    _velmorData = user != nullptr ? UserDataLogic::GetHeldVelmorShopData(*user, now) : nullptr;
    if (_velmorData != nullptr) {
        SetBodyActive(true);
        ShowExclamation();
    }
}

// Works out the badge once per call. OnFrame calls it when a schedule is first found, not in each
// frame, so a later change needs another call.
void VelmorEventButton::ShowExclamation() {
    const auto user = UserData::Instance();
    const bool can = user != nullptr && UserDataLogic::CanVelmorRewardReceive(*user, Clock::NowUnixMilliseconds());
    if (_exclamation) {
        _exclamation->GetNode().SetActive(can);
    }
}

// The cached schedule can outlive its period, so the clock is asked again on each call.
bool VelmorEventButton::IsEventShopHolding() const {
    return _velmorData != nullptr && _velmorData->IsHeldEventShop(Clock::NowUnixMilliseconds());
}

bool VelmorEventButton::IsEventHolding() const {
    return _velmorData != nullptr && _velmorData->IsHeld(Clock::NowUnixMilliseconds());
}

Routine<> VelmorEventButton::OnClick() {
    if (_velmorData == nullptr) {
        co_return;
    }
    FrameworkDebug::Log("called VelmorEventButton#OnClick");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        co_return;
    }
    co_await host->ShowVelmorPage();
}

// --- The end notice ---

void VelmorEndNoticePopupScript::Bind(Binder& bind) {
    bind.Child("message", _messageText);
    bind.Child("noticeDisabled", _noticeDisabledToggle);
    Ref<Node> check;
    bind.Child("check", check);
    if (_noticeDisabledToggle && check) {
        _noticeDisabledToggle->checkmark = check;
    }
    bind.Routine("Close", &VelmorEndNoticePopupScript::Close);
}

void VelmorEndNoticePopupScript::OnCreate() {
    const auto user = UserData::Instance();
    const auto schedule =
        user != nullptr ? UserDataLogic::GetHeldVelmorData(*user, Clock::NowUnixMilliseconds()) : nullptr;
    // Set before the early return, so the toggle starts off even without a schedule;
    // velmorScheduleId then keeps its initial 0.
    _noticeDisabledToggle->SetIsOn(false, false);
    if (schedule == nullptr) {
        return;
    }
    velmorScheduleId = schedule->id;
    const std::string endTime = Format::Date(Timestamp::FromUnixMilliseconds(schedule->endTime).ToLocal(),
                                             LocalizeUtil::GetText("common_time_format_endtime"));
    _messageText->SetText(LocalizeUtil::GetText("velmor_end_notice_message", endTime));
}

Routine<> VelmorEndNoticePopupScript::Close() {
    if (_noticeDisabledToggle->IsOn()) {
        INetworkManager* network = VelmorScreens::Network();
        if (network == nullptr) {
            co_return;
        }
        // Destroyed at the end of this scope, so the block covers the request and is gone before
        // the popup closes.
        const VelmorScreens::HeldBlock block(*this);
        auto call = NetworkService::VelmorApiService::VelmorAnnouncementDisable(*network, velmorScheduleId,
                                                                                Clock::NowUnixMilliseconds());
        co_await std::move(call.routine);
    }
    // Closed whatever the answer: a refused request has already put the network-error screen up, and the skip is
    // recorded only by a successful one.
    ClosePopupOf(*this);
}

VESK_SCRIPT(VelmorEventButton);
VESK_SCRIPT(VelmorEndNoticePopupScript);

}  // namespace Vesk
