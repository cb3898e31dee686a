/*
 * Runs the main scene: it shows one page at a time on a canvas, plays a fixed start-up sequence
 * and then keeps server data fresh frame by frame. OnStart picks the entry page and starts
 * StartUpSession, whose steps are awaited one after another; the two flags it raises open first
 * the level-up and stamina checks in OnFrame and then the timed requests. ShowOnPageCanvas swaps
 * the pages and keeps the trail that OnBack walks. The requests that block input share one key,
 * Key(), held through HeldBlock for the length of the wait.
 */
#include "scenes/main/MainScript.h"

#include <string>
#include <utility>

#include "api/BattleApiService.h"
#include "api/EventApiService.h"
#include "api/GachaApiService.h"
#include "api/IapApiService.h"
#include "api/MissionApiService.h"
#include "api/TowerApiService.h"
#include "api/VelmorApiService.h"
#include "core/Time.h"
#include "data/Constants.h"
#include "data/api/KeptRecords.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/CoinRush.h"
#include "data/user/EventState.h"
#include "data/user/GachaRules.h"
#include "data/user/GameDay.h"
#include "data/user/LoginBonus.h"
#include "data/user/PlayerLevel.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/Stamina.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/ui/Label.h"
#include "events/loginbonus/LoginBonusPopupScript.h"
#include "events/ranking/RankingPageScript.h"
#include "events/themeevent/ThemeEventPageScript.h"
#include "framework/FrameworkDebug.h"
#include "framework/GameManager.h"
#include "framework/ILoadingProgressBlockerManager.h"
#include "framework/IPopupManager.h"
#include "framework/ISoundManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/UiResourceUtil.h"
#include "framework/popup/PopupScript.h"
#include "platform/AnalyticsManager.h"
#include "platform/AttributionManager.h"
#include "platform/PlatformIapManager.h"
#include "platform/StoreReviewUtil.h"
#include "scenes/home/LvUpPopupScript.h"
#include "widgets/main/BottomMenuScript.h"

namespace Vesk {

using namespace NetworkService;

namespace {

constexpr double RECEIPT_POLL_SECONDS = 1.0;
constexpr double BLOCKER_TEST_SECONDS = 3.0;
constexpr int32_t HEAL_STAMINA_AMOUNT = 100;
constexpr std::string_view CLONE_SUFFIX = "(Clone)";

IPopupManager* Popups() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->popupManager() : nullptr;
}

IBlockerManager* Blockers() {
    GameManager* root = GameManager::Instance();
    return root != nullptr ? root->blockerManager() : nullptr;
}

// Returns a reference without a null test, so the GameManager and its network manager must exist
// when a request is built. Popups and Blockers allow for a missing root instead.
INetworkManager& Network() {
    return *GameManager::Instance()->networkManager();
}

// No popup manager counts as no open popup, so the waits on this value do not hang in that case.
int PopupCount() {
    IPopupManager* popups = Popups();
    return popups != nullptr ? popups->GetPopupCount() : 0;
}

// A missing user counts as unfinished. A routine that has waited for this to turn true therefore
// has a user right after the wait, and the later start-up steps rely on that.
bool TutorialFinished() {
    const auto user = UserData::Instance();
    return user != nullptr && TutorialManager::HasFinishedTutorial(*user);
}

/// Releases a host's block when the step that holds it ends, however it ends.
class HeldBlock {
public:
    // ShowBlocker has to be given _key, since the parameter has been moved from. Callers make the
    // object in an inner scope around a single await, so the block is gone before a popup of the
    // same step opens.
    HeldBlock(IBlockerManager* blockers, BlockKey key) : _blockers(blockers), _key(std::move(key)) {
        if (_blockers != nullptr) {
            _blockers->ShowBlocker(_key, true);
        }
    }
    ~HeldBlock() {
        // The network-error screen may have taken the root down with the scene; look it up again.
        if (IBlockerManager* blockers = Blockers()) {
            blockers->HideBlocker(_key);
        }
    }
    HeldBlock(const HeldBlock&) = delete;
    HeldBlock& operator=(const HeldBlock&) = delete;

private:
    IBlockerManager* _blockers;
    BlockKey _key;
};

/// Clears a flag when the routine that raised it ends, however it ends.
class ClearOnExit {
public:
    // The host is held as a Ref because the routine's frame can be torn down after the host is
    // gone; the destructor then leaves the flag alone.
    explicit ClearOnExit(Ref<MainScript> host, bool MainScript::* flag) : _host(std::move(host)), _flag(flag) {}
    ~ClearOnExit() {
        if (MainScript* host = _host.Get()) {
            host->*_flag = false;
        }
    }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

private:
    Ref<MainScript> _host;
    bool MainScript::* _flag;
};

/// The name a page template gives its page: the last part of its address.
std::string PageNameOf(std::string_view pageTemplate) {
    const size_t slash = pageTemplate.rfind('/');
    // Items/ItemsPopup gives ItemsPopup; an address without a slash is used whole.
    return std::string(slash == std::string_view::npos ? pageTemplate : pageTemplate.substr(slash + 1));
}

}  // namespace

