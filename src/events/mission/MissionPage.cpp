/*
 * Fetches the missions, keeps the rows of each category and lays out the chosen one with its
 * progress, remaining time and badges. Open fills rows and badges, then Init draws the tab; a tab
 * tap changes the category and draws from the kept rows, with no new request. A receive tap goes
 * from the row through its callback to the page, which sends the missions one by one, shows the
 * rewards, and only then records them in the user data and rebuilds the tab. OnFrame watches for
 * the end of the held event and has its two tabs closed.
 */
#include "events/mission/MissionPage.h"

#include <algorithm>
#include <string>
#include <utility>

#include "api/MissionApiService.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "data/api/KeptRecords.h"
#include "data/master/MissionTables.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/GameDay.h"
#include "data/user/ItemLedger.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/ScrollView.h"
#include "events/mission/MissionButtonMarks.h"
#include "framework/FrameworkDebug.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"
#include "tower/common/TowerScreens.h"
#include "widgets/RewardPopups.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(MissionRemainingAreaScript);
VESK_SCRIPT(MissionProgressAreaScript);
VESK_SCRIPT(MissionListItemScript);
VESK_SCRIPT(MissionListScript);
VESK_SCRIPT(MissionPageScript);

namespace {

constexpr const char* NO_HOST = "現在有効なMainScriptが見つかりません";
constexpr int32_t BEGINNER_LABEL = 7;
// The first count shown without the sign: 9999 still takes the format with it, 10000 does not.
constexpr int32_t LARGE_REWARD_COUNT = 10000;
constexpr int32_t NORMAL_DIFFICULTY = 0;
constexpr int32_t HARD_DIFFICULTY = 1;
// These three index the host's bottom bar. The two EVENT_ constants after them index this page's
// own tab bar, so the equal values 2 and 3 have nothing to do with each other.
constexpr int TOWER_TAB = 1;
constexpr int WORLD_TAB = 2;
constexpr int GACHA_TAB = 3;
constexpr int EVENT_DAILY_TAB = 2;
constexpr int EVENT_NORMAL_TAB = 3;

using MissionType = MissionDataLogic::MissionType;

// This helper and the two after it skip a part whose reference is empty, so rows and page can set
// each part without a check of their own.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* each = label.Get()) {
        each->SetText(text);
    }
}

void SetActive(const Ref<Node>& node, bool active) {
    if (Node* each = node.Get()) {
        each->SetActive(active);
    }
}

void SetInteractable(const Ref<Selectable>& button, bool interactable) {
    if (Selectable* each = button.Get()) {
        each->interactable = interactable;
    }
}

using TowerScreens::ScreenBlock;

int64_t NowMs() {
    return Clock::NowUnixMilliseconds();
}

}  // namespace

// --- Remaining time -----------------------------------------------------------------------------------------------

void MissionRemainingAreaScript::Init() {
    UpdateRemainingTime();
}

// The end time has to be set before this runs. An end already past gives 0, not a negative amount,
// and the integer division drops the part of a second: 90999 ms left become 90.
void MissionRemainingAreaScript::UpdateRemainingTime() {
    if (UiTextTime* time = _timeText.Get()) {
        // Shown in whole seconds.
        const int64_t seconds = std::max<int64_t>(0, _endTime - NowMs()) / 1000;
        time->SetTimeAmount(static_cast<float>(seconds));
    }
}

// --- Progress -----------------------------------------------------------------------------------------------------

void MissionProgressAreaScript::Bind(Binder& bind) {
    bind.Child("progress", _progressText);
}

void MissionProgressAreaScript::Init(int32_t clearCount, int32_t totalCount) {
    SetText(_progressText, LocalizeUtil::GetText("common_ratio", clearCount, totalCount));
}

// --- A row --------------------------------------------------------------------------------------------------------

void MissionListItemScript::Bind(Binder& bind) {
    bind.Child("category", _categoryText);
    bind.Child("title", _missionTitleText);
    bind.Child("progressText", _progressText);
    bind.Child("progressBar", _progressBar);
    // The vector gets its full size first because its elements are handed to the binder by
    // reference; growing it inside the loop could move them.
    _rewardIconNumText.assign(REWARD_ICON_COUNT, {});
    for (int i = 0; i < REWARD_ICON_COUNT; ++i) {
        bind.Child(Format::String("reward{0}", i), _rewardIconNumText[static_cast<size_t>(i)]);
    }
    bind.Child("challenge", _challengeButton);
    bind.Child("challengeBadge", _challengeBadge);
    bind.Child("receive", _receiveButton);
    bind.Child("clear", _clearImage);
    bind.Child("lock", _lockImage);
    bind.Child("limited", _limitedImage);
    bind.Child("lockMessage", _lockMessage);
    bind.Handler("OnClickChallengeButton", &MissionListItemScript::OnClickChallengeButton);
    bind.Handler("OnClickReceiveButton", &MissionListItemScript::OnClickReceiveButton);
}

