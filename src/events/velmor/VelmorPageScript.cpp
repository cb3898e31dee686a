/*
 * Runs the event page: a minigame tab, a list of missions with rewards to receive, and a point
 * reward track. Init judges the schedule once at opening and sets the page up for a running event,
 * for the time when the event is not held, or for leaving at once. A tap on a row's receive button
 * goes through a callback to the page, which sends the request, shows the popup, refreshes the
 * user's missions and rebuilds the rows. Progress events reach the rows and the list directly, and
 * the page copies the list's badge onto its tab in each frame.
 */
#include "events/velmor/VelmorPageScript.h"

#include <algorithm>
#include <string>
#include <utility>

#include "api/VelmorApiService.h"
#include "core/Format.h"
#include "core/Time.h"
#include "data/master/ItemCountData.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "events/velmor/OmikujiWindow.h"
#include "events/velmor/VelmorCommon.h"
#include "events/velmor/VelmorRewardTrack.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/IBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/Widgets.h"
#include "shop/eventshop/EventShopPages.h"
#include "widgets/RewardPopups.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

namespace {

// Lets mission points be handled as an ordinary item, so that row icons and receive popups can
// show them through ItemCountData.
constexpr int32_t MISSION_POINT_ITEM_ID = 9;
/// The reward places of a mission row's template.
constexpr size_t REWARD_ICON_COUNT = 1;
constexpr std::string_view TAB_ON_SPRITE = "Kit/tab_top_on";
constexpr std::string_view TAB_OFF_SPRITE = "Kit/tab_top_off";
constexpr std::string_view NO_MAIN_SCRIPT = "現在有効なMainScriptが見つかりません";

using VelmorScreens::LocalDate;
using VelmorScreens::Popups;
using VelmorScreens::ShowFinishedEventMessage;

/// The points the collaboration's start gives, shown once after its story.
constexpr int32_t FIRST_MISSION_POINTS = 3;

}  // namespace

// --- A mission row ---

void VelmorMissionListItemScript::Bind(Binder& bind) {
    bind.Child("category", _categoryText);
    bind.Child("title", _titleText);
    bind.Child("progress", _progressText);
    bind.Child("progressBar", _progressBar);
    // Sized before the loop, because each element is bound in place and must not move afterwards.
    // With one reward place the only name looked up is "reward0".
    _rewardIcons.resize(REWARD_ICON_COUNT);
    for (size_t i = 0; i < _rewardIcons.size(); ++i) {
        bind.Child("reward" + std::to_string(i), _rewardIcons[i]);
    }
    bind.Child("challengeButton", _challengeButton);
    bind.Child("challengeBadge", _challengeBadge);
    bind.Child("receiveButton", _receiveButton);
    bind.Child("clear", _clearImage);
    bind.Handler("OnClickReceiveButton", &VelmorMissionListItemScript::OnClickReceiveButton);
    bind.Handler("OnClickChallengeButton", &VelmorMissionListItemScript::OnClickChallengeButton);
}

// Both events can arrive before Init has given the row its mission, which is why the two handlers
// test _missionData first.
void VelmorMissionListItemScript::OnCreate() {
    VelmorPageScript::OnMissionRewardReceive.AddListener(
        *this, [this](const std::vector<int32_t>& receivedIds) { OnReceive(receivedIds); });
    VelmorMissionDataLogic::OnAddMissionProgress.AddListener(
        *this, [this](VelmorMissionDataLogic::VelmorMissionType type) { OnUpdateProgress(type); });
}

// A null mission leaves the row as its template made it, and the event and click handlers then do
// nothing. An empty onReceive is allowed too: the receive button simply has no effect.
void VelmorMissionListItemScript::Init(std::shared_ptr<const VelmorMissionData> mission,
                                       VelmorMissionReceiveAction onReceive) {
    _missionData = std::move(mission);
    _onReceive = std::move(onReceive);
    if (_missionData == nullptr) {
        return;
    }
    SetCategoryText();
    SetText();
    SetProgress();
    SetButton();
    SetReward();
    SetClearImageActive();
}

void VelmorMissionListItemScript::SetCategoryText() {
    _categoryText->SetText(
        LocalizeUtil::GetText("mission_category_label_" + std::to_string(_missionData->category_label_id)));
}