void MainScript::Bind(Binder& bind) {
    bind.Child("bottomMenu", _bottomMenu);
    bind.Child("bottomMenuBar", _bottomMenuScript);
    bind.Child("pageCanvas", _pageCanvas);
    bind.Child("connectServerType", _connectServerTypeText);
    bind.Handler("HealStamina", &MainScript::HealStamina);
}

void MainScript::OnCreate() {
    FrameworkDebug::Log("MainScript#OnCreate");
    SetCurrentMainScript(this);
    _bottomMenu->SetActive(false);
    GameManager* root = GameManager::Instance();
    if (root != nullptr) {
        const auto type = root->packageSetting().GetCurrentUsingServerEnvType();
        static constexpr std::string_view NAMES[] = {"DEV", "STAGING", "REVIEW", "PRODUCTION", "OTHER"};
        // The enum value is the index, so the names have to stay in the enum's order and a new
        // value needs a name here.
        _connectServerTypeText->SetText(NAMES[static_cast<size_t>(type)]);
    }
    GetNode().AddComponent<BackKeyHandler>().onBackKey.AddListener(*this, [this] { OnBack(); });
}

// The entry page comes first because it reads session.prevScene, which StartUpSession overwrites
// with the main scene. Receipts are saved in a routine of their own, so a store that is slow to
// become ready does not hold up the start-up steps.
void MainScript::OnStart() {
    ShowEntryPage();
    StartRoutine(StartUpSession());
    if (_checkedIapReceiptJustSave) {
        FrameworkDebug::Log("MainScript: the pending store receipts were already saved");
    } else {
        StartRoutine(SaveIapReceipts());
    }
}

void MainScript::OnDestroy() {
    // What was decoded ahead for the home side's pages is not wanted elsewhere.
    UiResourceUtil::DropPrefetchedAtlases();
    if (const auto user = UserData::Instance()) {
        user->RemoveAllListeners();
    }
    // Another MainScript may have registered itself by now, and its entry must survive.
    if (GetCurrentMainScript() == this) {
        SetCurrentMainScript(nullptr);
    }
}

// --- Pages ---

Node* MainScript::ShowOnPageCanvas(std::string_view pageTemplate, bool invokeFromBackButton) {
    // A null result means the page was turned down and the old one is still in place, so callers
    // test it before they look for the page's script. With a popup open the page beneath it does
    // not change.
    if (PopupCount() > 0) {
        FrameworkDebug::Log("MainScript#ShowOnPageCanvas: a popup is open, {} is not shown", pageTemplate);
        return nullptr;
    }
    if (pageTemplate == _currentPageTemplate) {
        FrameworkDebug::Log("MainScript#ShowOnPageCanvas: {} is already shown", pageTemplate);
        return nullptr;
    }
    if (Node* old = _currentPage.Get()) {
        FrameworkDebug::Log("MainScript#ShowOnPageCanvas: leaving {}", old->Name());
        Destroy(*old);
    }
    _currentPage = nullptr;
    // A step back must not add to the trail, or two pages would lead back to each other without
    // end. _currentPageTemplate still names the page being left; it is overwritten only further
    // down.
    if (!invokeFromBackButton) {
        UpdateOnBackReturnPageTemplates(_currentPageTemplate, pageTemplate);
    }
    // Negative for a page without a tab. Such a page leaves the music as it is, and RefreshButton
    // is given the negative index.
    const int tab = BottomMenuScript::GetButtonIndexFromPageTemplate(pageTemplate);
    const auto user = UserData::Instance();
    if (tab >= 0 && user != nullptr &&
        TutorialManager::IsAfter(user->tutorialPhase.value(), TutorialPhase::_0_FIRST_LOGIN)) {
        if (GameManager* root = GameManager::Instance(); root != nullptr && root->soundManager() != nullptr) {
            root->soundManager()->PlayBgm(ISoundManager::Bgm::Main);
        }
    }
    _currentPageTemplate = std::string(pageTemplate);
    if (BottomMenuScript* bar = _bottomMenuScript.Get()) {
        bar->RefreshButton(tab);
    }
    const std::string name = PageNameOf(pageTemplate);
    FrameworkDebug::Log("MainScript#ShowOnPageCanvas: {}", name);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) {
        analytics->SendShowPageEvent(name);
    }
    AttributionManager::SendShowPageEvent(name);
    Node& page = Instantiate(pageTemplate, _pageCanvas.Get());
    _currentPage = page;
    return &page;
}