int32_t MissionListItemScript::MissionId() const {
    return _missionData != nullptr ? _missionData->id : 0;
}

void MissionListItemScript::Init(std::shared_ptr<const MissionData> missionData, ReceiveAction receiveAction) {
    // Mission and callback are stored ahead of the user check, so a row made without a user state
    // still knows its id and passes on a receive tap; only its look stays as the template has it.
    _missionData = std::move(missionData);
    _receiveAction = std::move(receiveAction);
    const auto user = UserData::Instance();
    if (_missionData == nullptr || user == nullptr) {
        return;
    }
    const MissionData& row = *_missionData;
    SetText(_categoryText, LocalizeUtil::GetText(Format::String("mission_category_label_{0}", row.category_label_id)));
    SetText(_missionTitleText, LocalizeUtil::GetText("mission_" + std::to_string(row.id)));

    const int32_t target = row.target_number;
    // Progress is capped at the target: 13 of 10 is shown as 10 of 10 and fills the bar exactly.
    const int32_t shown = std::min(MissionDataLogic::GetMissionProgress(*user, row.id), target);
    SetText(_progressText, LocalizeUtil::GetText("common_ratio", shown, target));
    if (Image* bar = _progressBar.Get()) {
        // A target of 0 or below gives an empty bar instead of a division by zero.
        const float fill = target > 0 ? static_cast<float>(shown) / static_cast<float>(target) : 0.0F;
        // The kit's gauge crops the fill it carries; a plain filled image takes the amount itself.
        if (auto* filled = bar->GetNode().GetComponentInChildren<ImageFilled>(true)) {
            filled->FillAmount(fill);
        } else {
            TowerScreens::SetFill(*bar, fill);
        }
    }

    size_t slot = 0;
    for (const ItemCountData& reward : MissionDataLogic::MissionToRewardData(row)) {
        // Rewards beyond the icon places are not shown. The slot moves on even when its node is
        // missing, so the next reward does not take that place.
        if (slot >= _rewardIconNumText.size()) {
            break;
        }
        Node* holder = _rewardIconNumText[slot++].Get();
        if (holder == nullptr) {
            continue;
        }
        if (auto* icon = holder->GetComponentInChildren<ItemIconNumTextScript>(true)) {
            // Five digits and the sign do not fit the icon's count: large counts go without it.
            icon->_countFormat = reward.count >= LARGE_REWARD_COUNT ? "{0}" : "x{0}";
            icon->SetData(ItemCountData(reward.itemType, 0, reward.count), false);
        }
        // Only places that carry a reward are switched on; the others keep the state the template
        // gave them.
        holder->SetActive(true);
    }

    // Cleared decides which button is in sight: receive when it is true, challenge when it is
    // false. Received can only add the mark and lock the receive button.
    const bool received = MissionDataLogic::IsReceivedRewardMission(*user, row.id);
    const bool cleared = MissionDataLogic::IsClearedMission(*user, row.id);
    SetActive(_limitedImage, row.is_limited);
    SetActive(_clearImage, received);
    if (Selectable* receive = _receiveButton.Get()) {
        receive->GetNode().SetActive(cleared);
        // A received row keeps its button in sight under the received mark, but it takes no tap: it would grant the
        // reward again.
        receive->interactable = !received;
    }
    if (Selectable* challenge = _challengeButton.Get()) {
        challenge->GetNode().SetActive(!cleared);
    }
    // This changes whether the challenge button can be pressed and whether its badge shows, never
    // whether the button is in sight, so it does not undo the choice made above.
    SetChallengeAvailability();

    // A row of this kind is locked until the stage before its param is cleared: with param 5 the
    // lock goes once HasClearedStage holds for 4. For other rows the lock image and its message
    // are not touched.
    if (row.type == static_cast<int32_t>(MissionType::BEGINNER) && !row.is_limited) {
        SetActive(_lockImage, !UserDataLogic::HasClearedStage(*user, row.param - 1));
        SetText(_lockMessage, LocalizeUtil::GetText("mission_lock_message_" + std::to_string(row.id)));
    }
}