void VelmorMissionListItemScript::SetText() {
    const VelmorMissionData& row = *_missionData;
    const std::string titleKey = "velmor_mission_" + std::to_string(row.type);
    // Login missions share one text whose number comes from type_order, so a row with type_order 3
    // passes 3 into it. The text of the other types takes no argument.
    _titleText->SetText(row.type == static_cast<int32_t>(VelmorMissionDataLogic::VelmorMissionType::LOGIN_COUNT)
                            ? LocalizeUtil::GetText(titleKey, row.type_order)
                            : LocalizeUtil::GetText(titleKey));
}

// Progress is capped at the goal: 7 of 5 is shown as 5 of 5 with a full bar, while 2 of 5 fills it
// to 0.4. A goal of 0 or less would make the division meaningless, so the bar is simply full.
void VelmorMissionListItemScript::SetProgress() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    const VelmorMissionData& row = *_missionData;
    const int32_t shown = std::min(VelmorMissionDataLogic::GetMissionProgress(*user, row.id), row.clear_count);
    _progressText->SetText(LocalizeUtil::GetText("common_ratio", shown, row.clear_count));
    _progressBar->fill.amount =
        row.clear_count > 0 ? static_cast<float>(shown) / static_cast<float>(row.clear_count) : 1.0F;
}

// Chooses between the row's two buttons. An uncleared mission shows the challenge button, a
// cleared one the receive button, which can be pressed until the reward has been received. Needs
// _missionData, so callers check it first.
void VelmorMissionListItemScript::SetButton() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    const VelmorMissionData& row = *_missionData;
    const bool cleared = VelmorMissionDataLogic::IsClearedMission(*user, row.id);
    const bool received = VelmorMissionDataLogic::IsReceivedRewardMission(*user, row.id);
    _receiveButton->GetNode().SetActive(cleared);
    // A received mission stays on its row as cleared; its button must not grant it again.
    _receiveButton->interactable = cleared && !received;
    using Type = VelmorMissionDataLogic::VelmorMissionType;
    const auto type = static_cast<Type>(row.type);
    // Logging in is done by the time the row is seen, so there is no place to send the player;
    // OnClickChallengeButton has no case for this type either.
    _challengeButton->GetNode().SetActive(!cleared && type != Type::LOGIN_COUNT);
    // A challenge whose place is not open yet leads nowhere.
    const bool locked = (type == Type::COIN_RUSH_PLAY_COUNT && !UserDataLogic::HasUnlockedCoinRushMode(*user)) ||
                        (type == Type::HARD_STAGE_CLEAR_COUNT && !UserDataLogic::HasUnlockedHardMode(*user)) ||
                        (type == Type::RANKING_BATTLE_PLAY_COUNT &&
                         UserDataLogic::GetNowHoldingRankingBattleData(*user, Clock::NowUnixMilliseconds()) == nullptr);
    if (locked) {
        _challengeButton->interactable = false;
        _challengeBadge->SetActive(false);
    }
}

void VelmorMissionListItemScript::SetReward() {
    std::vector<ItemCountData> rewards{
        ItemCountData::CreateWithItemIdAndCount(MISSION_POINT_ITEM_ID, _missionData->reward_mission_point)};
    size_t next = 0;
    for (const ItemCountData& reward : rewards) {
        // A reward without a count is passed over without using up a place, and rewards beyond the
        // bound places are dropped. A mission worth 0 points therefore leaves the icon untouched.
        if (reward.count <= 0 || next >= _rewardIcons.size()) {
            continue;
        }
        ItemIconNumTextScript& icon = *_rewardIcons[next++];
        icon.SetData(reward, false);
        // The icon sits inside a place node that is switched on only when filled, so an unused
        // place keeps the state its template gave it.
        if (Node* place = icon.GetNode().Parent()) {
            place->SetActive(true);
        }
    }
}

// Follows the received state, not the cleared one: a mission that is cleared but still has its
// reward waiting shows no clear image.
void VelmorMissionListItemScript::SetClearImageActive() {
    const auto user = UserData::Instance();
    _clearImage->SetActive(user != nullptr && VelmorMissionDataLogic::IsReceivedRewardMission(*user, MissionId()));
}