// A tab page starts a new trail, other pages add the page they were opened from. Going from tab T
// to page P and on to page Q makes the trail T, P, so two steps back lead to P and then to T, with
// the trail empty. An empty old template means no page was shown before, and is not recorded.
void MainScript::UpdateOnBackReturnPageTemplates(const std::string& oldTemplate, std::string_view newTemplate) {
    if (BottomMenuScript::GetButtonIndexFromPageTemplate(newTemplate) >= 0) {
        _onBackReturnPageTemplates.clear();
    } else if (!oldTemplate.empty()) {
        _onBackReturnPageTemplates.push_back(oldTemplate);
    }
}

// Tries three things in turn: the last page of the trail, the first tab when the current page has
// no tab, and the title scene when a tab page has no trail left.
void MainScript::OnBack() {
    if (!_onBackReturnPageTemplates.empty()) {
        // Copied, since pop_back destroys the string that a reference would name and
        // ShowOnPageCanvas still reads it.
        const std::string top = _onBackReturnPageTemplates.back();
        _onBackReturnPageTemplates.pop_back();
        (void)ShowOnPageCanvas(top, true);
        return;
    }
    if (BottomMenuScript::GetButtonIndexFromPageTemplate(_currentPageTemplate) < 0) {
        if (BottomMenuScript* bar = _bottomMenuScript.Get()) {
            bar->SelectPage(0);
        }
        return;
    }
    GotoTitleScene();
}

void MainScript::GotoTitleScene() {
    if (GameManager* root = GameManager::Instance()) {
        root->ReturnToTitleScene();
    }
}

void MainScript::OnselectBottomButton(int index) {
    if (BottomMenuScript* bar = _bottomMenuScript.Get()) {
        bar->OnselectBottomButton(index);
    }
}

void MainScript::ShowHomePage() {
    OnselectBottomButton(0);
}

void MainScript::ShowShopPage() {
    (void)ShowOnPageCanvas(SHOP_PAGE_TEMPLATE, false);
}

void MainScript::ShowCoinRushPage() {
    (void)ShowOnPageCanvas(COIN_RUSH_PAGE_TEMPLATE, false);
}

// Without a running schedule the current page stays, since the ranking page is given its schedule
// through Init.
void MainScript::ShowRankingPage() {
    const auto user = UserData::Instance();
    const auto schedule =
        user != nullptr ? UserDataLogic::GetNowHoldingRankingBattleData(*user, Clock::NowUnixMilliseconds()) : nullptr;
    if (schedule == nullptr) {
        FrameworkDebug::Log("現在開催中のランキングイベントは見つからなかったよ");
        return;
    }
    Node* page = ShowOnPageCanvas(RANKING_PAGE_TEMPLATE, false);
    if (auto* ranking = page != nullptr ? page->GetComponent<RankingPageScript>() : nullptr) {
        ranking->Init(schedule);
    }
}

// An event held now has precedence over one that only has its shop open. If the user has not
// started the event yet, that is done on the server before the page is shown.
Routine<> MainScript::ShowEventPage() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        co_return;
    }
    const int64_t now = Clock::NowUnixMilliseconds();
    auto event = UserDataLogic::GetHeldEventData(*user, now);
    if (event == nullptr) {
        event = UserDataLogic::GetHeldEventShopData(*user, now);
    }
    if (event != nullptr && !UserDataLogic::IsEventStart(*user, event->id)) {
        {
            const HeldBlock block(Blockers(), Key());
            co_await EventApiService::EventStart(Network(), *event, now).routine;
        }
        // The outcome is read from the user's state and not from the call: an event that still
        // does not count as started leaves the present page in place.
        if (!UserDataLogic::IsEventStart(*user, event->id)) {
            co_return;
        }
    }
    Node* page = ShowOnPageCanvas(EVENT_PAGE_TEMPLATE, false);
    if (auto* eventPage = page != nullptr ? page->GetComponent<ThemeEventPageScript>() : nullptr) {
        eventPage->Init(event);
    }
}

// Same order as ShowEventPage: start on the server under a block, check that the start took
// effect, then show. Without a held schedule the request is skipped and the page is shown at once.
Routine<> MainScript::ShowVelmorPage() {
    const auto user = UserData::Instance();
    if (user == nullptr) {
        co_return;
    }
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto schedule = UserDataLogic::GetHeldVelmorData(*user, now);
    if (schedule != nullptr && !UserDataLogic::IsVelmorStart(*user)) {
        {
            const HeldBlock block(Blockers(), Key());
            co_await VelmorApiService::VelmorStart(Network(), *schedule, now).routine;
        }
        if (!UserDataLogic::IsVelmorStart(*user)) {
            co_return;
        }
    }
    (void)ShowOnPageCanvas(VELMOR_PAGE_TEMPLATE, false);
}

