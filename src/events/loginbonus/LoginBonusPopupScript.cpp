/*
 * Shows the days of a login bonus and leads the player through it in three touches: today's reward
 * is presented, today is marked as received while the highlight moves on, and the popup closes.
 * Init has to come before the touches, since it sets the reward group, today's index and the first
 * phase. One highlight node is shared by all the day icons and is moved between them by changing
 * its parent. The popup only displays: the received index is read from the user data, and nothing
 * here writes it back.
 */
#include "events/loginbonus/LoginBonusPopupScript.h"

#include "data/master/ShopTables.h"
#include "data/user/LoginBonus.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/UiRectExtensions.h"
#include "engine/ui/Label.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"

namespace Vesk {

VESK_SCRIPT(LoginBonusPopupScript);
VESK_SCRIPT(LoginBonusItemIconScript);
VESK_SCRIPT(LoginBonusGetItermArea);

namespace {
constexpr double TURN_SECONDS = 6.0;
constexpr float FULL_TURN_DEGREES = 360.0F;
constexpr const char* PERIOD_FORMAT = "yyyy/MM/dd HH:mm";

// A label that is not bound is skipped, so a layout may leave it out.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}

/// The centre of an icon's reward, in the space of the icon's own node.
glm::vec2 RewardCentre(const ItemIconNumTextScript* item) {
    return item != nullptr ? UiRectExtensions::GetCenterPosition(item->GetNode()) : glm::vec2(0.0F);
}
}  // namespace

// Earlier tweens are ended first, so a repeated call does not leave two rotations running on one
// node. Starting from 0 makes a full turn end where it began, which hides the seam between loops;
// linear easing keeps the speed even at 360 / 6 = 60 degrees a second.
void StartTurning(Node& effect, const Lifetime& owner) {
    Tween::KillAll(effect);
    effect.transform.rotation = 0.0F;
    Tween::Rotate(effect, FULL_TURN_DEGREES, TURN_SECONDS).SetEase(Ease::Linear).SetLoops(-1).SetOwner(owner);
}

// --- One day ---

void LoginBonusItemIconScript::Bind(Binder& bind) {
    bind.Child("item", _itemCount);
    bind.Child("received", _receivedImage);
    bind.Child("day", _dayText);
}

// Both indexes count from 0. If today is 2, days 0 and 1 are marked as received, day 2 gets the
// highlight but no mark yet, and later days get neither. A today of -1 matches no day, so nothing
// is marked or highlighted.
void LoginBonusItemIconScript::Init(const ItemCountData& itemCountData, int32_t dayIndex, int32_t todayIndex,
                                    Node& effectRect) {
    SetDayText(dayIndex);
    SetIcon(itemCountData);
    SetReceived(dayIndex < todayIndex);
    if (dayIndex == todayIndex) {
        SetTodaySprite(effectRect);
    }
}

void LoginBonusItemIconScript::SetDayText(int32_t dayIndex) {
    SetText(_dayText, LocalizeUtil::GetText("loginbonus_day_title", dayIndex + 1));
}

void LoginBonusItemIconScript::SetIcon(const ItemCountData& itemCountData) {
    _item = itemCountData;
    if (ItemIconNumTextScript* item = _itemCount.Get()) {
        item->SetData(itemCountData, false);
    }
}

void LoginBonusItemIconScript::SetReceived(bool received) {
    if (Node* mark = _receivedImage.Get()) {
        mark->SetActive(received);
    }
}

// The mark's own active flag is the state; there is no separate field to keep in step. An icon
// without a mark reads as not received.
bool LoginBonusItemIconScript::IsReceived() const {
    const Node* mark = _receivedImage.Get();
    return mark != nullptr && mark->ActiveSelf();
}

void LoginBonusItemIconScript::SetTodaySprite(Node& effectRect) {
    // The effect becomes the icon's first child, so it is drawn behind everything of the icon.
    effectRect.SetParent(&GetNode());
    effectRect.SetSiblingIndex(0);
    // The centre is given in the icon's space, so the highlight must already be a child of the
    // icon when this position is set.
    effectRect.Rect().anchoredPosition = RewardCentre(_itemCount.Get());
    effectRect.SetActive(true);
}

// --- Today's reward ---

void LoginBonusGetItermArea::Bind(Binder& bind) {
    bind.Child("item", _itemCount);
    bind.Child("message", _message);
    bind.Child("effect", _getEffectRect);
}

void LoginBonusGetItermArea::Init(const ItemCountData& itemCountData) {
    if (ItemIconNumTextScript* item = _itemCount.Get()) {
        item->SetData(itemCountData, false);
    }
    SetText(_message, LocalizeUtil::GetText("loginbonus_massage_receive", itemCountData.GetItemName(true, false)));
    // The area is hidden when the popup is created and again by Close, so showing a reward has to
    // switch it on.
    GetNode().SetActive(true);
    if (Node* effect = _getEffectRect.Get()) {
        StartTurning(*effect, *this);
    }
}

void LoginBonusGetItermArea::Close() {
    GetNode().SetActive(false);
}

// --- The popup ---

void LoginBonusPopupScript::Bind(Binder& bind) {
    bind.Child("period", _bonusPeriodText);
    bind.Child("chara", _charaText);
    bind.Child("days", _itemAreaRect);
    bind.Child("todayEffect", _getEffectRect);
    bind.Child("getArea", _loginBonusGetItermArea);
    bind.Handler("OnTouchScreen", &LoginBonusPopupScript::OnTouchScreen);
}

void LoginBonusPopupScript::OnCreate() {
    _itemIcons.clear();
    if (Node* area = _itemAreaRect.Get()) {
        // The order in which the icons are found gives them their day numbers: the first is day 0.
        for (LoginBonusItemIconScript* icon : area->GetComponentsInChildren<LoginBonusItemIconScript>(true)) {
            _itemIcons.emplace_back(icon);
        }
    }
    if (LoginBonusGetItermArea* get = _loginBonusGetItermArea.Get()) {
        get->GetNode().SetActive(false);
    }
    if (Node* effect = _getEffectRect.Get()) {
        effect->SetActive(false);
    }
}

// Icons that no longer exist are left out, so an index counts the remaining ones. Init and
// OnTouchScreen both go through this list and so agree on which icon is which day.
std::vector<LoginBonusItemIconScript*> LoginBonusPopupScript::itemIcons() const {
    std::vector<LoginBonusItemIconScript*> icons;
    for (const auto& icon : _itemIcons) {
        if (icon) {
            icons.push_back(icon.Get());
        }
    }
    return icons;
}

// Gives the icon node that carries the highlight, or null while the highlight is hidden.
Node* LoginBonusPopupScript::EffectHolder() const {
    Node* effect = _getEffectRect.Get();
    return effect != nullptr && effect->ActiveSelf() ? effect->Parent() : nullptr;
}

// A day without a row in this group yields a default reward instead of failing.
ItemCountData LoginBonusPopupScript::DayReward(int32_t dayIndex) const {
    const auto row = LoginBonusDataHolder::Instance().GetLoginBonusData(dayIndex, _groupId);
    return row ? row->GetRewordData() : ItemCountData{};
}

// Converts the master-data schedule into the server's form, with times in milliseconds, and passes
// it on, so both kinds of schedule are shown by the same code.
void LoginBonusPopupScript::Init(const LoginBonusSchedule& schedule, int64_t now) {
    Api::UsersShowApiRes::LoginBonusSchedule converted;
    converted.id = schedule.id;
    converted.groupId = schedule.group_id;
    converted.startTime = schedule.start_time.ToUnixMilliseconds();
    converted.endTime = schedule.GetEndTime().ToUnixMilliseconds();
    Init(converted, now);
}

void LoginBonusPopupScript::Init(const Api::UsersShowApiRes::LoginBonusSchedule& schedule, int64_t /*now*/) {
    _loginBonusSchedule = schedule;
    _groupId = schedule.groupId;
    const auto user = UserData::Instance();
    // The stored value counts from 1, with 0 for nothing received: 3 becomes index 2, the third
    // day, and 0 or a missing user becomes -1. Today's reward is thus already counted when the
    // popup opens; its mark is held back until the second touch.
    _getIndex = (user ? UserDataLogic::GetLoginBonusLastReceivedIndex(*user, schedule.id) : 0) - 1;
    _touchPhase = TouchPhase::Default;

    SetText(_bonusPeriodText, LangData::ToLocalDateTimeString(schedule.startTime, PERIOD_FORMAT) + " 〜 " +
                                  LangData::ToLocalDateTimeString(schedule.endTime, PERIOD_FORMAT));
    Node* effect = _getEffectRect.Get();
    int32_t day = 0;
    for (LoginBonusItemIconScript* icon : itemIcons()) {
        if (effect != nullptr) {
            icon->Init(DayReward(day), day, _getIndex, *effect);
        }
        ++day;
    }
    // OnCreate hides the highlight, and it becomes active when the loop above finds today's icon.
    // If no day matched, there is nothing to turn.
    if (effect != nullptr && effect->ActiveSelf()) {
        StartTurning(*effect, *this);
    }
    SetText(_charaText, LocalizeUtil::GetText("loginbonus_massage_today"));
}

void LoginBonusPopupScript::OnTouchScreen() {
    switch (_touchPhase) {
        case TouchPhase::Default:
            if (LoginBonusGetItermArea* get = _loginBonusGetItermArea.Get()) {
                get->Init(DayReward(_getIndex));
            }
            // The phase moves on even if there is no reward area, so a layout without one cannot
            // hold the player here.
            _touchPhase = TouchPhase::GetItemDisplay;
            break;
        case TouchPhase::GetItemDisplay: {
            if (LoginBonusGetItermArea* get = _loginBonusGetItermArea.Get()) {
                get->Close();
            }
            const std::vector<LoginBonusItemIconScript*> icons = itemIcons();
            // The index can be -1, or lie past the last icon when the bonus has more days than the
            // layout; then no mark is set.
            if (_getIndex >= 0 && _getIndex < static_cast<int32_t>(icons.size())) {
                icons[static_cast<size_t>(_getIndex)]->SetReceived(true);
            }
            // With 7 icons, index 5 still has a next day, as 6 < 7, while index 6 does not and
            // ends with the completion text. For -1 the next day is the first icon.
            const bool next = _getIndex + 1 < static_cast<int32_t>(icons.size());
            if (Node* effect = _getEffectRect.Get()) {
                if (next) {
                    // The effect keeps turning as it moves.
                    icons[static_cast<size_t>(_getIndex) + 1]->SetTodaySprite(*effect);
                } else {
                    effect->SetActive(false);
                }
            }
            SetText(_charaText,
                    LocalizeUtil::GetText(next ? "loginbonus_massage_next" : "loginbonus_massage_complete"));
            _touchPhase = TouchPhase::NextItemDisplay;
            break;
        }
        // The phase stays here after closing; Init sets it back to the first one.
        case TouchPhase::NextItemDisplay:
            Close();
            break;
    }
}

void LoginBonusPopupScript::Close() {
    ClosePopupOf(*this);
}

}  // namespace Vesk
