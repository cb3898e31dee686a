/*
 * Builds the event page from one event record and runs what the player does on it. Init fills the
 * header, lets the stage list create its rows and sets up the tabs; a tapped row calls back into
 * the page, which opens the battle popup and then either loads the battle or refreshes the points.
 * OnStart begins two routines beside this: one plays unread talks and help stories in order, the
 * other counts down to the second half. Most period checks use the time the page was opened, so
 * they agree with each other.
 */
#include "events/themeevent/ThemeEventPageScript.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "api/EventApiService.h"
#include "core/Format.h"
#include "data/api/KeptRecords.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "events/themeevent/ChallengeIconListScript.h"
#include "events/themeevent/SelectChallengeModePopup.h"
#include "framework/FrameworkDebug.h"
#include "framework/IPopupManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "framework/ui/Widgets.h"
#include "shop/eventshop/EventShopPages.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/StageServices.h"
#include "widgets/MissionAnnouncementScript.h"
#include "widgets/campaign/CampaignScripts.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {

VESK_SCRIPT(ThemeEventPageScript);
VESK_SCRIPT(ThemeEventStageList);
VESK_SCRIPT(ThemeEventStageListItem);

using ChallengeMode = Constants::ChallengeMode;

namespace {

constexpr std::string_view NO_HOST = "現在有効なMainScriptが見つかりません";
constexpr std::string_view PERIOD_PATTERN = "MM/dd HH:mm";
constexpr int32_t THEME_EVENT_DESCRIPTION = static_cast<int32_t>(StoryId::THEME_EVENT_DESCRIPTION);
constexpr int32_t EVENT_CHARENGE_STAGE_DESCRIPTION = static_cast<int32_t>(StoryId::EVENT_CHARENGE_STAGE_DESCRIPTION);

// Turns a UTC time in milliseconds into the device's local time without a year: 0 reads 01/01
// 09:00 on a device set to UTC+9.
std::string LocalTime(int64_t unixMilliseconds) {
    return Format::Date(Timestamp::FromUnixMilliseconds(unixMilliseconds).ToLocal(), PERIOD_PATTERN);
}

/// The stages of an event's world that a normal battle may be played on, the highest stage number first.
std::vector<std::shared_ptr<const StageData>> PlayableStages(const UserData& user, const EventTypeData& eventType) {
    // The filter asks about normal play only, and both lists are built from its result, so a stage
    // still locked for normal battles has no row in the challenge list either. With stages 1, 2
    // and 3 where 3 is locked, the result is 2, 1.
    std::vector<std::shared_ptr<const StageData>> stages;
    for (const auto& stage : StageDataHolder::Instance().FindByEventWorldId(eventType.world_id)) {
        if (UserDataLogic::IsUnlockedStage(user, stage->id, ChallengeMode::OFF)) {
            stages.push_back(stage);
        }
    }
    // The world's stages come by ascending stage number.
    std::ranges::reverse(stages);
    return stages;
}

}  // namespace

// --- One row ---------------------------------------------------------------------------------------------------

void ThemeEventStageListItem::Bind(Binder& bind) {
    bind.Child("thumb", _stageThumbImage);
    bind.Child("name", _stageNameText);
    bind.Child("stamina", _needStaminaText);
    bind.Child("button", _showStagePopupButton);
    bind.Child("stars", _starRow);
    // The slots must exist before the loop binds star0 to star2 into them. NormalStageInit walks
    // the same vector, so its size is also the highest rank that can be drawn.
    _maxClearRankStarImages.resize(3);
    for (size_t i = 0; i < _maxClearRankStarImages.size(); ++i) {
        bind.Child(fmt::format("star{}", i), _maxClearRankStarImages[i]);
    }
    bind.Child("clearStamp", _clearStampImage);
    bind.Child("lock", _lockImageObj);
    bind.Child("campaignIcons", _campaignIcons);
    bind.Child("challengeIcons", _challengeIcons);
    bind.Routine("OnClickShowStagePopupButton", &ThemeEventStageListItem::OnClickShowStagePopupButton);
}