// Empty when no page is up. The instance name loses the 7 characters of the suffix, so
// RankingPage(Clone) becomes RankingPage.
std::string MainScript::GetCurrentPageName() const {
    const Node* page = _currentPage.Get();
    if (page == nullptr) {
        return {};
    }
    std::string name = page->Name();
    if (name.ends_with(CLONE_SUFFIX)) {
        name.erase(name.size() - CLONE_SUFFIX.size());
    }
    return name;
}

// Chooses the page by the scene the player came from. After a battle the type of the stage's world
// decides, and a stage or world that cannot be found is treated like a normal one and leads to tab
// 2. The tower view leads to tab 1; any other scene, or none at all, leads to tab 0.
void MainScript::ShowEntryPage() {
    auto& session = SessionData::Instance();
    const std::string prev = session.prevScene.value_or("");
    if (prev == Constants::Scenes::BattleScene) {
        const auto stage = StageDataHolder::Instance().Find(session.selectedStageId, nullptr);
        const auto world = stage != nullptr ? WorldDataHolder::Instance().Find(stage->world_id, nullptr) : nullptr;
        if (stage == nullptr || world == nullptr || world->IsNormalTypeWorld()) {
            OnselectBottomButton(2);
            const auto user = UserData::Instance();
            // The store review starts only on this way back from a battle, and only for a user who
            // has cleared REVIEW_STAGE_ID.
            if (user != nullptr && UserDataLogic::HasClearedStage(*user, REVIEW_STAGE_ID)) {
                Util::StoreReviewUtil::ReviewStart();
            }
            return;
        }
        if (world->IsThemeEventTypeWorld()) {
            const auto user = UserData::Instance();
            const auto event =
                user != nullptr ? UserDataLogic::GetHeldEventShopData(*user, Clock::NowUnixMilliseconds()) : nullptr;
            // 0 stands for no points. The event page opens only if the held event is the one the
            // points belong to: with points for event 7 while event 8 is held, the player lands on
            // tab 0.
            const int32_t pointEvent =
                user != nullptr && !user->eventPoint.empty() ? user->eventPoint.begin()->first : 0;
            if (event != nullptr && event->id == pointEvent) {
                Node* page = ShowOnPageCanvas(EVENT_PAGE_TEMPLATE, false);
                if (auto* eventPage = page != nullptr ? page->GetComponent<ThemeEventPageScript>() : nullptr) {
                    eventPage->Init(event);
                }
            } else {
                OnselectBottomButton(0);
            }
            return;
        }
        if (world->IsRankingTypeWorld()) {
            (void)ShowOnPageCanvas(RANKING_PAGE_TEMPLATE, false);
            return;
        }
        if (world->IsCoinRushTypeWorld()) {
            (void)ShowOnPageCanvas(COIN_RUSH_PAGE_TEMPLATE, false);
            return;
        }
        OnselectBottomButton(0);
        return;
    }
    if (prev == Constants::Scenes::TowerViewScene) {
        OnselectBottomButton(1);
        return;
    }
    OnselectBottomButton(0);
}

// --- Blocks and small controls ---

void MainScript::ShowBlocker() {
    if (IBlockerManager* blockers = Blockers()) {
        blockers->ShowBlocker(Key(), true);
    }
}

void MainScript::HideBlocker() {
    if (IBlockerManager* blockers = Blockers()) {
        blockers->HideBlocker(Key());
    }
}

void MainScript::HealStamina() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::AddStamina(*user, HEAL_STAMINA_AMOUNT, Clock::Now());
    }
}

// Waits until the script's own key is free, then holds it for 3 seconds; HeldBlock releases it
// even when the routine is cut short.
Routine<> MainScript::BlocerTest() {
    const BlockKey key = Key();
    co_await WaitWhile{[key] {
        IBlockerManager* blockers = Blockers();
        return blockers != nullptr && blockers->IsShow(key);
    }};
    const HeldBlock block(Blockers(), key);
    co_await WaitSeconds{BLOCKER_TEST_SECONDS};
}

// --- Pending store receipts ---

