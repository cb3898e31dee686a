/*
 * Links the home page to the running theme event and tells the player when that event ends. The
 * entry button looks for an event with an open shop at creation and then on each frame until Take
 * stores one; after that its questions and its tap rest on the stored record. The notice popup
 * fills its text from the held event and keeps that event's id, which Close sends to the server if
 * the player has ticked the toggle.
 */
#include "events/themeevent/ThemeEventButton.h"

#include <string>
#include <utility>

#include "api/EventApiService.h"
#include "core/Format.h"
#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/user/EventState.h"
#include "data/user/UserData.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

// --- The entry button ---

void ThemeEventButton::Bind(Binder& bind) {
    bind.Child("eventButton", _eventButton);
    bind.Routine("OnClick", &ThemeEventButton::OnClick);
}

void ThemeEventButton::OnCreate() {
    const auto user = UserData::Instance();
    auto event = user != nullptr ? UserDataLogic::GetHeldEventShopData(*user, Clock::NowUnixMilliseconds()) : nullptr;
    if (event != nullptr) {
        Take(std::move(event));
    } else {
        // Only the child node is switched off; OnFrame goes on looking for an event, and Take
        // shows the button again.
        _eventButton->GetNode().SetActive(false);
    }
}

void ThemeEventButton::OnFrame() {
    const int64_t now = Clock::NowUnixMilliseconds();
    if (_eventData != nullptr) {
        // The record stays after the shop has closed, so the home page's questions keep answering for it.
        if (_eventData->shopEndTime < now) {
            _eventButton->GetNode().SetActive(false);
        }
        return;
    }
    const auto user = UserData::Instance();
    if (auto event = user != nullptr ? UserDataLogic::GetHeldEventShopData(*user, now) : nullptr) {
        Take(std::move(event));
    }
}

// The event must not be null, since its type is read at once to choose the sprite. If there is no
// sprite for that type, the button keeps the one it has.
void ThemeEventButton::Take(std::shared_ptr<Api::EventData> event) {
    _eventData = std::move(event);
    _eventButton->GetNode().SetActive(true);
    if (auto sprite = UiResourceUtil::GetThemeEventButtonSprite(_eventData->eventTypeId)) {
        _eventButton->sprite = std::move(sprite);
    }
}

bool ThemeEventButton::IsEventShopHolding() const {
    return _eventData != nullptr && _eventData->IsHeldEventShop(Clock::NowUnixMilliseconds());
}

bool ThemeEventButton::IsEventHolding() const {
    return _eventData != nullptr && _eventData->IsHeld(Clock::NowUnixMilliseconds());
}

// Does nothing until an event has been taken. The page is opened by the current main script, so
// without one the tap is only logged.
Routine<> ThemeEventButton::OnClick() {
    if (_eventData == nullptr) {
        co_return;
    }
    FrameworkDebug::Log("called ThemeEventButton#OnClick");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError("現在有効なMainScriptが見つかりません");
        co_return;
    }
    co_await host->ShowEventPage();
}

// --- The end notice ---

void ThemeEventEndNoticePopupScript::Bind(Binder& bind) {
    bind.Child("message", _messageText);
    bind.Child("noticeDisabled", _noticeDisabledToggle);
    bind.Child("logo", _eventLogo);
    Ref<Node> check;
    bind.Child("check", check);
    if (_noticeDisabledToggle && check) {
        _noticeDisabledToggle->checkmark = check;
    }
    bind.Routine("Close", &ThemeEventEndNoticePopupScript::Close);
}

void ThemeEventEndNoticePopupScript::OnCreate() {
    const auto user = UserData::Instance();
    const auto event = user != nullptr ? UserDataLogic::GetHeldEventData(*user, Clock::NowUnixMilliseconds()) : nullptr;
    // The toggle starts off, so closing the popup untouched makes no server call.
    _noticeDisabledToggle->SetIsOn(false, false);
    if (event == nullptr) {
        return;
    }
    // Kept for Close, which names the event to the server by this id. It stays 0 when no event is
    // held, and the texts then stay as the template has them.
    eventId = event->id;
    const std::string endTime = Format::Date(Timestamp::FromUnixMilliseconds(event->endTime).ToLocal(),
                                             LocalizeUtil::GetText("common_time_format_endtime"));
    const std::string name = LocalizeUtil::GetText("event_" + std::to_string(event->eventTypeId));
    _messageText->SetText(LocalizeUtil::GetText("event_end_notice_message", endTime, name));
    if (auto logo = UiResourceUtil::GetThemeEventLogoSprite(event->eventTypeId)) {
        _eventLogo->sprite = std::move(logo);
    }
}

Routine<> ThemeEventEndNoticePopupScript::Close() {
    auto* popup = GetComponent<PopupScript>();
    if (!_noticeDisabledToggle->IsOn()) {
        if (popup != nullptr) {
            popup->Close();
        }
        co_return;
    }
    GameManager* root = GameManager::Instance();
    IBlockerManager* blockers = root != nullptr ? root->blockerManager() : nullptr;
    INetworkManager* network = root != nullptr ? root->networkManager() : nullptr;
    if (blockers == nullptr || network == nullptr) {
        co_return;
    }
    // The popup's own address serves as the key, so ShowBlocker and HideBlocker refer to the same
    // block.
    const BlockKey key = static_cast<const void*>(this);
    blockers->ShowBlocker(key, true);
    auto call =
        NetworkService::EventApiService::EventAnnouncementDisable(*network, eventId, Clock::NowUnixMilliseconds());
    // Only the routine is moved out of the call; the result stays in it and is read once the wait
    // is over.
    co_await std::move(call.routine);
    blockers->HideBlocker(key);
    // After a failed call the popup stays open with the blocker gone, so the player can try again
    // or clear the toggle and close.
    if (call.result->IsSuccess() && popup != nullptr) {
        popup->Close();
    }
}

VESK_SCRIPT(ThemeEventButton);
VESK_SCRIPT(ThemeEventEndNoticePopupScript);

}  // namespace Vesk