// Switches the challenge off where the content behind it is closed at the moment. Apart from coin
// rush, the cases only switch off and never on again, which works because the list makes new rows
// each time it is laid out. Types without a case stay as the template has them.
void MissionListItemScript::SetChallengeAvailability() {
    const auto user = UserData::Instance();
    if (_missionData == nullptr || user == nullptr) {
        return;
    }
    const int64_t now = NowMs();
    auto disable = [this] {
        SetInteractable(_challengeButton, false);
        SetActive(_challengeBadge, false);
    };
    switch (static_cast<MissionType>(_missionData->type)) {
        case MissionType::HARD_STAGE_CLEAR_COUNT:
            if (!UserDataLogic::HasUnlockedHardMode(*user)) {
                disable();
            }
            break;
        case MissionType::RANKING_STAGE_PLAY_COUNT:
            if (UserDataLogic::GetNowHoldingRankingBattleData(*user, now) == nullptr) {
                disable();
            }
            break;
        case MissionType::COIN_RUSH_CLEAR_COUNT: {
            const auto rows = CoinRushDataHolder::Instance().FindAll();
            // The order of the tests matters: front() is reached only when there is at least one
            // row. That first row alone decides whether coin rush is unlocked.
            const bool open =
                SettingUtil::Find("coin_rush_enabled").int_value != 0 && !rows.empty() && rows.front()->IsUnlock(*user);
            SetInteractable(_challengeButton, open);
            SetActive(_challengeBadge, open);
            break;
        }
        case MissionType::EVENT_STAGE_CLEAR_COUNT:
        case MissionType::ALBUM_COMPLETE_COUNT:
        case MissionType::EVENT_POINT_GET_COUNT:
            // These types hang on the held event's shop data, not on the held event data that the
            // page's event tabs go by.
            if (UserDataLogic::GetHeldEventShopData(*user, now) == nullptr) {
                disable();
            }
            break;
        default:
            break;
    }
}

// Keeps the last selected stage if it already has the wanted difficulty, so the player returns to
// where they were. Otherwise the selection moves to the first stage of the last unlocked world of
// that difficulty; if there is none, it stays as it is and the world tab opens all the same. The
// id is written before the tab is chosen, so that it is in place when the tab opens.
void MissionListItemScript::SelectStage(int32_t difficulty) {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    const auto user = UserData::Instance();
    if (host == nullptr || user == nullptr) {
        return;
    }
    SessionData& session = SessionData::Instance();
    const auto stage = StageDataHolder::Instance().Find(session.lastSelectedNormalStageId, nullptr);
    if (stage == nullptr || stage->difficulty != difficulty) {
        if (const auto first = UserDataLogic::GetLastUnlockedWorldFirstStage(*user, difficulty)) {
            session.lastSelectedNormalStageId = first->id;
        }
    }
    host->OnselectBottomButton(WORLD_TAB);
}

void MissionListItemScript::OnClickChallengeButton() {
    FrameworkDebug::Log("ミッション");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    const auto user = UserData::Instance();
    if (host == nullptr) {
        Log::Error(NO_HOST);
        return;
    }
    if (_missionData == nullptr || user == nullptr) {
        return;
    }
    const int64_t now = NowMs();
    switch (static_cast<MissionType>(_missionData->type)) {
        case MissionType::STAGE_CLEAR_COUNT:
        case MissionType::STAGE_CREAR_RESULT_COUNT:
        case MissionType::WORLD_CLEAR:
        case MissionType::BEGINNER:
        case MissionType::EX_CROWN:
            SelectStage(NORMAL_DIFFICULTY);
            break;
        case MissionType::HARD_STAGE_CLEAR_COUNT:
            SelectStage(HARD_DIFFICULTY);
            break;
        case MissionType::RANKING_STAGE_PLAY_COUNT:
            // Asked again at the tap because the row was judged when it was laid out, and the
            // period may have ended since. In that case the button is switched off and the player
            // stays on the page.
            if (UserDataLogic::GetNowHoldingRankingBattleData(*user, now) != nullptr) {
                host->ShowRankingPage();
            } else {
                SetInteractable(_challengeButton, false);
            }
            break;
        case MissionType::TOWER_LEVELUP_COUNT:
        case MissionType::TOWER_AWAKE_COUNT:
            host->OnselectBottomButton(TOWER_TAB);
            break;
        case MissionType::WATCH_AD_COUNT:
            host->ShowShopPage();
            break;
        case MissionType::COIN_RUSH_CLEAR_COUNT:
            host->ShowCoinRushPage();
            break;
        case MissionType::EVENT_STAGE_CLEAR_COUNT:
        case MissionType::ALBUM_COMPLETE_COUNT:
        case MissionType::EVENT_POINT_GET_COUNT:
            // The same second check as for the ranking: the event may have closed while the row
            // was on screen.
            if (UserDataLogic::GetHeldEventShopData(*user, now) != nullptr) {
                // The host's routine outlives this row: opening the event page replaces the mission page.
                if (auto* page = GetNode().GetComponentInParent<MissionPageScript>()) {
                    page->StartRoutine(host->ShowEventPage());
                }
            } else {
                SetInteractable(_challengeButton, false);
            }
            break;
        case MissionType::TOWER_GET_COUNT:
            host->OnselectBottomButton(GACHA_TAB);
            break;
        default:
            break;
    }
}

void MissionListItemScript::OnClickReceiveButton() {
    // The row sends nothing itself. Guarding against double taps, filtering rows already received
    // and talking to the server all belong to the page behind the callback.
    if (_receiveAction && _missionData != nullptr) {
        _receiveAction(_missionData);
    }
}