Routine<> MainScript::SaveIapReceipts() {
    // The store becomes ready in its own time, so it is asked once a second. The receipts go one
    // after another, and the flag that lets OnStart skip this routine is raised only after the
    // last of them.
    auto& store = PlatformIapManager::Instance();
    while (!store.isReady.value()) {
        co_await WaitSeconds{RECEIPT_POLL_SECONDS};
    }
    for (const auto& product : store.GetPendingProducts()) {
        co_await IapApiService::IapJustSaveReceipt(Network(), product).routine;
    }
    FrameworkDebug::Log("MainScript: the pending store receipts are saved");
    _checkedIapReceiptJustSave = true;
}

// --- The start-up sequence ---

Routine<> MainScript::StartUpSession() {
    // The bottom menu and the checks in OnFrame stay off until this wait is over.
    co_await WaitUntil{[] { return GameManager::IsInitDone(); }};
    // A battle may have left its speed behind.
    Time::SetTimeScale(1.0);
    SessionData::Instance().prevScene = std::string(Constants::Scenes::MainScene);
    _bottomMenu->SetActive(true);
    _isMainSceneLoaded = true;
    if (GameManager* root = GameManager::Instance(); root != nullptr && root->loadingProgressBlockerManager()) {
        root->loadingProgressBlockerManager()->SetActive(false);
    }
    // Each step is awaited, so its popups and requests are finished before the next one begins.
    // The place of ShowOneTimeGachaPopup matters too: it waits for the end of the tutorial, and
    // the steps after it use the user without a null test.
    co_await ShowLoginBonus();
    co_await ShowNotice();
    co_await ShowOneTimeGachaPopup();
    co_await EventEnd();
    co_await VelmorEventEnd();
    co_await ShowEventNotice();
    co_await ShowVelmorEndNotice();
    co_await ShowCoinRushUnlockedPopupIfNeeded();
    co_await CheckVelmorStart();
    _isStartUpSessionEnd = true;
    FrameworkDebug::Log("MainScript: the start-up sequence has ended");
}

Routine<> MainScript::ShowPopupTemplate(std::string_view address) {
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<PopupScript>(address);
    co_await popups->ShowPopup(popup);
}

// Claims two kinds of bonus, first those from the master schedules, then those listed in the
// user's data. Each claim is a request of its own and its popup follows only a success, so a
// failed claim does not stop the loop.
Routine<> MainScript::ShowLoginBonus() {
    const auto user = UserData::Instance();
    if (user == nullptr || !TutorialManager::HasFinishedTutorial(*user)) {
        co_return;
    }
    // One time is used for all the tests, claims and popups, so they agree even if the day changes
    // while a popup is open.
    const Timestamp now = Clock::Now();
    const int64_t nowMs = now.ToUnixMilliseconds();
    for (const auto& schedule : LoginBonusScheduleHolder::Instance().GetLoginBonusgSchedule(now)) {
        if (!UserDataLogic::CanReceiveLoginBonusJson(*user, *schedule, nowMs)) {
            continue;
        }
        ApiCall<> call = LoginBonusApiService::LoginBonusReceive(Network(), schedule->id, now);
        {
            const HeldBlock block(Blockers(), Key());
            // Only the routine is moved out; call.result stays behind and is read after the wait.
            co_await std::move(call.routine);
        }
        if (call.result->IsSuccess()) {
            co_await ShowLoginBonusPopup(schedule, now);
        }
    }
    for (const auto& schedule : UserDataLogic::GetLoginBonusList(*user, nowMs)) {
        if (!UserDataLogic::CanReceiveLoginBonus(*user, schedule, nowMs)) {
            continue;
        }
        ApiCall<> call = LoginBonusApiService::LoginBonusReceive(Network(), schedule.id, now);
        {
            const HeldBlock block(Blockers(), Key());
            co_await std::move(call.routine);
        }
        if (call.result->IsSuccess()) {
            co_await ShowLoginBonusPopup(schedule, now);
        }
    }
}

// Takes the schedule by value, so the routine's own frame keeps it alive while the popup is open.
Routine<> MainScript::ShowLoginBonusPopup(std::shared_ptr<const LoginBonusSchedule> schedule, Timestamp now) {
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<LoginBonusPopupScript>(LOGIN_BONUS_POPUP_TEMPLATE);
    popup.Init(*schedule, now.ToUnixMilliseconds());
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
}

Routine<> MainScript::ShowLoginBonusPopup(Api::UsersShowApiRes::LoginBonusSchedule schedule, Timestamp now) {
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<LoginBonusPopupScript>(LOGIN_BONUS_POPUP_TEMPLATE);
    popup.Init(schedule, now.ToUnixMilliseconds());
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
}

Routine<> MainScript::ShowNotice() {
    const auto user = UserData::Instance();
    if (user == nullptr || !TutorialManager::HasFinishedTutorial(*user) || !user->noticeForceDisplay) {
        co_return;
    }
    co_await ShowPopupTemplate(NOTICE_POPUP_TEMPLATE);
}