// Answers the page's event after rewards were received. The ids may belong to other rows, so a row
// redraws only when its own id is among them; text and progress are not affected by receiving.
void VelmorMissionListItemScript::OnReceive(const std::vector<int32_t>& receivedIds) {
    if (_missionData != nullptr && std::ranges::find(receivedIds, MissionId()) != receivedIds.end()) {
        SetClearImageActive();
        SetButton();
    }
}

// Progress can change the display order as well as the numbers, so the row first moves to its new
// position and then redraws. Rows of other mission types ignore the event.
void VelmorMissionListItemScript::OnUpdateProgress(VelmorMissionDataLogic::VelmorMissionType missionType) {
    const auto user = UserData::Instance();
    if (_missionData == nullptr || user == nullptr || static_cast<int32_t>(missionType) != _missionData->type) {
        return;
    }
    if (GetNode().Parent() != nullptr) {
        const auto order = VelmorMissionDataLogic::GetDisplayMissionList(*user);
        const auto at = std::ranges::find_if(
            order, [this](const auto& each) { return each != nullptr && each->id == MissionId(); });
        if (at != order.end()) {
            // The position in the display list is used directly as the sibling index, so the
            // mission found third goes to index 2. A mission no longer listed keeps its place.
            GetNode().SetSiblingIndex(static_cast<int>(at - order.begin()));
        }
    }
    SetProgress();
    SetButton();
}

// Asks the user data again instead of relying on the button's state, so a tap on a mission already
// received goes no further. The row sends no request itself; the callback leads to the page's
// MissionRewardReceive.
void VelmorMissionListItemScript::OnClickReceiveButton() {
    const auto user = UserData::Instance();
    if (_missionData == nullptr || user == nullptr || !_onReceive ||
        !VelmorMissionDataLogic::IsNotReceiveClearedMission(*user, _missionData->id)) {
        return;
    }
    _onReceive(*_missionData);
}

// Sends the player to the place where this mission type makes progress. Types without a case, such
// as LOGIN_COUNT, do nothing.
void VelmorMissionListItemScript::OnClickChallengeButton() {
    FrameworkDebug::Log("ミッション");
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(NO_MAIN_SCRIPT);
        return;
    }
    const auto user = UserData::Instance();
    if (_missionData == nullptr || user == nullptr) {
        return;
    }
    using Type = VelmorMissionDataLogic::VelmorMissionType;
    // Prepares the stage selection before switching page. A last selected stage of the wanted
    // difficulty is kept; otherwise, or when the stage is unknown, the first stage of the last
    // unlocked world replaces it. If the last stage has difficulty 0 and 1 is wanted, it is
    // replaced. When no such world is found the selection stays, and the page is switched all the
    // same.
    const auto selectWorld = [&](int32_t difficulty) {
        auto& session = SessionData::Instance();
        const auto stage = StageDataHolder::Instance().Find(session.lastSelectedNormalStageId, nullptr);
        if (stage == nullptr || stage->difficulty != difficulty) {
            if (const auto first = UserDataLogic::GetLastUnlockedWorldFirstStage(*user, difficulty)) {
                session.lastSelectedNormalStageId = first->id;
            }
        }
        host->OnselectBottomButton(2);
    };
    switch (static_cast<Type>(_missionData->type)) {
        case Type::COIN_RUSH_PLAY_COUNT:
            if (UserDataLogic::HasUnlockedCoinRushMode(*user)) {
                host->ShowCoinRushPage();
            } else {
                _challengeButton->interactable = false;
            }
            break;
        // These three types all lead to difficulty 0; only the hard-stage missions ask for
        // difficulty 1.
        case Type::NORMAL_STAGE_CLEAR_COUNT:
        case Type::EX_STAGE_CLEAR_COUNT:
        case Type::ENEMY_DESTROY_COUNT:
            selectWorld(0);
            break;
        case Type::HARD_STAGE_CLEAR_COUNT:
            selectWorld(1);
            break;
        case Type::RANKING_BATTLE_PLAY_COUNT:
            // The battle may have ended since SetButton last ran, so it is looked up again at the
            // tap. If none is held, the button is switched off instead of opening the page.
            if (UserDataLogic::GetNowHoldingRankingBattleData(*user, Clock::NowUnixMilliseconds()) != nullptr) {
                host->ShowRankingPage();
            } else {
                _challengeButton->interactable = false;
            }
            break;
        case Type::COIN_BANK_GET_COUNT:
            host->OnselectBottomButton(0);
            break;
        case Type::STAMINA_HEAL_COUNT:
            StartRoutine(OnHealStamina());
            break;
        case Type::TOWER_LEVEL_UP_COUNT:
        case Type::TOWER_RARITY_UP_COUNT:
            host->OnselectBottomButton(1);
            break;
        case Type::DAILY_SHOP_BUY_COUNT:
            host->ShowShopPage();
            break;
        case Type::GACHA_PULL_COUNT:
            host->OnselectBottomButton(3);
            break;
        default:
            break;
    }
}