// --- The list -----------------------------------------------------------------------------------------------------

void MissionListScript::Bind(Binder& bind) {
    bind.Child("scroll", _scrollRect);
    bind.Child("rows", _listItemParent);
}

// Puts rows that can be received first, then those not cleared, and received ones last; within
// each group limited rows lead, then open beginner rows, then the lower id. A cleared plain row
// with id 50 comes before an uncleared limited row with id 3, and a received row with id 1 comes
// after both. Without a user state the given order is kept. The rows must not be null.
MissionRows MissionListScript::Sorted(const MissionRows& missionDatas) {
    const auto user = UserData::Instance();
    MissionRows sorted = missionDatas;
    if (user == nullptr) {
        return sorted;
    }
    // The defaulted comparison goes through the fields in the order they are declared, with false
    // before true, so moving a field changes the order of the list. That is why three of the flags
    // are stored negated.
    struct Key {
        bool received;
        bool notCleared;
        bool notLimited;
        bool notOpenBeginner;
        int32_t id;
        auto operator<=>(const Key&) const = default;
    };
    std::vector<std::pair<Key, std::shared_ptr<const MissionData>>> keyed;
    keyed.reserve(sorted.size());
    // The keys are worked out once for each row before the sort, so the comparisons need no
    // lookups in the user data and cannot give different answers while sorting.
    for (const auto& row : sorted) {
        // Goes by the category label, whereas the row's lock image goes by the mission type.
        const bool openBeginner =
            row->category_label_id == BEGINNER_LABEL && !MissionDataLogic::IsLockBeginnerMission(*user, row->id);
        keyed.emplace_back(
            Key{MissionDataLogic::IsReceivedRewardMission(*user, row->id),
                !MissionDataLogic::IsClearedMission(*user, row->id), !row->is_limited, !openBeginner, row->id},
            row);
    }
    // The id ends the key, so the order is total.
    std::ranges::sort(keyed, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) {
        sorted[i] = keyed[i].second;
    }
    return sorted;
}

void MissionListScript::Init(const MissionRows& missionDatas, MissionListItemScript::ReceiveAction receiveAction) {
    if (ScrollView* view = _scrollRect.Get()) {
        // A scroll still running from the old rows would carry the new list away from its start,
        // so it is stopped before the position is set.
        view->StopMovement();
        view->SetNormalizedPosition({0.0F, 1.0F});
    }
    Node* parent = _listItemParent.Get();
    if (parent == nullptr) {
        return;
    }
    // The loop runs over a copy because detaching a child changes the parent's own list. The
    // copied pointers also keep each child alive until Destroy has been called on it.
    const std::vector<std::shared_ptr<Node>> children(parent->Children().begin(), parent->Children().end());
    for (const auto& child : children) {
        // Detached at once, so the new rows take their places in this frame's layout.
        child->SetParent(nullptr);
        Destroy(*child);
    }
    // Kept in the order shown, as GetCleardMissionDatas walks this list: receive-all therefore
    // sends from the top row down.
    _missionDataList = Sorted(missionDatas);
    for (const auto& row : _missionDataList) {
        auto& item = Instantiate<MissionListItemScript>(_listItemTemplate, parent);
        item.Init(row, receiveAction);
    }
    SceneDrawing::UpdateLayouts();
}

// Asks the user data anew for each row, so a mission received since the list was laid out is not
// picked again. With no user state the result is empty.
MissionRows MissionListScript::GetCleardMissionDatas() const {
    MissionRows cleared;
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return cleared;
    }
    for (const auto& row : _missionDataList) {
        if (MissionDataLogic::IsNotReceiveClearedMission(*user, row->id)) {
            cleared.push_back(row);
        }
    }
    return cleared;
}

// --- The page -----------------------------------------------------------------------------------------------------

int MissionPageScript::TabIndexOf(MissionCategory category) {
    // A search through TAB_ORDER in reverse, from category to position. A category that is not in
    // the table falls back to 0, the first tab.
    for (int i = 0; i < 4; ++i) {
        if (TAB_ORDER[i] == category) {
            return i;
        }
    }
    return 0;
}

void MissionPageScript::Bind(Binder& bind) {
    bind.Child("list", _missionList);
    bind.Child("remaining", _remainingArea);
    bind.Child("progressArea", _progressArea);
    bind.Child("allReceive", _allReceiveButton);
    bind.Child("tabOff0", _dailyToggle);
    bind.Child("tabOff1", _normalToggle);
    bind.Child("tabOff2", _eventDailyToggle);
    bind.Child("tabOff3", _eventNormalToggle);
    for (int i = 0; i < 4; ++i) {
        bind.Child(Format::String("tabOn{0}", i), _tabOn[i]);
    }
    bind.Child("badgeBase", _missionBadgeBase);
    bind.Child("eventLimited", _eventLmitedImage);
    bind.Handler("OnClickToggleDaily", &MissionPageScript::OnClickToggleDaily);
    bind.Handler("OnClickToggleNormal", &MissionPageScript::OnClickToggleNormal);
    bind.Handler("OnClickToggleEventDaily", &MissionPageScript::OnClickToggleEventDaily);
    bind.Handler("OnClickToggleEventNormal", &MissionPageScript::OnClickToggleEventNormal);
    bind.Handler("OnClickAllReceive", &MissionPageScript::OnClickAllReceive);
    bind.Handler("OnBackKey", &MissionPageScript::OnBackKey);
}