// Turns the story's end callback into something that can be awaited. The flag is shared, since the
// callback may outlive this routine and must still have a place to write to.
Routine<> MainScript::RunStoryAndWait(int32_t storyId, bool log) {
    auto shown = std::make_shared<bool>(false);
    UserDataLogic::RunStory(*UserData::Instance(), storyId, log, std::nullopt, [shown] { *shown = true; });
    co_await WaitUntil{[shown] { return *shown; }};
}

Routine<> MainScript::ShowOneTimeGachaPopup() {
    // During the tutorial the whole sequence holds here.
    co_await WaitUntil{[] { return TutorialFinished(); }};
    const auto user = UserData::Instance();
    if (!UserDataLogic::HasOneTimeGacha(*user) ||
        UserDataLogic::HasCompleteOnceOnlyStory(*user, StoryId::GACHA_ONE_TIME_FREE)) {
        co_return;
    }
    co_await WaitWhile{[] { return PopupCount() > 0; }};
    co_await RunStoryAndWait(static_cast<int32_t>(StoryId::GACHA_ONE_TIME_FREE), true);
}

// Settles the points of a finished event. They move from eventPoint to unprocessedEventPoint once
// no shop is held for their event, and then one waiting entry is sent per run. The sending part
// does not depend on a move in the same run, so points left from an earlier time are picked up as
// well.
Routine<> MainScript::EventEnd() {
    const auto user = UserData::Instance();
    const int64_t now = Clock::NowUnixMilliseconds();
    if (!user->eventPoint.empty()) {
        // Copies the pair, so eventId does not refer into the entry that erase removes.
        const auto [eventId, points] = *user->eventPoint.begin();
        if (eventId != 0 && points != 0) {
            const auto shop = UserDataLogic::GetHeldEventShopData(*user, now);
            if (shop == nullptr || shop->id != eventId) {
                user->unprocessedEventPoint.try_emplace(eventId, points);
                user->eventPoint.erase(eventId);
            }
        }
    }
    if (user->unprocessedEventPoint.empty()) {
        co_return;
    }
    const auto [eventId, points] = *user->unprocessedEventPoint.begin();
    // The coins only serve the message; the request carries the points. 30 points at a rate of 2
    // are shown as 60 coins, while a result of 0 still sends the request but shows nothing.
    const int32_t coin = points * SettingUtil::Find("coin_per_event_point").int_value;
    ApiCall<> call = EventApiService::EventEnd(Network(), eventId, points, now);
    {
        const HeldBlock block(Blockers(), Key());
        co_await std::move(call.routine);
    }
    if (call.result->IsSuccess() && coin > 0) {
        if (IPopupManager* popups = Popups()) {
            co_await popups->ShowMessagePopup(LocalizeUtil::GetText("event_end_title"),
                                              LocalizeUtil::GetText("event_end_message", points, coin), "OK");
        }
    }
}

// Works like EventEnd, with a single status record in place of a map. A schedule id of 0 or below
// means there is nothing to settle.
Routine<> MainScript::VelmorEventEnd() {
    const auto user = UserData::Instance();
    const int64_t now = Clock::NowUnixMilliseconds();
    if (user->velmorStatus != nullptr && user->velmorStatus->velmorScheduleId > 0 &&
        UserDataLogic::GetHeldVelmorShopData(*user, now) == nullptr && !user->velmorStatus->coinConverted) {
        if (user->unprocessedVelmorStatus == nullptr || !user->unprocessedVelmorStatus->coinConverted) {
            user->unprocessedVelmorStatus = user->velmorStatus;
        }
        // The pointer was handed over above, not a copy of the record, so a new object is needed
        // here or both names would share one.
        user->velmorStatus = std::make_shared<Api::VelmorStatus>();
    }
    const auto status = user->unprocessedVelmorStatus;
    if (status == nullptr || status->velmorScheduleId <= 0) {
        co_return;
    }
    // For example, 10 event points at 3 and 4 mission points at 5 make 30 + 20 = 50 coins, again
    // only for the message.
    const int32_t coin = status->eventPoint * SettingUtil::Find("coin_per_velmor_event_point").int_value +
                         status->missionPoint * SettingUtil::Find("coin_per_velmor_mission_point").int_value;
    ApiCall<> call = VelmorApiService::VelmorEnd(Network(), *status, now);
    {
        const HeldBlock block(Blockers(), Key());
        co_await std::move(call.routine);
    }
    if (call.result->IsSuccess() && coin > 0) {
        if (IPopupManager* popups = Popups()) {
            co_await popups->ShowMessagePopup(LocalizeUtil::GetText("velmor_finished_event_title"),
                                              LocalizeUtil::GetText("velmor_end_message", coin), "OK");
        }
    }
}