Routine<> VelmorMissionListItemScript::OnHealStamina() {
    auto& node = Instantiate(STAMINA_HEAL_POPUP_TEMPLATE);
    IPopupManager* popups = Popups();
    if (auto* popup = node.GetComponent<PopupScript>(); popup != nullptr && popups != nullptr) {
        co_await popups->ShowPopup(*popup);
    }
}

// --- The mission list ---

void VelmorMissionListScript::Bind(Binder& bind) {
    bind.Child("scroll", _scrollView);
    bind.Child("rows", _rowParent);
    bind.Child("badge", _badge);
}

void VelmorMissionListScript::OnCreate() {
    VelmorMissionDataLogic::OnAddMissionProgress.AddListener(
        *this, [this](VelmorMissionDataLogic::VelmorMissionType type) { OnUpdateProgress(type); });
}

// Rebuilds the list from the user's current missions and can be called again at any time, as the
// page does after each receipt. The scroll position returns to 1.0 vertically and keeps its
// horizontal value. Without user data the list is empty and the badge is off.
void VelmorMissionListScript::Init(VelmorMissionReceiveAction onReceive) {
    _scrollView->SetNormalizedPosition({_scrollView->NormalizedPosition().x, 1.0F});
    Node& parent = *_rowParent;
    for (size_t i = 0; i < parent.ChildCount(); ++i) {
        // The index counts upward over the children, so this relies on Destroy leaving a child in
        // its parent for the moment. Rows() skips such children through IsDestroying.
        Destroy(parent.Child(i));
    }
    const auto user = UserData::Instance();
    _missionDatas = user != nullptr ? VelmorMissionDataLogic::GetDisplayMissionList(*user)
                                    : std::vector<std::shared_ptr<const VelmorMissionData>>{};
    // Removing null entries here is what allows GetCleardMissionDatas to read mission->id without
    // a check.
    std::erase(_missionDatas, nullptr);
    for (const auto& mission : _missionDatas) {
        Instantiate<VelmorMissionListItemScript>(VelmorMissionListItemScript::TEMPLATE, &parent)
            .Init(mission, onReceive);
    }
    RefreshBadge();
}

// Gives the missions that are cleared with their reward still waiting. Which missions are looked
// at was fixed by the last Init, but their state is read from the user data at each call.
std::vector<std::shared_ptr<const VelmorMissionData>> VelmorMissionListScript::GetCleardMissionDatas() const {
    std::vector<std::shared_ptr<const VelmorMissionData>> cleared;
    if (const auto user = UserData::Instance()) {
        for (const auto& mission : _missionDatas) {
            if (VelmorMissionDataLogic::IsNotReceiveClearedMission(*user, mission->id)) {
                cleared.push_back(mission);
            }
        }
    }
    return cleared;
}

// The type does not matter here, because the badge depends on the whole list: any mission may have
// just become receivable.
void VelmorMissionListScript::OnUpdateProgress(VelmorMissionDataLogic::VelmorMissionType /*missionType*/) {
    RefreshBadge();
}

void VelmorMissionListScript::RefreshBadge() {
    _badge->SetActive(!GetCleardMissionDatas().empty());
}

std::vector<VelmorMissionListItemScript*> VelmorMissionListScript::Rows() const {
    std::vector<VelmorMissionListItemScript*> rows;
    for (size_t i = 0; i < _rowParent->ChildCount(); ++i) {
        Node& child = _rowParent->Child(i);
        if (auto* row = child.IsDestroying() ? nullptr : child.GetComponent<VelmorMissionListItemScript>()) {
            rows.push_back(row);
        }
    }
    return rows;
}