void MissionPageScript::OnCreate() {
    // The tab bar is the template's pairs of chosen and unchosen tab buttons, in the bar's order.
    const Ref<Selectable> offs[] = {_dailyToggle, _normalToggle, _eventDailyToggle, _eventNormalToggle};
    // The tab component goes on the node that holds the tab buttons, or on the page's own node
    // when the daily button is missing.
    Node* bar = _dailyToggle ? _dailyToggle->GetNode().Parent() : nullptr;
    auto& tabs = (bar != nullptr ? *bar : GetNode()).AddComponent<TabScript>();
    for (int i = 0; i < 4; ++i) {
        TabScript::TabButton tab;
        tab.offButton = offs[i];
        if (Node* on = _tabOn[i].Get()) {
            tab.onButton = Ref<Selectable>(on->GetComponent<Selectable>());
            tab.onLabel = on->GetComponentInChildren<Label>(true);
        }
        if (Selectable* off = offs[i].Get()) {
            tab.offLabel = off->GetNode().GetComponentInChildren<Label>(true);
        }
        // The text key takes the number of the category, not the position i, so a new order of the
        // bar would leave each tab with its own text.
        tab.localizeKey = Format::String("mission_tab_{0}", static_cast<int32_t>(TAB_ORDER[i]));
        // A tab is added even if one of its buttons is missing. Otherwise the later tabs would
        // move up, and TabIndexOf and the EVENT_ indexes would point at the wrong ones.
        tabs._TabButtons.push_back(tab);
    }
    _selectTab = tabs;
    _currentMissionType = MissionCategory::Daily;
    // An index can be chosen only after all four tabs are in. The list is still empty here; Open
    // draws it once the missions have arrived.
    tabs.selectedIndex(TabIndexOf(MissionCategory::Daily));
    StartRoutine(Open());
}

Routine<> MissionPageScript::Open() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        co_return;
    }
    const int64_t now = NowMs();
    if (const auto event = UserDataLogic::GetHeldEventData(*user, now)) {
        // This flag starts the watch in OnFrame, so the notice of an event's end comes only to a
        // player who entered the page while the event was held.
        isEventOpen = true;
        const auto type = EventTypeHolder::Instance().Find(event->eventTypeId, nullptr);
        SetActive(_eventLmitedImage, type != nullptr && type->has_limited_mission);
    } else {
        SetActive(_eventLmitedImage, false);
        _selectTab->SetEnabled(EVENT_DAILY_TAB, false);
        _selectTab->SetEnabled(EVENT_NORMAL_TAB, false);
    }
    // The badges must exist before the counts come in, because SetBadge passes over a category
    // that has none.
    CreateBadge();
    {
        // The block covers the request and the first layout, and its scope ends it on the early
        // returns too. If the request fails, the page stays with no rows and its badges hidden.
        const ScreenBlock block(this);
        INetworkManager* network = TowerScreens::Network();
        if (network == nullptr) {
            co_return;
        }
        auto call = NetworkService::MissionApiService::MissionShow(*network);
        // The result is taken out of the call first, but it says something only after the routine
        // has been awaited.
        const auto outcome = call.result;
        co_await std::move(call.routine);
        if (!outcome->IsSuccess()) {
            co_return;
        }
        // Has to be copied before the loop, since reading the lists moves the user's own stamp.
        // ShowReceiveRewardPopup later compares the day with this copy.
        _missionsFetchedAt = user->lastDailyMissionGetTime;
        for (const MissionCategory category : {MissionCategory::Daily, MissionCategory::EventDaily,
                                               MissionCategory::Normal, MissionCategory::EventNormal}) {
            _missionArrayDict[category] = MissionDataLogic::GetDisplayMission(*user, category);
            SetBadge(category, MissionDataLogic::CanReceiveRewardMissionCount(*user, category));
        }
        Init();
    }
}