// Warns once per session that the held event is about to end. The flag is shared with
// ShowVelmorEndNotice, so after this notice that one is not shown either.
Routine<> MainScript::ShowEventNotice() {
    auto& session = SessionData::Instance();
    const auto user = UserData::Instance();
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto event = UserDataLogic::GetHeldEventData(*user, now);
    if (session.isEventEndNoticeShow || event == nullptr ||
        UserDataLogic::GetShouldSkipClosingEventAnnouncement(*user, event->id)) {
        co_return;
    }
    // With 23 hours left, now plus a day lies past the end and the notice shows; at exactly 24
    // hours it does not yet.
    if (now + Timestamp::MS_PER_DAY > event->endTime) {
        co_await ShowPopupTemplate(EVENT_END_NOTICE_POPUP_TEMPLATE);
        SessionData::Instance().isEventEndNoticeShow = true;
    }
}

Routine<> MainScript::ShowVelmorEndNotice() {
    auto& session = SessionData::Instance();
    const auto user = UserData::Instance();
    const int64_t now = Clock::NowUnixMilliseconds();
    const auto schedule = UserDataLogic::GetHeldVelmorData(*user, now);
    if (session.isEventEndNoticeShow || schedule == nullptr ||
        UserDataLogic::GetShouldSkipClosingVelmorAnnouncement(*user, schedule->id)) {
        co_return;
    }
    if (now + Timestamp::MS_PER_DAY > schedule->endTime) {
        co_await ShowPopupTemplate(VELMOR_END_NOTICE_POPUP_TEMPLATE);
        SessionData::Instance().isEventEndNoticeShow = true;
    }
}

// Plays two stories in a row once no popup is open. Only the first is tested for completion, so
// the help story depends on it and is not played by itself.
Routine<> MainScript::ShowCoinRushUnlockedPopupIfNeeded() {
    const auto user = UserData::Instance();
    if (!UserDataLogic::HasUnlockedCoinRushMode(*user) ||
        UserDataLogic::HasCompleteOnceOnlyStory(*user, StoryId::COIN_RUSH_FIRST_UNLOKED)) {
        co_return;
    }
    co_await WaitWhile{[] { return PopupCount() > 0; }};
    co_await RunStoryAndWait(static_cast<int32_t>(StoryId::COIN_RUSH_FIRST_UNLOKED), true);
    co_await RunStoryAndWait(static_cast<int32_t>(StoryId::COIN_RUSH_UNLOKED_HELP), false);
}

// Loads the Velmor data if the date comparison with the last load gives 1; any other result ends
// the routine. It runs in the start-up sequence and again from VelmorShowRefresh. A held schedule
// that has no mission info even after the load sends the player back to the title scene, with a
// message first.
Routine<> MainScript::CheckVelmorStart() {
    co_await WaitUntil{[] { return TutorialFinished(); }};
    const Timestamp now = Clock::Now();
    if (UserDataLogic::CompareDateWithAppDateSwitchTime(now, SessionData::Instance().lastVelmorShowTime) != 1) {
        co_return;
    }
    const BlockKey key = Key();
    // Other requests of this script hold the same key, so this waits until it is free before
    // taking it.
    co_await WaitWhile{[key] {
        IBlockerManager* blockers = Blockers();
        return blockers != nullptr && blockers->IsShow(key);
    }};
    {
        const HeldBlock block(Blockers(), key);
        co_await VelmorApiService::VelmorShow(Network(), true).routine;
    }
    const auto user = UserData::Instance();
    if (UserDataLogic::GetHeldVelmorData(*user, now.ToUnixMilliseconds()) != nullptr &&
        user->velmorMissionInfo.empty()) {
        if (IPopupManager* popups = Popups()) {
            co_await popups->ShowMessagePopup(LocalizeUtil::GetText("system_connection_error_title_resource_version"),
                                              LocalizeUtil::GetText("system_connection_error_message_resource_version"),
                                              "OK");
        }
        GotoTitleScene();
    }
}

// --- Each frame ---

void MainScript::OnFrame() {
    // Two gates: nothing runs before StartUpSession has seen the initialisation done, and the
    // timed requests wait for its last step, so they do not fall between its own requests and
    // popups.
    if (!_isMainSceneLoaded) {
        return;
    }
    CheckLvUp();
    CheckStaminaAutoHeal();
    if (!_isStartUpSessionEnd) {
        return;
    }
    CheckGachaShow();
    CheckEventShow();
    CheckRankingBattleShow();
    CheckCampaignShow();
    CheckTowerSalesShow();
    CheckIapShow();
    CheckVelmorShow();
}