// Common parts are filled first, then one of the two branches sets what differs. The stage must
// not be null, and it has to be stored before the branch, because both branches read it from the
// member.
void ThemeEventStageListItem::Init(const EventTypeData& eventType, std::shared_ptr<const StageData> stageData,
                                   ShowStagePopupAction showStagePopupAction, bool isChallenge) {
    _stageData = std::move(stageData);
    _showStagePopupAction = std::move(showStagePopupAction);
    _isChallenge = isChallenge;
    // Without a thumbnail for this stage the row keeps the template's image.
    if (auto thumb = UiResourceUtil::GetThemeEventStageThumbSprite(*_stageData, eventType.id)) {
        _stageThumbImage->sprite = std::move(thumb);
    }
    std::string name = LocalizeUtil::GetText("stage_name_event", _stageData->stage_no);
    // The hard mark is added to the name from this stage number on, the number itself included;
    // NormalStageInit picks the campaign type by the same limit, so the two have to stay in step.
    if (_stageData->stage_no >= HARD_STAGE_NOMBER) {
        name += LocalizeUtil::GetText("stage_name_hard");
    }
    _stageNameText->SetText(name);
    _needStaminaText->SetText(std::to_string(_stageData->stamina));
    if (_isChallenge) {
        ChallengeStageInit();
    } else {
        NormalStageInit();
    }
}

void ThemeEventStageListItem::NormalStageInit() {
    const auto user = UserData::Instance();
    const int32_t rank = user != nullptr ? UserDataLogic::GetStageClearRank(*user, _stageData->id) : 0;
    for (size_t i = 0; i < _maxClearRankStarImages.size(); ++i) {
        // Star i is lit from rank i + 1 on: rank 2 lights star0 and star1 and leaves star2
        // punched, and rank 0 leaves all three punched.
        _maxClearRankStarImages[i]->SetSprite(rank >= static_cast<int32_t>(i) + 1 ? _starSprite : _punchedStarSprite);
    }
    _campaignIcons->Init(_stageData->stage_no >= HARD_STAGE_NOMBER ? CampaignData::CampaignType::EventHardBattle
                                                                   : CampaignData::CampaignType::EventNormalBattle);
    _lockImageObj->SetActive(false);
    _clearStampImage->SetActive(false);
    _challengeIcons->GetNode().SetActive(false);
}

// Stars and campaign icons give way to the lock, the clear stamp and the four lead icons. A
// missing user counts as rank 0, so the row is then locked.
void ThemeEventStageListItem::ChallengeStageInit() {
    _campaignIcons->GetNode().SetActive(false);
    _starRow->SetActive(false);
    const auto user = UserData::Instance();
    const int32_t rank = user != nullptr ? UserDataLogic::GetStageClearRank(*user, _stageData->id) : 0;
    // Only a stage cleared with three stars can be played in a challenge mode.
    const bool locked = rank <= 2;
    _lockImageObj->SetActive(locked);
    _showStagePopupButton->interactable = !locked;
    // Index 0 is the all-towers mode, so the stamp marks that clear alone; the leads' clears show
    // in the icons.
    _clearStampImage->SetActive(user != nullptr && UserDataLogic::HasChallengeStageCleared(*user, _stageData->id, 0));
    _challengeIcons->Init(_stageData->id);
    _challengeIcons->GetNode().SetActive(true);
}