// --- The page ---

void VelmorPageScript::Bind(Binder& bind) {
    bind.Child("period", _periodText);
    bind.Child("endText", _endText);
    bind.Child("eventPoint", _eventPointText);
    bind.Child("minigameTab", _minigameTab);
    bind.Child("missionTab", _missionTab);
    bind.Child("minigamePanel", _minigamePanel);
    bind.Child("missionList", _missionList);
    bind.Child("missionBadge", _missionBadge);
    bind.Child("rewardTrack", _rewardTrack);
    bind.Child("omikujiWindow", _omikujiWindow);
    // Index 0 stands for the minigame and 1 for the missions; SelectTab treats every index other
    // than 0 as the missions.
    bind.Handler("OnMinigameTab", [this] { SelectTab(0); });
    bind.Handler("OnMissionTab", [this] { SelectTab(1); });
    ButtonInit(bind);
}

void VelmorPageScript::ButtonInit(Binder& bind) {
    bind.Handler("OnClickShopButton", &VelmorPageScript::OnClickShopButton);
    bind.Handler("OnBackButton", &VelmorPageScript::OnBackButton);
    bind.Handler("OnVelmorHelpButton", &VelmorPageScript::OnVelmorHelpButton);
}

// Init has to come first because it finds _velmorData. If that is still null, Init has already
// started the message and the way back, so neither music nor story may begin. Outside the event
// period the music still plays, while TalkCor stops at _isEventEnd.
void VelmorPageScript::OnStart() {
    if (!_inited) {
        Init();
    }
    if (_velmorData == nullptr) {
        return;
    }
    if (GameManager* root = GameManager::Instance(); root != nullptr && root->soundManager() != nullptr) {
        root->soundManager()->PlayBgm(ISoundManager::Bgm::Event);
    }
    StartRoutine(TalkCor());
}

void VelmorPageScript::Init() {
    if (_inited) {
        return;
    }
    _inited = true;
    // The event is judged by this one moment, and OnFrame does not judge it again. A page left
    // open past the end keeps its tabs, so the receive paths check the clock themselves.
    _pageOpenTime = Clock::NowUnixMilliseconds();
    const auto user = UserData::Instance();
    // Taken without regard to its period, so that a schedule whose event is over can still show
    // the reward track; IsHeld decides below.
    _velmorScheduleData = user != nullptr ? user->velmorData : nullptr;
    _velmorData = _velmorScheduleData != nullptr
                      ? VelmorDataHolder::Instance().Find(_velmorScheduleData->velmorId, nullptr)
                      : nullptr;
    if (_velmorScheduleData == nullptr || _velmorScheduleData->id == 0 || _velmorData == nullptr) {
        // Without a schedule there is nothing to show: say so and leave.
        _isEventEnd = true;
        _minigamePanel->SetActive(false);
        _missionList->GetNode().SetActive(false);
        _rewardTrack->GetNode().SetActive(false);
        _missionBadge->SetActive(false);
        // Also cleared when the master data was found but the schedule was not usable, because
        // OnStart takes a null here as the sign to stop.
        _velmorData = nullptr;
        StartRoutine(FinishedMessageThenBack());
        return;
    }
    if (_velmorScheduleData->IsHeld(_pageOpenTime)) {
        _missionList->Init([this](const VelmorMissionData& mission) { MissionRewardReceive(mission); });
        SelectTab(0);
    } else {
        _isEventEnd = true;
        _minigameTab->interactable = false;
        _missionTab->interactable = false;
        _minigamePanel->SetActive(false);
        _missionList->GetNode().SetActive(false);
        _endText->SetText(
            LocalizeUtil::GetText("velmor_finished_end_time", LocalDate(_velmorScheduleData->shopEndTime)));
        _endText->GetNode().SetActive(true);
    }
    // Set up whether or not the event is held, since track rewards can be received through the
    // shop period.
    _rewardTrack->Init(_velmorScheduleData->velmorId, [this](VelmorRewardListItemScript& row) { OnRewadClick(row); });
    SetPoint();
    SetVelmorType();
    SetDate();
}