void MissionPageScript::CreateBadge() {
    Node* base = _missionBadgeBase.Get();
    if (base == nullptr || base->Parent() == nullptr) {
        return;
    }
    const glm::vec2 origin = base->Rect().anchoredPosition;
    const struct {
        MissionCategory category;
        const char* name;
        int steps;
        const Ref<Selectable>* tab;
    } badges[] = {{MissionCategory::Daily, "DailyMissionBadge", 0, &_dailyToggle},
                  {MissionCategory::Normal, "NormalMissionBadge", 1, &_normalToggle},
                  {MissionCategory::EventDaily, "EventDailyMissionBadge", 2, &_eventDailyToggle},
                  {MissionCategory::EventNormal, "EventNormalMissionBadge", 3, &_eventNormalToggle}};
    for (const auto& each : badges) {
        // Each badge is moved from the base by its own tab's width times its step: with the base
        // at x 40 and tabs 150 wide, the badge of step 2 sits at 340. This fits only tabs of one
        // width set side by side. A missing tab has width 0 and leaves its badge on the base.
        const float width = *each.tab ? UiLayout::RectSize((*each.tab)->GetNode()).x : 0.0F;
        auto& badge = Instantiate<MissionBadgeScript>(BADGE_TEMPLATE, base->Parent());
        badge.GetNode().SetName(each.name);
        badge.GetNode().Rect() = base->Rect();
        badge.GetNode().Rect().anchoredPosition = origin + glm::vec2(width * static_cast<float>(each.steps), 0.0F);
        badge.GetNode().SetActive(true);
        // The count is not known yet, so 0 keeps the badge hidden until SetBadge brings one.
        badge.SetCount(0);
        _missionBadgeDict[each.category] = badge;
    }
}

void MissionPageScript::SetBadge(MissionCategory category, int32_t count) {
    if (const auto found = _missionBadgeDict.find(category); found != _missionBadgeDict.end()) {
        if (MissionBadgeScript* badge = found->second.Get()) {
            badge->SetCount(count);
        }
    }
}

void MissionPageScript::SelectTab(MissionCategory category) {
    // The category is set first because Init reads it for the rows, the counts and the remaining
    // time.
    _currentMissionType = category;
    if (TabScript* tabs = _selectTab.Get()) {
        tabs->selectedIndex(TabIndexOf(category));
    }
    Init();
}

void MissionPageScript::OnClickToggleDaily() {
    SelectTab(MissionCategory::Daily);
}

void MissionPageScript::OnClickToggleNormal() {
    SelectTab(MissionCategory::Normal);
}

void MissionPageScript::OnClickToggleEventDaily() {
    SelectTab(MissionCategory::EventDaily);
}

void MissionPageScript::OnClickToggleEventNormal() {
    SelectTab(MissionCategory::EventNormal);
}

void MissionPageScript::Init() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    // A category with no entry, such as an event category after the event's end, gets an empty one
    // here and is drawn as a list without rows.
    const MissionRows& rows = _missionArrayDict[_currentMissionType];
    if (MissionListScript* list = _missionList.Get()) {
        // The callback holds a reference that it checks at the tap, not a bare pointer, so a tap
        // after the page has gone does nothing.
        const Ref<MissionPageScript> self(this);
        list->Init(rows, [self](std::shared_ptr<const MissionData> row) {
            if (MissionPageScript* page = self.Get()) {
                page->RewardReceive(std::move(row));
            }
        });
    }
    SetInteractable(_allReceiveButton, MissionDataLogic::CanReceiveRewardMissionCount(*user, _currentMissionType) > 0);
    RemainingRefresh();
    if (MissionProgressAreaScript* progress = _progressArea.Get()) {
        // Counts the missions received, not those cleared: a tab of 8 rows with 5 cleared and 3
        // received gets 3 and 8.
        progress->Init(MissionDataLogic::ReceivedRewardMissionCount(*user, _currentMissionType),
                       static_cast<int32_t>(rows.size()));
    }
}

void MissionPageScript::RemainingRefresh() {
    MissionRemainingAreaScript* area = _remainingArea.Get();
    const auto user = UserData::Instance();
    if (area == nullptr || user == nullptr) {
        return;
    }
    const int64_t now = NowMs();
    const int64_t nextDay = UserDataLogic::GetChangeDateTimeOffset(Clock::Now()).ToUnixMilliseconds();
    const auto event = UserDataLogic::GetHeldEventData(*user, now);
    // Without a held event the end is 0, which the area turns into a remaining time of 0.
    const int64_t eventEnd = event != nullptr ? event->endTime : 0;
    bool visible = true;
    switch (_currentMissionType) {
        case MissionCategory::Daily:
            area->SetEndTime(nextDay);
            break;
        case MissionCategory::EventDaily:
            // Whichever comes first ends these missions: with 5 hours to the change of day and 2
            // hours to the event's end, 2 hours are shown.
            area->SetEndTime(nextDay < eventEnd ? nextDay : eventEnd);
            break;
        case MissionCategory::EventNormal:
            area->SetEndTime(eventEnd);
            break;
        case MissionCategory::Normal:
            // These missions have no end to count down to, so the area is hidden and its time left
            // alone.
            visible = false;
            break;
    }
    area->GetNode().SetActive(visible);
    if (visible) {
        area->Init();
    }
}