// A normal row reports its stage straight away with mode OFF. A challenge row first asks for the
// mode and reports only after that popup has closed.
Routine<> ThemeEventStageListItem::OnClickShowStagePopupButton() {
    if (!_isChallenge) {
        if (_showStagePopupAction) {
            _showStagePopupAction(_stageData->id, ChallengeMode::OFF);
        }
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<SelectChallengeModePopupScript>(SelectChallengeModePopupScript::TEMPLATE);
    popup.Init(_stageData->id);
    // The popup's result stays readable after it has closed and gone.
    const auto result = std::static_pointer_cast<SelectChallengeModePopupScript>(popup.shared_from_this());
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
    // IsSelect is false when the popup was closed without a pick, and no battle popup follows. A
    // pick of the first row reports mode 1.
    if (result->IsSelect && _showStagePopupAction) {
        _showStagePopupAction(_stageData->id, result->SelectChallengeMode);
    }
}

// --- The two lists ---------------------------------------------------------------------------------------------

void ThemeEventStageList::Bind(Binder& bind) {
    bind.Child("listParent", _listParent);
    bind.Child("challengeListParent", _challengeListParent);
    bind.Child("scrollView", _scrollView);
    bind.Child("challengeScrollView", _challengeScrollView);
    bind.Child("endText", _endText);
}

// Rows are added to the parents and earlier ones are not removed, so this is meant to run once for
// a page. An ended event gets only the message, with no rows in either list.
void ThemeEventStageList::Init(const EventTypeData& eventType, ShowStagePopupAction showStagePopupAction,
                               bool isEventEnd) {
    const auto user = UserData::Instance();
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto shopEvent = user != nullptr ? UserDataLogic::GetHeldEventShopData(*user, now) : nullptr;
    if (!eventType.challenge_enabled) {
        // No tab bar: the normal list takes its room.
        // Its right and top insets become its left and bottom ones.
        UiRect& rect = _scrollView->GetNode().Rect();
        // Here offsetMin is the lower left corner's offset, and the upper right one is offsetMin
        // plus sizeDelta. Setting sizeDelta to -2 * offsetMin makes the upper right offset
        // -offsetMin. With offsetMin (20, 30) the size becomes (-40, -60) and the upper right
        // offset (-20, -30); a pivot of 0.5 then gives position (0, 0). offsetMin must be taken
        // before sizeDelta changes.
        const glm::vec2 offsetMin = rect.anchoredPosition - rect.sizeDelta * rect.pivot;
        rect.sizeDelta = -2.0F * offsetMin;
        rect.anchoredPosition = offsetMin + rect.sizeDelta * rect.pivot;
    }
    if (isEventEnd) {
        // The battles can be over while the point shop is still open; the text then names the
        // shop's closing time.
        _endText->SetText(shopEvent != nullptr
                              ? LocalizeUtil::GetText("event_finished_shop_end_time", LocalTime(shopEvent->shopEndTime))
                              : LocalizeUtil::GetText("event_finished"));
        _endText->GetNode().SetActive(true);
        return;
    }
    if (user == nullptr) {
        return;
    }
    const auto stages = PlayableStages(*user, eventType);
    for (const auto& stage : stages) {
        auto& row = Instantiate<ThemeEventStageListItem>(ThemeEventStageListItem::TEMPLATE, _listParent.Get());
        row.Init(eventType, stage, showStagePopupAction, false);
    }
    // Challenge rows are created only once the mode is unlocked for this user. SetUpTabs makes the
    // same kind of check before it leaves the tabs usable, so an empty challenge list is not
    // offered.
    if (shopEvent != nullptr && shopEvent->IsChallengeModeUnlock(*user, now)) {
        for (const auto& stage : stages) {
            auto& row =
                Instantiate<ThemeEventStageListItem>(ThemeEventStageListItem::TEMPLATE, _challengeListParent.Get());
            row.Init(eventType, stage, showStagePopupAction, true);
        }
    }
    _endText->GetNode().SetActive(false);
}

// Collects the rows from the node tree on each call, normal rows first and challenge rows after
// them. Children that are no longer alive are left out, and an unbound parent is skipped.
std::vector<ThemeEventStageListItem*> ThemeEventStageList::Rows() const {
    std::vector<ThemeEventStageListItem*> rows;
    for (const Ref<Node>& parent : {_listParent, _challengeListParent}) {
        if (Node* node = parent.Get()) {
            for (const auto& child : node->Children()) {
                if (auto* row = child->GetComponent<ThemeEventStageListItem>(); row != nullptr && child->IsAlive()) {
                    rows.push_back(row);
                }
            }
        }
    }
    return rows;
}

// --- The page --------------------------------------------------------------------------------------------------

void ThemeEventPageScript::Bind(Binder& bind) {
    bind.Child("eventBg", _eventBgImage);
    bind.Child("eventLogo", _eventLogoImage);
    bind.Child("date", _dateText);
    bind.Child("point", _pointText);
    bind.Child("challengeHelp", _challengeHelpButton);
    bind.Child("stageList", _stageList);
    bind.Child("listSelectTab", _listSelectTabNode);
    bind.Child("listSelectTabLock", _listSelectTabLockText);
    Ref<Label> period;
    bind.Child("challengeUnlockPeriod", period);
    if (Label* label = period.Get()) {
        // The countdown component is added here in code to the label's node; SetUpTabs and
        // LeftTimeUpdateCoro both write their seconds to it.
        _challengeUnlockPeriod = label->GetNode().AddComponent<UiTextTime>();
    }
    bind.Handler("OnClickDetailButton", &ThemeEventPageScript::OnClickDetailButton);
    bind.Handler("OnClickShopButton", &ThemeEventPageScript::OnClickShopButton);
    bind.Handler("OnEventHelpButton", &ThemeEventPageScript::OnEventHelpButton);
    bind.Handler("OnChallengeHelpButton", &ThemeEventPageScript::OnChallengeHelpButton);
    bind.Handler("OnBack", &ThemeEventPageScript::OnBack);
    // The tab bar is made later, in OnCreate. The lambda looks up _listSelectTab when the tab is
    // tapped, so it can be bound before the bar exists.
    bind.Handler("OnSelectNormalTab", [this] { _listSelectTab->OnSelectIndex(0); });
    bind.Handler("OnSelectChallengeTab", [this] { _listSelectTab->OnSelectIndex(1); });
}

void ThemeEventPageScript::OnCreate() {
    // The tab bar's two faces: the chosen tab is drawn on, the other off and tappable.
    auto& tabs = _listSelectTabNode->AddComponent<TabScript>();
    _listSelectTab = tabs;
    // Index 0 is the normal list and 1 the challenge list, here as in the tap handlers and
    // OnSelectTab. The vector gets its full size before references to its elements are taken,
    // since growing it later could leave them dangling.
    tabs._TabButtons.resize(2);
    const std::array<const char*, 2> keys{"event_tab_normal", "event_tab_challenge"};
    for (size_t i = 0; i < tabs._TabButtons.size(); ++i) {
        auto& button = tabs._TabButtons[i];
        button.localizeKey = keys[i];
        const Node& bar = *_listSelectTabNode.Get();
        // The faces are found by name, tabOn0 and tabOff0 for the normal tab; a face that is not
        // found leaves its button and label unset.
        if (Node* on = bar.FindDeep(fmt::format("tabOn{}", i))) {
            button.onButton = on->GetComponent<Selectable>();
            button.onLabel = on->GetComponentInChildren<Label>(true);
        }
        if (Node* off = bar.FindDeep(fmt::format("tabOff{}", i))) {
            button.offButton = off->GetComponent<Selectable>();
            button.offLabel = off->GetComponentInChildren<Label>(true);
        }
    }
    // The page follows the tab bar from its making on.
    tabs.onSelectedEvent.AddListener(*this, [this](int index) { OnSelectTab(index); });
    _listSelectTabLockText->SetActive(false);
    _challengeHelpButton->SetActive(false);
    // Starts the page in the state that OnSelectTab(0) would give, with the normal list in view
    // and the challenge list and its help button hidden.
    _stageList->ChallengeScrollView()->GetNode().SetActive(false);
    _stageList->_endText->GetNode().SetActive(false);
}

// Sets the page up from one event, or for none shows the ended message and goes back. The flag is
// set first, so that OnStart does not run this again when the opener has already called it.
void ThemeEventPageScript::Init(std::shared_ptr<const Api::EventData> eventData) {
    _inited = true;
    // The opening time is fixed here and used again by SetUpTabs, TalkCor and the read call, so a
    // boundary passed while the page is open does not make them disagree.
    _pageOpenTime = Clock::UtcNow();
    _eventData = std::move(eventData);
    if (_eventData == nullptr) {
        _listSelectTabNode->SetActive(false);
        StartRoutine(ShowEndedAndGoBack());
        return;
    }
    // The record may belong to an event whose battles are over but whose shop is still open. The
    // page then still shows the period and points, while the list, the tabs and the talks go by
    // this flag.
    _isEventEnd = !_eventData->IsHeld(_pageOpenTime);
    const int32_t type = _eventData->eventTypeId;
    if (auto logo = UiResourceUtil::GetThemeEventLogoSprite(type)) {
        _eventLogoImage->sprite = std::move(logo);
    }
    if (auto bg = UiResourceUtil::GetThemeEventBackgroundSprite(type)) {
        _eventBgImage->sprite = std::move(bg);
    }
    _dateText->SetText(
        LocalizeUtil::GetText("common_period", LocalTime(_eventData->startTime), LocalTime(_eventData->endTime)));
    SetPoint();
    const auto eventType = EventTypeHolder::Instance().Find(type, nullptr);
    // Without the type's master row there is neither a stage list nor a tab bar. The header filled
    // above stays, and TalkCor ends early for the same reason.
    if (eventType == nullptr) {
        FrameworkDebug::LogError(fmt::format("ThemeEventPageScript: no event type {}", type));
        _listSelectTabNode->SetActive(false);
        return;
    }
    // The rows' callback holds a handle to the page and checks it at each tap, so it does nothing
    // once the page is gone.
    const Ref<ThemeEventPageScript> self(this);
    _stageList->Init(
        *eventType,
        [self](int32_t stageId, ChallengeMode mode) {
            if (ThemeEventPageScript* page = self.Get()) {
                page->ShowStagePopup(stageId, mode);
            }
        },
        _isEventEnd);
    SetUpTabs(*eventType);
}

// Decides between no bar, a bar with both tabs disabled, and a usable one. It must run after
// OnCreate, which makes the bar and adds the listener that switches the lists.
void ThemeEventPageScript::SetUpTabs(const EventTypeData& eventType) {
    if (!eventType.challenge_enabled) {
        _listSelectTabNode->SetActive(false);
        return;
    }
    _listSelectTabNode->SetActive(true);
    if (_isEventEnd) {
        _listSelectTab->SetEnabled(0, false);
        _listSelectTab->SetEnabled(1, false);
        return;
    }
    const auto user = UserData::Instance();
    if (user == nullptr || !_eventData->IsChallengeModeUnlock(*user, _pageOpenTime.ToUnixMilliseconds())) {
        _listSelectTab->SetEnabled(0, false);
        _listSelectTab->SetEnabled(1, false);
        // The countdown appears only when the second half has a start time and is not yet held.
        // When something else keeps the mode locked, the tabs are disabled without it.
        if (_eventData->secondHalfStartTime > 0 && !_eventData->IsSecondHalfHeld(_pageOpenTime)) {
            _listSelectTabLockText->SetActive(true);
            // Whole seconds, rounded down: a start 90500 ms after the opening time shows 90. A
            // start already past would give a negative number, which is clamped to 0.
            const int64_t left = (_eventData->secondHalfStartTime - _pageOpenTime.ToUnixMilliseconds()) / 1000;
            _challengeUnlockPeriod->SetTimeAmount(static_cast<float>(std::max<int64_t>(left, 0)));
        }
        return;
    }
    auto& session = SessionData::Instance();
    if (session.selectedChallengeMode != ChallengeMode::OFF) {
        // Back from a challenge battle: the list it was started from.
        _listSelectTab->OnSelectIndex(1);
        // Cleared once used, so the next opening of the page starts on the normal list unless the
        // session value has been set again.
        session.selectedChallengeMode = ChallengeMode::OFF;
    }
}

// Index 0 shows the normal list; any other index shows the challenge list and its help button.
// Just one list is in view at a time.
void ThemeEventPageScript::OnSelectTab(int index) {
    _stageList->GetScrollView()->GetNode().SetActive(index == 0);
    _stageList->ChallengeScrollView()->GetNode().SetActive(index != 0);
    _challengeHelpButton->SetActive(index != 0);
}

// If the opener gave no event, the one whose shop is open is looked up here. Finding none still
// goes through Init, which handles null by showing the ended message.
void ThemeEventPageScript::OnStart() {
    if (!_inited) {
        const auto user = UserData::Instance();
        Init(user != nullptr ? UserDataLogic::GetHeldEventShopData(*user, Clock::NowUnixMilliseconds()) : nullptr);
    }
    StageServices::PlayBgm(ISoundManager::Bgm::Event);
    // Without an event the page only shows the ended message: there is no talk to show and no half to count to.
    if (_eventData == nullptr) {
        return;
    }
    StartRoutine(TalkCor());
    StartRoutine(LeftTimeUpdateCoro());
}

// Reads the count afresh from the user data, so it can be called again after a battle popup. With
// no user or no event it shows 0.
void ThemeEventPageScript::SetPoint() {
    const auto user = UserData::Instance();
    const int32_t points =
        user != nullptr && _eventData != nullptr ? UserDataLogic::GetEventPointCount(*user, _eventData->id) : 0;
    _pointText->SetText(std::to_string(points));
}

// The message is awaited before the page goes back; with no popup manager it goes back at once.
Routine<> ThemeEventPageScript::ShowEndedAndGoBack() {
    if (IPopupManager* popups = StageServices::Popups()) {
        co_await popups->ShowMessagePopup(LocalizeUtil::GetText("event_end_title"),
                                          LocalizeUtil::GetText("shop_confirm_event_end"), "OK");
    }
    OnBack();
}

void ThemeEventPageScript::ShowStagePopup(int32_t stageId, ChallengeMode challengeMode) {
    StartRoutine(StagePopupRoutine(stageId, challengeMode));
}

// Host and popup manager are checked before the popup is created, so none is left over that cannot
// be shown. The shared pointer keeps the script readable after the popup has closed, as its next
// field decides what follows.
Routine<> ThemeEventPageScript::StagePopupRoutine(int32_t stageId, ChallengeMode challengeMode) {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(std::string(NO_HOST));
        co_return;
    }
    IPopupManager* popups = StageServices::Popups();
    if (popups == nullptr) {
        co_return;
    }
    StageServices::PlaySe(ISoundManager::Se::Ok);
    auto& popup = Instantiate<BattleStagePopupScript>(BATTLE_POPUP_TEMPLATE);
    popup.Init(host, stageId, nullptr, _eventData, challengeMode, false);
    const auto result = std::static_pointer_cast<BattleStagePopupScript>(popup.shared_from_this());
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
    if (result->next == BattleStagePopupScript::Next::BattleScene) {
        // The routine ends with the scene change, so the points are not refreshed on a page that
        // is about to be left.
        MissionAnnouncementScript::ClearDisplayMission();
        Engine::Instance().LoadScene(std::string(Constants::Scenes::BattleScene));
        co_return;
    }
    // A skip may have paid points.
    SetPoint();
}