// Shows the draw window for its own minigame type and leaves it alone for others.
// ShowReceiveMissionRewardPopup later reads the window's active flag to decide whether it needs a
// refresh.
void VelmorPageScript::SetVelmorType() {
    constexpr int32_t FORTUNE_DRAW = 1;
    if (_velmorData == nullptr || _velmorData->minigame_type != FORTUNE_DRAW) {
        return;
    }
    _omikujiWindow->GetNode().SetActive(true);
    _omikujiWindow->Init(_velmorData, [this] { OnPlayMinigame(); });
}

// Called back by the draw window after a play. The point number and the track are separate
// displays, so both are brought up to date.
void VelmorPageScript::OnPlayMinigame() {
    SetPoint();
    RefreshTotalProgress();
}

void VelmorPageScript::RefreshTotalProgress() {
    _rewardTrack->TextRefresh();
    _rewardTrack->ListRefresh();
}

// A reward that can be received starts the receive routine, which gets a Ref because the row may
// be destroyed while it waits. Otherwise the reward is just displayed, and a copy of its data is
// enough for that.
void VelmorPageScript::OnRewadClick(VelmorRewardListItemScript& row) {
    if (row.CanReceive()) {
        StartRoutine(TotalPointRewardReceive(Ref<VelmorRewardListItemScript>(row)));
    } else {
        StartRoutine(ShowTotalPointReward(row.RewardData()));
    }
}

Routine<> VelmorPageScript::ShowTotalPointReward(VelmorRewardData row) {
    auto& display = Instantiate<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
    display.Init(LocalizeUtil::GetText("velmor_reward_info_popup_title"), LocalizeUtil::GetText("ui_common_ok"),
                 ItemCountData::CreateWithItemIdAndCount(row.item_id, row.item_count), false);
    co_await VelmorScreens::ShowAndWait(display.GetComponent<PopupScript>());
}

// Asks for confirmation, checks the period, sends the request and then marks the row. Closing the
// popup without its OK button ends the routine before anything is sent.
Routine<> VelmorPageScript::TotalPointRewardReceive(Ref<VelmorRewardListItemScript> row) {
    if (!row) {
        co_return;
    }
    // Copied before the first wait, so the request does not depend on the row still being there.
    const VelmorRewardData reward = row->RewardData();
    auto& display = Instantiate<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
    display.Init(LocalizeUtil::GetText("velmor_reward_receive_popup_title"),
                 LocalizeUtil::GetText("velmor_reward_receive_btn"),
                 ItemCountData::CreateWithItemIdAndCount(reward.item_id, reward.item_count), true);
    // The popup may be destroyed by the time the wait is over, so its answer is read through a Ref
    // that can be tested.
    const Ref<ItemDisplayPopupScript> kept(display);
    co_await VelmorScreens::ShowAndWait(display.GetComponent<PopupScript>());
    if (!kept || !kept->IsOKClick) {
        co_return;
    }
    // Read after the popup has closed, since it may have stayed open past the end of the shop
    // period. The same moment serves the check and the request.
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto user = UserData::Instance();
    // The track stays open through the shop period, after the event itself.
    if (user == nullptr || UserDataLogic::GetHeldVelmorShopData(*user, now) == nullptr) {
        co_await ShowFinishedEventMessage();
        co_return;
    }
    INetworkManager* network = VelmorScreens::Network();
    if (network == nullptr) {
        co_return;
    }
    // Declared outside the inner scope so that the answer is still there after the block has been
    // released.
    std::shared_ptr<NetworkService::ApiOutcome> outcome;
    {
        const VelmorScreens::HeldBlock block(*this);
        auto call = NetworkService::VelmorApiService::VelmorTotalRewardReceive(*network, reward, now);
        outcome = call.result;
        co_await std::move(call.routine);
    }
    // The row is tested again because it may have gone during the request; the reward is then
    // received without a row to mark.
    if (outcome->IsSuccess() && row) {
        row->OnRewardReceive();
    }
}