void MissionPageScript::RewardReceive(std::shared_ptr<const MissionData> missionData) {
    if (missionData != nullptr) {
        // A single row takes the same way as receive-all, as a list of one, so both pass the same
        // checks.
        StartReceive({std::move(missionData)});
    }
}

void MissionPageScript::OnClickAllReceive() {
    if (MissionListScript* list = _missionList.Get()) {
        StartReceive(list->GetCleardMissionDatas());
    }
}

void MissionPageScript::StartReceive(MissionRows missionDatas) {
    // One run at a time: the block holds taps off while it sends, and this holds off the taps of the frame it starts.
    if (_receiving) {
        return;
    }
    StartRoutine(ShowReceiveRewardPopup(std::move(missionDatas)));
}

bool MissionPageScript::AddDirectReceivableMissionRewards(const UserData& user, const MissionData& missionData,
                                                          std::vector<ItemCountData>& rewards, Timestamp receiveTime) {
    // Equal rewards are merged so that the limit is tested on their sum. If 90 of at most 100 are
    // held, rewards of 6 and 5 would each fit alone, but together they do not: the 6 stays in the
    // list, the 5 is left out and the result is true. A reward that does not fit is left out
    // whole, never in part.
    bool leftOut = false;
    for (const ItemCountData& reward : MissionDataLogic::MissionToRewardData(missionData)) {
        auto same = std::ranges::find_if(rewards, [&](const ItemCountData& each) {
            return each.itemType == reward.itemType && each.id == reward.id;
        });
        if (same != rewards.end()) {
            same->count += reward.count;
            // The test needs the merged count, so the reward is added first and taken off again if
            // the sum goes over.
            if (UserDataLogic::WillOverUpperLimitIfAddItem(user, *same, receiveTime)) {
                same->count -= reward.count;
                leftOut = true;
            }
        } else if (UserDataLogic::WillOverUpperLimitIfAddItem(user, reward, receiveTime)) {
            leftOut = true;
        } else {
            rewards.push_back(reward);
        }
    }
    return leftOut;
}

Routine<> MissionPageScript::ShowReceiveRewardPopup(MissionRows missionDatas) {
    const auto user = UserData::Instance();
    INetworkManager* network = TowerScreens::Network();
    if (user == nullptr || network == nullptr) {
        co_return;
    }
    // Stays raised until the routine ends by whatever way, so the message and the reward popup are
    // covered too, when no block is up.
    const FlagScope receiving(_receiving);
    // One time serves the whole run: the day check, the limit tests, each request and the final
    // record. A change of day halfway through cannot split it.
    const Timestamp now = Clock::Now();
    // Judged on the page's own fetch time, before any rule reads the lists: the rules stamp the user's daily check
    // time on every read, which would hide the change of day.
    const bool dayChanged = UserDataLogic::CompareDateWithAppDateSwitchTime(now, _missionsFetchedAt) == 1;

    // A mission received twice would be granted twice: rows that were received already are never sent.
    std::erase_if(missionDatas, [&](const auto& row) {
        return row == nullptr || MissionDataLogic::IsReceivedRewardMission(*user, row->id);
    });
    std::vector<int32_t> ids;
    for (const auto& row : missionDatas) {
        ids.push_back(row->id);
    }

    // The lists were fetched on an earlier app day: what they say can be received is no longer so. This holds also
    // when the daily reset has already emptied what receive-all would send.
    const auto& list = MissionDataLogic::GetMissionList(*user, _currentMissionType);
    // True as soon as one of the missions to be sent is still on the user's list for this
    // category.
    const bool anyListed = std::ranges::any_of(
        list, [&](const Api::Mission& mission) { return std::ranges::find(ids, mission.id) != ids.end(); });
    if (dayChanged && (anyListed || ids.empty())) {
        co_await TowerScreens::ShowMessage("", LocalizeUtil::GetText("common_end_period"));
        // Comes after the message is closed, so the rows change only once the player has been told
        // why.
        co_await Refresh();
        co_return;
    }
    // An empty list gets this far only within the same app day; it ends without message or popup.
    if (ids.empty()) {
        co_return;
    }

    std::vector<ItemCountData> rewards;
    bool existsInboxSentReward = false;
    {
        // The scope closes before the popup is made, as the block would hold off the taps the
        // popup needs.
        const ScreenBlock block(this);
        for (const auto& row : missionDatas) {
            // The call has to stand on the left of the ||. On the right it would be skipped once
            // the flag is true, and the rewards of the missions after that would be missing from
            // the popup and the user data.
            existsInboxSentReward =
                AddDirectReceivableMissionRewards(*user, *row, rewards, now) || existsInboxSentReward;
            auto call = NetworkService::MissionApiService::MissionReceive(*network, row->id, now);
            const auto outcome = call.result;
            co_await std::move(call.routine);
            if (!outcome->IsSuccess()) {
                // The network-error screen has taken over; the rest is not sent and nothing is shown or added.
                co_return;
            }
        }
    }
    if (existsInboxSentReward) {
        // Set on the local user state at once, without asking the server, so that the mailbox is
        // known to hold something.
        user->existsSomethingInMailbox.SetValue(true);
    }

    auto& popup = Instantiate<ReceiveRewardPopupScript>(ReceiveRewardPopupScript::TEMPLATE);
    const std::optional<std::string> note =
        existsInboxSentReward
            ? std::optional<std::string>(LocalizeUtil::GetText("mission_upper_limit_error_reward_receive"))
            : std::nullopt;
    // If no reward fitted under the limit, the list is empty and the note alone tells the player
    // what happened.
    popup.Init(rewards, note, nullptr);
    co_await TowerScreens::ShowAndWait(popup.GetComponent<PopupScript>());

    // Recorded after the popup has closed and before the rebuild, which reads the received marks
    // and counts from the user data. Rewards left out at the limit are not in the list and so are
    // not added to what the player holds.
    MissionDataLogic::ReceiveMissionReward(*user, ids, rewards, now);
    RebuildCurrentTab();
}