// Shows one talk, then reports it as read to the server. It returns nothing about success: TalkCor
// asks for the read mark again afterwards, and a missing service or a failed call shows up there
// as still unread.
Routine<> ThemeEventPageScript::ShowTalkAndRead(int32_t talkGroup, int32_t talkNum) {
    IPopupManager* popups = StageServices::Popups();
    INetworkManager* network = StageServices::Network();
    if (popups == nullptr || network == nullptr) {
        co_return;
    }
    co_await popups->ShowTalkPopup(talkGroup, ISoundManager::Bgm::Event, true);
    // Taken only after the talk has ended, so the talk itself can be tapped through. The scope
    // lasts until the routine ends and so covers the whole server call.
    const BlockScope block(this);
    co_await NetworkService::EventApiService::EventRead(*network, _eventData->id, talkNum,
                                                        _pageOpenTime.ToUnixMilliseconds())
        .routine;
}

Routine<> ThemeEventPageScript::RunStoryAndWait(int32_t storyId) {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        co_return;
    }
    // The flag is shared by this routine and the callback, so the callback can still write to it
    // if the routine has been dropped by then. The wait ends only when the callback runs, so
    // callers must pass a story that exists.
    auto shown = std::make_shared<bool>(false);
    UserDataLogic::RunStory(*user, storyId, true, std::nullopt, [shown] { *shown = true; });
    co_await WaitUntil{[shown] { return *shown; }};
}