// Starts the stories in order: the first talk, then the description. If the first talk was
// completed earlier, the description step follows directly; otherwise it waits for the talk's
// callback. Nothing is played when the event is not held.
Routine<> VelmorPageScript::TalkCor() {
    const auto user = UserData::Instance();
    if (_isEventEnd || user == nullptr) {
        co_return;
    }
    if (UserDataLogic::HasCompleteOnceOnlyStory(*user, StoryId::VELMOR_FIRST_TALK)) {
        RunDescriptionStory();
        co_return;
    }
    // The story's callback can come after the page has been destroyed, so it holds a Ref and tests
    // it instead of capturing this.
    const Ref<VelmorPageScript> self(*this);
    UserDataLogic::RunStory(*user, StoryId::VELMOR_FIRST_TALK, true, static_cast<int32_t>(ISoundManager::Bgm::Event),
                            [self] {
                                if (self) {
                                    self->RunDescriptionStory();
                                }
                            });
}

void VelmorPageScript::RunDescriptionStory() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        return;
    }
    // Only a description shown here for the first time is followed by the points the start gave.
    const Ref<VelmorPageScript> self(*this);
    UserDataLogic::RunStoryIfNotComplete(*user, StoryId::OMIKUJI_EVENT_DESCRIPTION, true, std::nullopt, [self] {
        if (self) {
            self->StartRoutine(self->FirstRewardReceiveCor());
        }
    });
}

// Purely a display: no request is sent here and no user data is changed.
Routine<> VelmorPageScript::FirstRewardReceiveCor() {
    auto& display = Instantiate<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
    display.Init(LocalizeUtil::GetText("velmor_reward_receive_popup_title"),
                 LocalizeUtil::GetText("velmor_reward_receive_btn"),
                 ItemCountData::CreateWithItemIdAndCount(MISSION_POINT_ITEM_ID, FIRST_MISSION_POINTS), true);
    co_await VelmorScreens::ShowAndWait(display.GetComponent<PopupScript>());
}

Routine<> VelmorPageScript::FinishedMessageThenBack() {
    co_await ShowFinishedEventMessage();
    OnBackButton();
}

// Unlike FinishedMessageThenBack this leaves the page open, so the player can still use the reward
// track and the shop.
Routine<> VelmorPageScript::FinishedMessage() {
    co_await ShowFinishedEventMessage();
}

// The mission list is hidden while the minigame tab is selected, yet its badge must still show on
// the tab, so the badge's own flag is read. Once _isEventEnd is set the mark stays off whatever
// the list says.
void VelmorPageScript::OnFrame() {
    if (_velmorScheduleData != nullptr) {
        SetDate();
    }
    // The tab carries the list's mark, which follows every mission change.
    _missionBadge->SetActive(!_isEventEnd && _missionList->_badge->ActiveSelf());
}

void VelmorPageScript::SelectTab(int index) {
    if (_isEventEnd) {
        return;
    }
    _minigamePanel->SetActive(index == 0);
    _missionList->GetNode().SetActive(index != 0);
    _minigameTab->GetComponent<Image>()->SetSprite(index == 0 ? TAB_ON_SPRITE : TAB_OFF_SPRITE);
    _missionTab->GetComponent<Image>()->SetSprite(index != 0 ? TAB_ON_SPRITE : TAB_OFF_SPRITE);
}

void VelmorPageScript::SetPoint() {
    const auto user = UserData::Instance();
    // A missing user or status counts as 0 points, so the text is always filled.
    const int32_t points = user != nullptr && user->velmorStatus != nullptr ? user->velmorStatus->eventPoint : 0;
    _eventPointText->SetText(std::to_string(points));
}

void VelmorPageScript::SetDate() {
    if (_velmorScheduleData == nullptr) {
        return;
    }
    _periodText->SetText(LocalizeUtil::GetText("common_period", LocalDate(_velmorScheduleData->startTime),
                                               LocalDate(_velmorScheduleData->endTime)));
}

// Checks the event period, not the longer shop period used for the track: mission rewards end with
// the event itself.
void VelmorPageScript::MissionRewardReceive(const VelmorMissionData& mission) {
    const auto user = UserData::Instance();
    if (user == nullptr || UserDataLogic::GetHeldVelmorData(*user, Clock::NowUnixMilliseconds()) == nullptr) {
        StartRoutine(FinishedMessage());
        return;
    }
    // The mission is copied into the vector and on into the routine. This matters because the row
    // that owns the original is destroyed when the list is rebuilt.
    StartRoutine(ShowReceiveMissionRewardPopup({mission}));
}