// Asked again in later frames, so a level-up that comes while a popup is open is put off, not
// lost, as long as IsLvUp still holds.
void MainScript::CheckLvUp() {
    const auto user = UserData::Instance();
    if (user == nullptr || PopupCount() > 0 || !UserDataLogic::IsLvUp(*user)) {
        return;
    }
    StartRoutine(ShowLvUpPopup(user->playerLv.value()));
}

Routine<> MainScript::ShowLvUpPopup(int32_t currentLv) {
    IPopupManager* popups = Popups();
    if (popups == nullptr) {
        co_return;
    }
    auto& popup = Instantiate<LvUpPopupScript>(LV_UP_POPUP_TEMPLATE);
    popup.Init(currentLv);
    co_await popups->ShowPopup(popup.GetComponent<PopupScript>());
}

void MainScript::CheckStaminaAutoHeal() {
    if (const auto user = UserData::Instance()) {
        UserDataLogic::UpdateStaminaAutoHeal(*user, Clock::Now());
    }
}

// Strictly later: a last show exactly SHOW_REFRESH_MILLISECONDS ago is not due yet.
bool MainScript::IsShowRefreshDue(const Timestamp& lastShow) {
    return Clock::NowUnixMilliseconds() > lastShow.ToUnixMilliseconds() + SHOW_REFRESH_MILLISECONDS;
}

// Each request stamps its own time when it is sent, so each runs at most once an hour.
void MainScript::CheckGachaShow() {
    if (IsShowRefreshDue(SessionData::Instance().lastGachaShowTime)) {
        StartRoutine(GachaApiService::GachaShow(Network()).routine);
    }
}

void MainScript::CheckEventShow() {
    if (IsShowRefreshDue(SessionData::Instance().lastEventShowTime)) {
        StartRoutine(EventApiService::EventShow(Network()).routine);
    }
}

void MainScript::CheckRankingBattleShow() {
    if (IsShowRefreshDue(SessionData::Instance().lastRankingBattleShowTime)) {
        StartRoutine(BattleApiService::RankingBattleShow(Network()).routine);
    }
}

void MainScript::CheckCampaignShow() {
    if (IsShowRefreshDue(SessionData::Instance().lastCampaignShowTime)) {
        StartRoutine(BattleApiService::CampaignShow(Network()).routine);
    }
}

void MainScript::CheckTowerSalesShow() {
    if (IsShowRefreshDue(SessionData::Instance().lastTowerSalesShowTime)) {
        StartRoutine(TowerApiService::TowerSalesShow(Network()).routine);
    }
}

void MainScript::CheckIapShow() {
    if (IsShowRefreshDue(SessionData::Instance().lastIapShowTime)) {
        StartRoutine(IapApiService::IapShopShow(Network()).routine);
    }
}

// The flag goes up before the routine starts and stays up until ClearOnExit lowers it. Without it,
// each frame spent in the routine's waits would start one more.
void MainScript::CheckVelmorShow() {
    if (_isVelmorShowConnecting) {
        return;
    }
    _isVelmorShowConnecting = true;
    StartRoutine(VelmorShowRefresh());
}

// One round of the refresh: it waits for WaitVelmorShow to turn false and for popups to close, and
// gives up under a black-out. However it ends, the flag is lowered and a later frame can start the
// next round.
Routine<> MainScript::VelmorShowRefresh() {
    const ClearOnExit clear(Ref<MainScript>(this), &MainScript::_isVelmorShowConnecting);
    const Ref<MainScript> self(this);
    // The Ref is tested first, so the wait ends instead of calling into a host that is gone.
    co_await WaitWhile{[self] { return self && self->WaitVelmorShow(); }};
    co_await WaitWhile{[] { return PopupCount() > 0; }};
    if (IBlockerManager* blockers = Blockers(); blockers != nullptr && blockers->IsShowBlackOut()) {
        co_return;
    }
    co_await CheckVelmorStart();
    // The setting is in minutes: 5 becomes 300000 milliseconds. The cast comes before the product
    // because 32-bit arithmetic would overflow from 35792 minutes on.
    const int64_t interval = static_cast<int64_t>(SettingUtil::Find("velmor_show_interval").int_value) * 60 * 1000;
    // The last load time is read only now, so a load that CheckVelmorStart has just made is taken
    // into account.
    if (Clock::NowUnixMilliseconds() > SessionData::Instance().lastVelmorShowTime.ToUnixMilliseconds() + interval) {
        co_await VelmorApiService::VelmorShow(Network(), true).routine;
    }
}

VESK_SCRIPT(MainScript);

}  // namespace Vesk