// Plays what the player has not seen yet, one piece after another: the first talk, the second
// half's talk, the page description, then the challenge help. On a first visit during the second
// half all four can follow each other. An ended event plays none of them.
Routine<> ThemeEventPageScript::TalkCor() {
    const auto user = UserData::Instance();
    const auto eventType =
        _eventData != nullptr ? EventTypeHolder::Instance().Find(_eventData->eventTypeId, nullptr) : nullptr;
    if (_isEventEnd || user == nullptr || eventType == nullptr) {
        co_return;
    }
    const int32_t id = _eventData->id;
    bool needChallengeHelp = false;
    if (!UserDataLogic::IsEventTalkRead(*user, id, 1)) {
        co_await ShowTalkAndRead(eventType->talk_group_no, 1);
        // The challenge help follows the first talk only where challenge mode exists and the event
        // is not a long-term one; otherwise it waits for the second half.
        needChallengeHelp = eventType->challenge_enabled && !eventType->long_term;
        // Still unread means the read call did not go through. The chain stops here, and the talk
        // is shown again the next time the page opens.
        if (!UserDataLogic::IsEventTalkRead(*user, id, 1)) {
            co_return;
        }
    }
    bool secondHalfNew = false;
    if (_eventData->IsSecondHalfHeld(_pageOpenTime)) {
        // Remembered before the talk is shown, because the talk marks itself as read and the
        // challenge help below still needs to know that the half was new.
        secondHalfNew = !UserDataLogic::IsEventTalkRead(*user, id, 2);
        // Without a second talk group nothing is shown or marked here, so secondHalfNew can be
        // true on later visits too. The help call below is the one for stories not yet completed.
        if (secondHalfNew && eventType->talk_group_no2 > 0) {
            co_await ShowTalkAndRead(eventType->talk_group_no2, 2);
            if (!UserDataLogic::IsEventTalkRead(*user, id, 2)) {
                co_return;
            }
        }
    }
    if (!UserDataLogic::HasCompleteOnceOnlyStory(*user, THEME_EVENT_DESCRIPTION)) {
        // A story the table lacks would never call back: the routine ends rather than wait for it.
        if (StoryDataHolder::Instance().Find(THEME_EVENT_DESCRIPTION) == nullptr) {
            co_return;
        }
        co_await RunStoryAndWait(THEME_EVENT_DESCRIPTION);
    }
    if (secondHalfNew || needChallengeHelp) {
        UserDataLogic::RunStoryIfNotComplete(*user, EVENT_CHARENGE_STAGE_DESCRIPTION, true);
    }
}

