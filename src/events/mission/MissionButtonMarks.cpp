/*
 * Works the three marks by polling, since the user state may not be there when a mark is created.
 * The limited mark is judged afresh each frame because its period can run out on screen, while the
 * receivable mark is settled once and then left alone. The count badge polls nothing and shows
 * what its caller passes to SetCount.
 */
#include "events/mission/MissionButtonMarks.h"

#include <string>

#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"

namespace Vesk {

VESK_SCRIPT(MissionBadgeScript);
VESK_SCRIPT(MissionButtonScript);
VESK_SCRIPT(MissionCanReceiveBadgeScript);

void MissionBadgeScript::Bind(Binder& bind) {
    bind.Child("countText", _countText);
}

void MissionBadgeScript::SetCount(int32_t count) {
    // The parent is what gets hidden, so the badge goes as a whole with its number. The label must
    // be bound before the first call.
    Node* badge = _countText->GetNode().Parent();
    if (count <= 0) {
        if (badge != nullptr) {
            badge->SetActive(false);
        }
        return;
    }
    _countText->SetText(std::to_string(count));
    if (badge != nullptr) {
        badge->SetActive(true);
    }
}

void MissionButtonScript::Bind(Binder& bind) {
    bind.Child("limitedImage", _limitedImage);
}

void MissionButtonScript::OnCreate() {
    if (const auto user = UserData::Instance()) {
        _eventData = UserDataLogic::GetHeldEventData(*user, Clock::NowUnixMilliseconds());
    }
    ShowLimitedImage();
}

void MissionButtonScript::OnFrame() {
    // The search runs only until an event has been found; after that each frame costs no more than
    // the visibility test.
    if (_eventData == nullptr) {
        if (const auto user = UserData::Instance()) {
            _eventData = UserDataLogic::GetHeldEventData(*user, Clock::NowUnixMilliseconds());
        }
    }
    ShowLimitedImage();
}

void MissionButtonScript::ShowLimitedImage() {
    bool visible = false;
    // The end is inclusive: in the very millisecond of shopEndTime the mark still shows.
    if (_eventData != nullptr && _eventData->shopEndTime >= Clock::NowUnixMilliseconds()) {
        const auto type = EventTypeHolder::Instance().Find(_eventData->eventTypeId, nullptr);
        visible = type != nullptr && type->has_limited_mission;
    }
    // Only the mark is hidden, never the button's own node, so the mark can come back.
    _limitedImage->SetActive(visible);
}

void MissionCanReceiveBadgeScript::OnCreate() {
    Init();
}

void MissionCanReceiveBadgeScript::OnFrame() {
    Init();
}

void MissionCanReceiveBadgeScript::Init() {
    if (_done) {
        return;
    }
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    _done = true;
    bool any = false;
    for (const auto category :
         {MissionDataLogic::MissionCategory::Daily, MissionDataLogic::MissionCategory::EventDaily,
          MissionDataLogic::MissionCategory::Normal, MissionDataLogic::MissionCategory::EventNormal}) {
        // Once one category has something to receive, the short circuit skips the counts of the
        // others.
        any = any || MissionDataLogic::CanReceiveRewardMissionCount(*user, category) > 0;
    }
    GetNode().SetActive(any);
}

}  // namespace Vesk