// Unlike Init, this first takes the rows from the user data again and also sets the badge, because
// receiving or a new fetch has changed both. It deals with the current category alone and leaves
// the remaining time to RemainingRefresh.
void MissionPageScript::RebuildCurrentTab() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    _missionArrayDict[_currentMissionType] = MissionDataLogic::GetDisplayMission(*user, _currentMissionType);
    // Counted once for both the receive-all button and the badge, so the two cannot disagree.
    const int32_t receivable = MissionDataLogic::CanReceiveRewardMissionCount(*user, _currentMissionType);
    const MissionRows& rows = _missionArrayDict[_currentMissionType];
    if (MissionListScript* list = _missionList.Get()) {
        const Ref<MissionPageScript> self(this);
        list->Init(rows, [self](std::shared_ptr<const MissionData> row) {
            if (MissionPageScript* page = self.Get()) {
                page->RewardReceive(std::move(row));
            }
        });
    }
    SetInteractable(_allReceiveButton, receivable > 0);
    if (MissionProgressAreaScript* progress = _progressArea.Get()) {
        progress->Init(MissionDataLogic::ReceivedRewardMissionCount(*user, _currentMissionType),
                       static_cast<int32_t>(rows.size()));
    }
    SetBadge(_currentMissionType, receivable);
}

// Fetches the missions again after a change of day. If the request fails, the rows on screen and
// the old fetch time stay, so the next receive runs into the same day check.
Routine<> MissionPageScript::Refresh() {
    INetworkManager* network = TowerScreens::Network();
    if (network == nullptr) {
        co_return;
    }
    const ScreenBlock block(this);
    auto call = NetworkService::MissionApiService::MissionShow(*network);
    const auto outcome = call.result;
    co_await std::move(call.routine);
    if (!outcome->IsSuccess()) {
        co_return;
    }
    if (const auto user = UserData::Instance()) {
        // Must come before the rebuild, whose reads move the user's stamp. With the old time kept,
        // receiving would go on being answered with the end-of-period message.
        _missionsFetchedAt = user->lastDailyMissionGetTime;
    }
    RebuildCurrentTab();
    RemainingRefresh();
}

void MissionPageScript::OnFrame() {
    if (!isEventOpen || _noticingEventEnd) {
        return;
    }
    const auto user = UserData::Instance();
    // A missing user state does not count as the end of the event; the check simply runs again in
    // the next frame.
    if (user != nullptr && UserDataLogic::GetHeldEventData(*user, NowMs()) == nullptr) {
        isEventOpen = false;
        // Both flags change before the routine starts, so the frames that pass while the message
        // is open do not start a second one.
        _noticingEventEnd = true;
        StartRoutine(NoticeEventEnd());
    }
}

Routine<> MissionPageScript::NoticeEventEnd() {
    co_await TowerScreens::ShowMessage("", LocalizeUtil::GetText("mission_event_end_period"));
    if (TabScript* tabs = _selectTab.Get()) {
        tabs->SetEnabled(EVENT_DAILY_TAB, false);
        tabs->SetEnabled(EVENT_NORMAL_TAB, false);
    }
    SetActive(_eventLmitedImage, false);
    // Rows and badges go before the tab is changed, so nothing of the ended event is left to draw.
    _missionArrayDict.erase(MissionCategory::EventDaily);
    _missionArrayDict.erase(MissionCategory::EventNormal);
    SetBadge(MissionCategory::EventDaily, 0);
    SetBadge(MissionCategory::EventNormal, 0);
    // The page ends on the daily tab whichever one was open, which also takes the player off an
    // event tab that has just been disabled.
    SelectTab(MissionCategory::Daily);
}

void MissionPageScript::OnBackKey() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        Log::Error(NO_HOST);
        return;
    }
    // The page does not close itself; leaving it is up to the host.
    host->OnBack();
}

}  // namespace Vesk