// Receives the given missions, shows their points in one popup and then brings the displays up to
// date. The blocker covers the requests but is lifted before the popup, which the player must be
// able to close.
Routine<> VelmorPageScript::ShowReceiveMissionRewardPopup(std::vector<VelmorMissionData> missions) {
    GameManager* root = GameManager::Instance();
    IBlockerManager* blockers = root != nullptr ? root->blockerManager() : nullptr;
    INetworkManager* network = root != nullptr ? root->networkManager() : nullptr;
    const auto user = UserData::Instance();
    if (blockers == nullptr || network == nullptr || user == nullptr) {
        co_return;
    }
    std::vector<int32_t> ids;
    ids.reserve(missions.size());
    for (const auto& mission : missions) {
        ids.push_back(mission.id);
    }
    // One moment is used for every request and for the refresh at the end, so all of them are
    // judged by the same time.
    const Timestamp now = Clock::UtcNow();
    // The page's address is the key, and HideBlocker needs the same one. Each way out after
    // ShowBlocker has to hide it, as the failure branch does.
    const BlockKey key = static_cast<const void*>(this);
    blockers->ShowBlocker(key, true);
    ItemCountData total = ItemCountData::CreateWithItemIdAndCount(MISSION_POINT_ITEM_ID, 0);
    for (const auto& mission : missions) {
        auto call = NetworkService::VelmorApiService::VelmorMissionReceive(*network, mission, now.ToUnixMilliseconds());
        auto outcome = call.result;
        co_await std::move(call.routine);
        if (!outcome->IsSuccess()) {
            blockers->HideBlocker(key);
            co_return;
        }
        // Added after the mission's own request has succeeded: two missions worth 10 and 20 points
        // bring the total from 0 to 30.
        total.count += mission.reward_mission_point;
    }
    blockers->HideBlocker(key);
    auto& display = Instantiate<ItemDisplayPopupScript>(ItemDisplayPopupScript::TEMPLATE);
    display.Init(LocalizeUtil::GetText("velmor_reward_receive_popup_title"), LocalizeUtil::GetText("ui_common_ok"),
                 total, true);
    if (auto* popup = display.GetComponent<PopupScript>(); popup != nullptr && Popups() != nullptr) {
        co_await Popups()->ShowPopup(*popup);
    }
    // Must come before the list's Init, which reads the display list from the user data and would
    // otherwise build its rows from the state before the refresh.
    VelmorMissionDataLogic::RefreshMissionList(*user, ids, now);
    _missionList->Init([this](const VelmorMissionData& mission) { MissionRewardReceive(mission); });
    if (_omikujiWindow->GetNode().ActiveSelf()) {
        _omikujiWindow->TextRefresh();
    }
    // Raised last, when the user data is refreshed and the rows are rebuilt, so listeners that
    // look up a mission find its new state.
    if (OnMissionRewardReceive.HasListeners()) {
        OnMissionRewardReceive.Invoke(ids);
    }
}

// Does not look at _isEventEnd, so the shop also opens from here when the event itself is no
// longer held.
void VelmorPageScript::OnClickShopButton() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(NO_MAIN_SCRIPT);
        return;
    }
    Node* shop = host->ShowOnPageCanvas(SHOP_PAGE_TEMPLATE, false);
    if (shop == nullptr || _velmorScheduleData == nullptr) {
        return;
    }
    if (auto* shopPage = shop->GetComponent<VelmorShopPageScript>()) {
        shopPage->SetEventData(*_velmorScheduleData);
    }
}

// Serves the back button and also FinishedMessageThenBack, which leaves the page when there is no
// schedule.
void VelmorPageScript::OnBackButton() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(NO_MAIN_SCRIPT);
        return;
    }
    host->OnBack();
}

// Replays the description even if it was completed before. No callback is passed, so the popup
// with the first points does not follow.
void VelmorPageScript::OnVelmorHelpButton() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::RunStory(*user, StoryId::OMIKUJI_EVENT_DESCRIPTION, false);
    }
}

VESK_SCRIPT(VelmorMissionListItemScript);
VESK_SCRIPT(VelmorMissionListScript);
VESK_SCRIPT(VelmorPageScript);

}  // namespace Vesk