// Refreshes the countdown every frame from the current clock, unlike SetUpTabs, which uses the
// opening time. It needs an event, which OnStart checks before starting it. It ends when the
// second half is held, or after the first frame when the start time is 0.
Routine<> ThemeEventPageScript::LeftTimeUpdateCoro() {
    co_await NextFrame();
    while (_eventData->secondHalfStartTime > 0 && !_eventData->IsSecondHalfHeld(Clock::NowUnixMilliseconds())) {
        const int64_t left = (_eventData->secondHalfStartTime - Clock::NowUnixMilliseconds()) / 1000;
        _challengeUnlockPeriod->SetTimeAmount(static_cast<float>(std::max<int64_t>(left, 0)));
        co_await NextFrame();
    }
}

void ThemeEventPageScript::OnClickDetailButton() {
    if (IPopupManager* popups = StageServices::Popups()) {
        StartRoutine(popups->ShowMessagePopup("詳細", "イベント詳細画面です", "OK"));
    }
}

void ThemeEventPageScript::OnClickShopButton() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(std::string(NO_HOST));
        return;
    }
    // The record is held in a local before the canvas changes page. From there on only locals are
    // used, so the handover to the shop does not depend on this page still being there.
    const auto eventData = _eventData;
    Node* page = host->ShowOnPageCanvas(EVENT_SHOP_PAGE_TEMPLATE, false);
    if (page == nullptr || eventData == nullptr) {
        return;
    }
    if (auto* shop = page->GetComponent<EventShopPageScript>()) {
        shop->SetEventData(*eventData);
    }
}

void ThemeEventPageScript::OnEventHelpButton() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::RunStory(*user, THEME_EVENT_DESCRIPTION, false);
    }
}

// Started by the player's tap, so there is no check for earlier completion here, unlike the
// automatic help at the end of TalkCor.
void ThemeEventPageScript::OnChallengeHelpButton() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::RunStory(*user, EVENT_CHARENGE_STAGE_DESCRIPTION, false);
    }
}

// Serves both the back button and the end of ShowEndedAndGoBack; where it leads is left to the
// current main script.
void ThemeEventPageScript::OnBack() {
    IMainScript* host = IMainScript::GetCurrentMainScript();
    if (host == nullptr) {
        FrameworkDebug::LogError(std::string(NO_HOST));
        return;
    }
    host->OnBack();
}

}  // namespace Vesk
