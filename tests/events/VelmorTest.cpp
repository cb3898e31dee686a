// The collaboration event as a player meets it: its entry on the home page and the notice that it ends soon, played
// against the real server; afterwards the client and the server agree.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/api/KeptRecords.h"
#include "data/master/ItemCountData.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiContext.h"
#include "events/velmor/OmikujiWindow.h"
#include "events/velmor/VelmorCommon.h"
#include "events/velmor/VelmorEventButton.h"
#include "events/velmor/VelmorPageScript.h"
#include "events/velmor/VelmorRewardTrack.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "framework/ui/PurchaseCountSelectArea.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "shop/eventshop/EventShopPages.h"
#include "shop/product/ShopProductList.h"
#include "widgets/RewardPopups.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Front;
using Testing::FrontPopup;
using Testing::Received;

constexpr int64_t HOUR_MS = 3'600'000;

/// What a reward popup shows, one name (with its count) an icon, in its order.
std::vector<std::string> Shown(const ItemDisplayPopupScript& popup) {
    std::vector<std::string> names;
    const Node* grid = popup.GetNode().FindDeep("icons");
    for (size_t i = 0; grid != nullptr && i < grid->ChildCount(); ++i) {
        const Node& child = grid->Child(i);
        if (const auto* icon = child.GetComponent<ItemIconNumTextScript>();
            icon != nullptr && child.ActiveSelf() && !child.IsDestroying()) {
            names.push_back(icon->GetData().GetItemName(true, false));
        }
    }
    return names;
}

std::string Named(int32_t itemId, int32_t count) {
    return ItemCountData::CreateWithItemIdAndCount(itemId, count).GetItemName(true, false);
}

int32_t Jewels() {
    return UserDataLogic::GetItemCount(*UserData::Instance(), ItemType::Paid_Jewel, 0, true);
}

class VelmorTest : public DriverGameTest {
protected:
    void SignUpAsPlayer(int32_t jewel = 500) {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().Grow(1000, jewel, 0));
    }

    /// Reads through what pops up (talks, messages, rewards) until nothing comes for a while, leaving on top
    /// (unread) the first popup that `stopAt` accepts.
    void ReadPopups(const std::function<bool()>& stopAt = [] { return false; }) {
        for (int quiet = 0, taps = 0; quiet < 3 && taps < 80; ++taps) {
            if (stopAt()) {
                return;
            }
            if (PopupScript* popup = FrontPopup()) {
                quiet = 0;
                Node& front = popup->GetNode();
                Node* next = front.FindDeep("proceed");
                if (next == nullptr || !next->ActiveInHierarchy()) {
                    next = front.FindDeep("ok");
                }
                (void)driver().Tap(next != nullptr && next->ActiveInHierarchy() ? *next : front);
                driver().StepSeconds(0.5);
            } else {
                ++quiet;
                driver().StepSeconds(1);
            }
        }
    }

    /// Opens the main scene and reads through its start-up popups.
    void OpenHome(const std::function<bool()>& stopAt = [] { return false; }) {
        ASSERT_TRUE(session().OpenMainScene());
        ReadPopups(stopAt);
    }

    /// Taps the home page's entry and waits for the event page; the first visit's talks are left to the caller.
    VelmorPageScript* TapIntoThePage() {
        Node* entry = driver().Find("velmorEventButton");
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr) {
            return nullptr;
        }
        // The main scene comes back to the page the player was on.
        driver().StepSeconds(1);
        if (IMainScript::GetCurrentMainScript()->GetCurrentPageName() != "VelmorPage") {
            // Once started, the tap replaces the home page in its own frame, and the driver finds nothing left
            // to have taken it: the page opening is what tells.
            (void)driver().Tap(*entry->FindDeep("eventButton"));
        }
        EXPECT_TRUE(driver().StepUntil(
            [] { return IMainScript::GetCurrentMainScript()->GetCurrentPageName() == "VelmorPage"; }, 10));
        driver().StepSeconds(0.5);
        Node* page = IMainScript::GetCurrentMainScript()->CurrentPage();
        return page != nullptr ? page->GetComponent<VelmorPageScript>() : nullptr;
    }

    /// A player past the tutorial on the event's page, its first visit's talks read; null, with a failure, when the
    /// page did not open.
    VelmorPageScript* EnterThePageAsPlayer() {
        SignUpAsPlayer();
        OpenHome();
        VelmorPageScript* page = TapIntoThePage();
        if (page == nullptr) {
            ADD_FAILURE() << "the home page's entry opened no event page";
            return nullptr;
        }
        ReadPopups();
        return page;
    }

    /// The front popup's named button, tapped, and a moment to close.
    void TapInFront(const std::string& name) {
        PopupScript* popup = FrontPopup();
        ASSERT_NE(popup, nullptr) << name;
        Node* button = popup->GetNode().FindDeep(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(Received(driver().Tap(*button))) << name;
        driver().StepSeconds(0.6);
    }
};

TEST_F(VelmorTest, TheEndNoticesToggleSwitchesItOffOnTheServer) {
    SignUpAsPlayer();
    // The day's start-up popups are read before the clock moves on, as a player would have.
    OpenHome();
    const auto user = UserData::Instance();
    ASSERT_NE(UserDataLogic::GetHeldVelmorData(*user, driver().UnixMilliseconds()), nullptr)
        << "the shipped schedule runs at the server's start";
    const Api::VelmorApiData schedule = *user->velmorData;

    // Half a day before the end, the notice (as the start-up chain opens it) names the schedule.
    driver().JumpClock(schedule.endTime - 12 * HOUR_MS - driver().UnixMilliseconds());
    OpenHome();
    auto& made = Instantiate<VelmorEndNoticePopupScript>("Events/VelmorEndNoticePopup");
    GameManager::Instance()->StartRoutine(
        GameManager::Instance()->popupManager()->ShowPopup(*made.GetComponent<PopupScript>()));
    driver().StepSeconds(1.5);
    auto* notice = Front<VelmorEndNoticePopupScript>();
    ASSERT_NE(notice, nullptr) << "no end notice in the last day";
    EXPECT_EQ(notice->velmorScheduleId, schedule.id);
    EXPECT_NE(notice->_messageText->Text().find(':'), std::string::npos) << notice->_messageText->Text();
    EXPECT_FALSE(notice->_noticeDisabledToggle->IsOn());
    EXPECT_TRUE(Received(driver().Tap(notice->_noticeDisabledToggle->GetNode())));
    EXPECT_TRUE(notice->_noticeDisabledToggle->IsOn());
    EXPECT_TRUE(Received(driver().Tap(*notice->GetNode().FindDeep("ok"))));
    ASSERT_TRUE(driver().StepUntil([] { return Front<VelmorEndNoticePopupScript>() == nullptr; }, 10));
    EXPECT_TRUE(UserDataLogic::GetShouldSkipClosingVelmorAnnouncement(*user, schedule.id));
    // The server keeps it: its stored state says so, and so does the user state fetched from it again.
    const nlohmann::json state = session().StoredPlayerShow();
    EXPECT_TRUE(state["velmorStatus"]["shouldSkipClosingAnnouncement"].get<bool>()) << state["velmorStatus"];
    ASSERT_TRUE(session().EditAccount([](const std::string& text) { return text; }));
    EXPECT_TRUE(UserDataLogic::GetShouldSkipClosingVelmorAnnouncement(*UserData::Instance(), schedule.id));
}

TEST_F(VelmorTest, TheEntryButtonStaysThroughTheShopPeriodAndGoesInTheFrameAfterIt) {
    SignUpAsPlayer();
    OpenHome();
    const auto user = UserData::Instance();
    ASSERT_NE(user->velmorData, nullptr);
    const Api::VelmorApiData schedule = *user->velmorData;
    Node* button = driver().Find("velmorEventButton");
    ASSERT_NE(button, nullptr);
    Node& body = button->Child(0);
    EXPECT_TRUE(body.ActiveSelf());

    // After the event, during the shop period, it stays.
    driver().JumpClock(schedule.endTime + HOUR_MS - driver().UnixMilliseconds());
    driver().Step();
    EXPECT_TRUE(body.ActiveSelf());
    driver().JumpClock(schedule.shopEndTime - 500 - driver().UnixMilliseconds());
    driver().Step();
    EXPECT_TRUE(body.ActiveSelf());
    driver().StepSeconds(1);
    EXPECT_FALSE(body.ActiveSelf());
}

TEST_F(VelmorTest, ThePageOpensFromItsButtonHeldWithTheMissionTab) {
    auto* page = EnterThePageAsPlayer();
    ASSERT_NE(page, nullptr);
    const auto user = UserData::Instance();
    EXPECT_TRUE(UserDataLogic::IsVelmorStart(*user)) << "the button starts the collaboration on the server";
    EXPECT_TRUE(page->IsInited());
    EXPECT_FALSE(page->IsEventEnd());
    EXPECT_FALSE(page->_periodText->Text().empty());
    EXPECT_EQ(page->_eventPointText->Text(), std::to_string(user->velmorStatus->eventPoint));
    EXPECT_TRUE(Received(driver().Tap(page->_missionTab->GetNode())));
    driver().Step();
    EXPECT_TRUE(page->_missionList->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(page->_minigamePanel->ActiveInHierarchy());

    // A new player's hard stages are locked, so that challenge leads nowhere; a tower level-up's leads to the towers.
    VelmorMissionListItemScript* hard = nullptr;
    VelmorMissionListItemScript* levelUp = nullptr;
    for (auto* row : page->_missionList->Rows()) {
        const auto mission = VelmorMissionDataHolder::Instance().Find(row->MissionId(), nullptr);
        ASSERT_NE(mission, nullptr);
        if (mission->type == 4) {
            hard = row;
        } else if (mission->type == 12) {
            levelUp = row;
        }
    }
    ASSERT_NE(hard, nullptr);
    ASSERT_NE(levelUp, nullptr);
    ASSERT_FALSE(UserDataLogic::HasUnlockedHardMode(*user));
    EXPECT_FALSE(hard->_challengeButton->interactable);
    EXPECT_FALSE(hard->_challengeBadge->ActiveSelf());
    levelUp->GetNode().SetSiblingIndex(0);  // brought into the list's view
    driver().Step();
    (void)driver().Tap(levelUp->_challengeButton->GetNode());
    ASSERT_TRUE(
        driver().StepUntil([] { return IMainScript::GetCurrentMainScript()->GetCurrentPageName() == "TowerPage"; }, 5));
}

// Every mission type of the collaboration has its row; a counter that moves while the list is open moves its row to
// its new place and shows the new progress there; the player scrolls down the list to reach the last row.
TEST_F(VelmorTest, TheMissionListShowsEveryMissionAndFollowsProgressLive) {
    auto* page = EnterThePageAsPlayer();
    ASSERT_NE(page, nullptr);
    const auto user = UserData::Instance();
    EXPECT_TRUE(Received(driver().Tap(page->_missionTab->GetNode())));
    driver().Step();
    std::vector<int32_t> types;
    for (const auto& row : VelmorMissionDataHolder::Instance().FindAll()) {
        if (row->velmor_id == user->velmorData->velmorId && std::ranges::find(types, row->type) == types.end()) {
            types.push_back(row->type);
        }
    }
    auto rows = page->_missionList->Rows();
    std::vector<int32_t> shown;
    shown.reserve(rows.size());
    for (auto* row : rows) {
        shown.push_back(VelmorMissionDataHolder::Instance().Find(row->MissionId(), nullptr)->type);
    }
    std::ranges::sort(types);
    std::ranges::sort(shown);
    ASSERT_GT(types.size(), 3U);
    EXPECT_EQ(shown, types) << "one row for each type of mission";

    // A tower level-up while the list is open: its mission clears, and its row moves up to the missions to receive.
    VelmorMissionListItemScript* levelUp = nullptr;
    for (auto* row : rows) {
        if (VelmorMissionDataHolder::Instance().Find(row->MissionId(), nullptr)->type == 12) {
            levelUp = row;
        }
    }
    ASSERT_NE(levelUp, nullptr);
    const auto mission = VelmorMissionDataHolder::Instance().Find(levelUp->MissionId(), nullptr);
    ASSERT_NE(levelUp->GetNode().SiblingIndex(), 0);
    EXPECT_FALSE(levelUp->_receiveButton->GetNode().ActiveSelf());
    EXPECT_FALSE(page->_missionList->_badge->ActiveSelf());
    VelmorMissionDataLogic::AddTowerLevelUpMissionProgress(*user, mission->clear_count);
    driver().Step();
    EXPECT_EQ(levelUp->GetNode().SiblingIndex(), 0) << "a mission to receive sorts first";
    EXPECT_EQ(levelUp->_progressText->Text(),
              LocalizeUtil::GetText("common_ratio", mission->clear_count, mission->clear_count));
    EXPECT_TRUE(levelUp->_receiveButton->GetNode().ActiveSelf());
    EXPECT_FALSE(levelUp->_challengeButton->GetNode().ActiveSelf());
    EXPECT_TRUE(page->_missionList->_badge->ActiveSelf());
    ASSERT_EQ(page->_missionList->GetCleardMissionDatas().size(), 1U);
    EXPECT_EQ(page->_missionList->GetCleardMissionDatas()[0]->id, mission->id);

    // The last row is out of the list's view until the player drags the list up.
    VelmorMissionListItemScript& last = *page->_missionList->Rows().back();
    const int32_t lastType = VelmorMissionDataHolder::Instance().Find(last.MissionId(), nullptr)->type;
    Node& list = page->_missionList->_scrollView->GetNode();
    SceneDrawing::UpdateLayouts();
    ASSERT_TRUE(last._challengeButton->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(Received(driver().Tap(last._challengeButton->GetNode()))) << "hidden below the list's edge";
    for (int i = 0; i < 12 && Driver::ScreenPlace(last.GetNode()).y < Driver::ScreenPlace(list).y - 40.0F; ++i) {
        const auto dragged = driver().Drag(list, Driver::ScreenPlace(list) + glm::vec2(0.0F, 200.0F));
        EXPECT_TRUE(dragged) << dragged.problem;
        driver().StepSeconds(0.5);
        SceneDrawing::UpdateLayouts();
    }
    // The last mission counts gacha pulls: its challenge leads to the gacha tab (the tap replaces the page, and the
    // row with it, in its own frame).
    ASSERT_EQ(lastType, 15);
    (void)driver().Tap(last._challengeButton->GetNode());
    EXPECT_TRUE(
        driver().StepUntil([] { return IMainScript::GetCurrentMainScript()->GetCurrentPageName() == "GachaPage"; }, 5));
}

TEST_F(VelmorTest, AReceivedMissionsButtonTakesNoTapAndSendsNothing) {
    ASSERT_NE(EnterThePageAsPlayer(), nullptr);
    const auto user = UserData::Instance();
    // The last mission of a chain, cleared and already received: it stays on its row.
    std::shared_ptr<const VelmorMissionData> last;
    for (const auto& row : VelmorMissionDataHolder::Instance().FindByType(3)) {
        if (row->velmor_id == user->velmorData->velmorId) {
            last = row;
        }
    }
    ASSERT_NE(last, nullptr);
    user->velmorMissionInfo = {Api::VelmorMission{last->id, false, last->clear_count + 2, last->type}};
    auto* page = IMainScript::GetCurrentMainScript()->CurrentPage()->GetComponent<VelmorPageScript>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Received(driver().Tap(page->_missionTab->GetNode())));
    page->_missionList->Init([page](const VelmorMissionData& mission) { page->MissionRewardReceive(mission); });
    driver().Step();
    const auto rows = page->_missionList->Rows();
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_TRUE(rows[0]->_clearImage->ActiveSelf());
    EXPECT_EQ(rows[0]->_progressText->Text(),
              LocalizeUtil::GetText("common_ratio", last->clear_count, last->clear_count));
    ASSERT_TRUE(rows[0]->_receiveButton->GetNode().ActiveInHierarchy()) << "a cleared mission keeps its button";
    const int32_t points = user->velmorStatus->missionPoint;
    EXPECT_FALSE(Received(driver().Tap(rows[0]->_receiveButton->GetNode())));
    driver().StepSeconds(1);
    EXPECT_EQ(FrontPopup(), nullptr) << "nothing was granted";
    EXPECT_EQ(user->velmorStatus->missionPoint, points);
}

TEST_F(VelmorTest, APageOpenedWithoutAScheduleSaysTheEventIsOverAndGoesBack) {
    SignUpAsPlayer();
    OpenHome();
    const auto user = UserData::Instance();
    ASSERT_NE(user->velmorData, nullptr);
    user->velmorData->id = 0;
    IMainScript* host = IMainScript::GetCurrentMainScript();
    ASSERT_NE(host->ShowOnPageCanvas(VelmorPageScript::TEMPLATE, false), nullptr);
    ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 5));
    driver().StepSeconds(0.5);
    auto* message = Front<MessagePopupScript>();
    EXPECT_EQ(message->_titleText->Text(), LocalizeUtil::GetText("velmor_finished_event_title"));
    EXPECT_EQ(host->GetCurrentPageName(), "VelmorPage");
    EXPECT_TRUE(Received(driver().Tap(*message->GetNode().FindDeep("ok"))));
    ASSERT_TRUE(driver().StepUntil([host] { return host->GetCurrentPageName() != "VelmorPage"; }, 5));
}

// The collaboration as a player goes through it: the first visit's talks and points, a mission earned by the next
// day's login and received, draws of ten with and without enough points (the short one buys points), the track's
// first milestone and a purchase in the collaboration's shop. The server agrees at the end.
TEST_F(VelmorTest, ACollaborationPlayedByTapsAgreesWithTheServer) {
    SignUpAsPlayer(500);
    OpenHome();
    const auto user = UserData::Instance();
    ASSERT_NE(UserDataLogic::GetHeldVelmorData(*user, driver().UnixMilliseconds()), nullptr);
    ASSERT_GT(user->velmorData->endTime - driver().UnixMilliseconds(), 2 * Timestamp::MS_PER_DAY);

    // The first visit starts the collaboration, tells its two stories and shows the three points the start gave.
    ASSERT_NE(TapIntoThePage(), nullptr);
    ReadPopups([] { return Front<ItemDisplayPopupScript>() != nullptr; });
    ASSERT_NE(Front<ItemDisplayPopupScript>(), nullptr) << "no first points";
    EXPECT_EQ(Shown(*Front<ItemDisplayPopupScript>()), std::vector<std::string>{Named(9, 3)});
    TapInFront("ok");
    EXPECT_TRUE(UserDataLogic::HasCompleteOnceOnlyStory(*user, StoryId::VELMOR_FIRST_TALK));
    EXPECT_EQ(user->velmorStatus->missionPoint, 3);

    // The next day's login (the game comes back through its title) clears the first login mission; it is received
    // from its row.
    // A gift of event points for the shop comes with it.
    session().OpenBareScene();
    driver().JumpClock(Timestamp::MS_PER_DAY);
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        state["show"]["velmorStatus"]["eventPoint"] = 1000;
        return state.dump();
    }));
    OpenHome();
    auto* page = TapIntoThePage();
    ASSERT_NE(page, nullptr);
    ReadPopups();
    EXPECT_EQ(FrontPopup(), nullptr) << "a second visit tells no story";
    EXPECT_EQ(page->_eventPointText->Text(), "1000");
    EXPECT_TRUE(Received(driver().Tap(page->_missionTab->GetNode())));
    driver().Step();
    const auto loginChain = VelmorMissionDataHolder::Instance().FindByType(1);
    ASSERT_GE(loginChain.size(), 2U);
    VelmorMissionListItemScript* loginRow = nullptr;
    for (auto* row : page->_missionList->Rows()) {
        if (row->MissionId() == loginChain[0]->id) {
            loginRow = row;
        }
    }
    ASSERT_NE(loginRow, nullptr);
    EXPECT_TRUE(page->_missionBadge->ActiveInHierarchy()) << "the tab tells that a mission can be received";
    ASSERT_TRUE(loginRow->_receiveButton->GetNode().ActiveInHierarchy());
    EXPECT_TRUE(Received(driver().Tap(loginRow->_receiveButton->GetNode())));
    ASSERT_TRUE(driver().StepUntil([] { return Front<ItemDisplayPopupScript>() != nullptr; }, 10));
    driver().StepSeconds(0.5);
    EXPECT_EQ(Shown(*Front<ItemDisplayPopupScript>()),
              std::vector<std::string>{Named(9, loginChain[0]->reward_mission_point)});
    TapInFront("ok");
    const int32_t afterMission = 3 + loginChain[0]->reward_mission_point;
    EXPECT_EQ(user->velmorStatus->missionPoint, afterMission);
    bool advanced = false;
    for (const auto& entry : user->velmorMissionInfo) {
        if (entry.type == 1) {
            advanced = entry.velmorMissionId == loginChain[1]->id && entry.progress == 1 && !entry.canReceive;
        }
    }
    EXPECT_TRUE(advanced) << "the login mission moves on to the next of its chain, keeping its progress";

    // The prize table lists each prize of the draw with its chance.
    EXPECT_TRUE(Received(driver().Tap(page->_minigameTab->GetNode())));
    driver().Step();
    OmikujiWindowScript& window = *page->_omikujiWindow;
    EXPECT_TRUE(Received(driver().Tap(*window.GetNode().FindDeep("infoButton"))));
    driver().StepSeconds(0.6);
    auto* detail = Front<OmikujiDetailPopupScript>();
    ASSERT_NE(detail, nullptr);
    const auto table = OmikujiRewardDataHolder::Instance().FindByType(
        VelmorDataHolder::Instance().Find(user->velmorData->velmorId)->minigame_id);
    const auto listed = detail->_list->GetNode().GetComponentsInChildren<OmikujiDetailListItemScript>();
    ASSERT_EQ(listed.size(), table.size());
    EXPECT_EQ(listed[0]->_rateText->Text(), LocalizeUtil::GetText("common_percent", table[0]->weighting));
    // On the collaboration's pages its event points wear the collaboration's own picture.
    int eventPointRows = 0;
    for (const auto* row : listed) {
        if (row->_icon->GetData().itemType == ItemType::EventPoint) {
            ++eventPointRows;
            EXPECT_EQ(row->_icon->_itemIconImage->sprite, UiContext::FindSprite("Icons/collab_point"));
        }
    }
    EXPECT_EQ(eventPointRows, 1);
    TapInFront("close");

    // Ten draws: the points text falls before the box plays, and ten prizes show one by one.
    EXPECT_EQ(window._pointText->Text(), std::to_string(afterMission));
    EXPECT_TRUE(Received(driver().Tap(window._multiPullButton->GetNode())));
    ASSERT_TRUE(driver().StepUntil([] { return Front<OmikujiAnimationPopupScript>() != nullptr; }, 10));
    const std::string pointsWhilePlaying = window._pointText->Text();
    ASSERT_TRUE(driver().StepUntil([] { return Front<ItemDisplayPopupScript>() != nullptr; }, 10))
        << "the draw's clip ends and the prizes follow";
    driver().StepSeconds(0.5);
    const std::vector<std::string> prizes = Shown(*Front<ItemDisplayPopupScript>());
    EXPECT_EQ(prizes.size(), 10U);
    // A shard drawn is a shard held again.
    const auto shards = static_cast<int32_t>(std::count(prizes.begin(), prizes.end(), Named(9, 1)));
    EXPECT_EQ(pointsWhilePlaying, std::to_string(afterMission - 10 + shards));
    TapInFront("ok");
    EXPECT_EQ(user->velmorStatus->missionPoint, afterMission - 10 + shards);
    EXPECT_EQ(user->velmorStatus->totallyUsedMissionPoint, 10);
    EXPECT_EQ(page->_rewardTrack->_totalText->Text(), "10");

    // The track's first milestone (10 spent) is reached: its row is marked and gives its item.
    VelmorRewardListItemScript& first = *page->_rewardTrack->Rows().at(0);
    ASSERT_EQ(first.RewardData().milestone, 10);
    EXPECT_TRUE(first._badge->ActiveSelf());
    EXPECT_TRUE(first.CanReceive());
    const int32_t itemBefore = UserDataLogic::GetItemCount(
        *user, ItemCountData::CreateWithItemIdAndCount(first.RewardData().item_id, 0).itemType,
        first.RewardData().item_id);
    const GestureResult tapped = driver().Tap(*first.GetNode().FindDeep("milestone"));
    EXPECT_TRUE(Received(tapped));
    driver().StepSeconds(0.5);
    ASSERT_NE(Front<ItemDisplayPopupScript>(), nullptr) << "DEBUG " << tapped.receiver;
    driver().StepSeconds(0.5);
    TapInFront("ok");
    driver().StepSeconds(1);
    EXPECT_TRUE(UserDataLogic::IsVelmorTotalRewardReceived(*user, first.RewardData().id));
    EXPECT_TRUE(first._checkMark->ActiveSelf());
    EXPECT_FALSE(first.CanReceive());
    EXPECT_EQ(UserDataLogic::GetItemCount(
                  *user, ItemCountData::CreateWithItemIdAndCount(first.RewardData().item_id, 0).itemType,
                  first.RewardData().item_id),
              itemBefore + first.RewardData().item_count);

    // Ten more with too few points: the draw is not shortened; the player buys points instead, then draws once.
    const int32_t held = user->velmorStatus->missionPoint;
    ASSERT_LT(held, 10);
    const int32_t price = VelmorDataHolder::Instance().Find(user->velmorData->velmorId)->price;
    const int32_t jewels = Jewels();
    EXPECT_TRUE(Received(driver().Tap(window._multiPullButton->GetNode())));
    driver().StepSeconds(0.6);
    ASSERT_NE(Front<ConfirmPopupScript>(), nullptr) << "short of points";
    TapInFront("ok");
    ASSERT_NE(Front<BuyOmikujiPopupScript>(), nullptr);
    auto* buy = Front<BuyOmikujiPopupScript>();
    EXPECT_EQ(buy->_countSelect->Count(), 1);
    // Its maximum is what the jewels buy, within 1 to 100.
    TapInFront("max");
    EXPECT_EQ(buy->_countSelect->Count(), std::min(std::max(1, jewels / price), 100));
    TapInFront("min");
    EXPECT_EQ(buy->_countSelect->Count(), 1);
    TapInFront("plus");
    TapInFront("plus");
    EXPECT_EQ(buy->_jewelAfterText->Text(), std::to_string(jewels - 3 * price));
    EXPECT_EQ(buy->_pointAfterText->Text(), LocalizeUtil::GetText("common_possession_count", held + 3));
    // Read in English, where the amount of jewels and their name stand apart, in both popups alike.
    const LocalizeUtil::Lang lang = LocalizeUtil::lang();
    LocalizeUtil::SetLang(LocalizeUtil::Lang::En);
    buy->TextRefresh(buy->_countSelect->Count());
    const std::string spent = "<color=red>" + std::to_string(3 * price) + "</color> Jewels";
    EXPECT_EQ(buy->_messageText->Text(), "Buy for " + spent + "?");
    TapInFront("buy");
    driver().StepSeconds(1);
    auto* result = Front<VelmorPointBuyResultPopupScript>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->_messageText->Text(), "You spent " + spent + ".");
    LocalizeUtil::SetLang(lang);
    EXPECT_EQ(result->_jewelBeforeText->Text(), std::to_string(jewels));
    EXPECT_EQ(result->_jewelAfterText->Text(), std::to_string(jewels - 3 * price));
    EXPECT_EQ(result->_pointBeforeText->Text(), LocalizeUtil::GetText("common_possession_count", held));
    TapInFront("ok");
    EXPECT_EQ(user->velmorStatus->missionPoint, held + 3);
    EXPECT_EQ(window._pointText->Text(), std::to_string(held + 3));
    EXPECT_TRUE(Received(driver().Tap(window._onePullButton->GetNode())));
    ASSERT_TRUE(driver().StepUntil([] { return Front<ItemDisplayPopupScript>() != nullptr; }, 10));
    driver().StepSeconds(0.5);
    EXPECT_EQ(Shown(*Front<ItemDisplayPopupScript>()).size(), 1U);
    TapInFront("ok");
    EXPECT_EQ(user->velmorStatus->totallyUsedMissionPoint, 11);

    const int32_t firstId = first.RewardData().id;

    // The shop, opened from the page, sells for the event points.
    // The shop page replaces this one within the tap's frame; its opening is what tells.
    (void)driver().Tap(*page->GetNode().FindDeep("shopButton"));
    ASSERT_TRUE(driver().StepUntil(
        [] { return IMainScript::GetCurrentMainScript()->GetCurrentPageName() == "VelmorShopPage"; }, 5));
    driver().StepSeconds(0.5);
    auto* shop = IMainScript::GetCurrentMainScript()->CurrentPage()->GetComponent<VelmorShopPageScript>();
    ASSERT_NE(shop, nullptr);
    const int32_t eventPointsBefore = user->velmorStatus->eventPoint;
    // A gacha ticket, sold for event points.
    ShopProductListItem& goods = *shop->_productList->Items().at(2);
    const int32_t cost = goods.GetPrice();
    EXPECT_TRUE(Received(driver().Tap(goods._buyButton->GetNode())));
    driver().StepSeconds(0.6);
    TapInFront("confirm");
    driver().StepSeconds(0.5);
    TapInFront("ok");
    EXPECT_EQ(user->velmorStatus->eventPoint, eventPointsBefore - cost);

    // The server agrees with what the screens showed.
    const Api::VelmorStatus kept = *user->velmorStatus;
    const int32_t keptJewels = Jewels();
    const nlohmann::json state = session().StoredPlayerShow();
    const nlohmann::json& status = state["velmorStatus"];
    EXPECT_EQ(status["missionPoint"], kept.missionPoint);
    EXPECT_EQ(status["totallyUsedMissionPoint"], 11);
    EXPECT_EQ(status["eventPoint"], eventPointsBefore - cost);
    EXPECT_EQ(state["receivedVelmorRewardIdList"], nlohmann::json::array({firstId}));
    EXPECT_EQ(Jewels(), keptJewels);
    EXPECT_EQ(user->velmorStatus->missionPoint, kept.missionPoint);
}

// After the event, through its shop period, the page keeps only the track, the shop and the end text; a reached
// milestone can still be received. Before that, the last day of the event brings its end notice at start-up.
TEST_F(VelmorTest, TheEndNoticeComesInTheLastDayAndTheEndedPageKeepsTheTrack) {
    SignUpAsPlayer();
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        nlohmann::json& status = state["show"]["velmorStatus"];
        status["velmorScheduleId"] = state["show"]["velmorData"]["id"];
        status["missionPoint"] = 5;
        status["totallyUsedMissionPoint"] = 30;
        return state.dump();
    }));
    OpenHome();
    const auto user = UserData::Instance();
    const Api::VelmorApiData schedule = *user->velmorData;
    ASSERT_TRUE(user->eventData == nullptr ||
                std::abs(user->eventData->endTime - schedule.endTime) > Timestamp::MS_PER_DAY)
        << "the theme event's notice would come instead";

    // Half a day before the end, the start-up chain shows the end notice.
    session().OpenBareScene();
    driver().JumpClock(schedule.endTime - 12 * HOUR_MS - driver().UnixMilliseconds());
    OpenHome([] { return Front<VelmorEndNoticePopupScript>() != nullptr; });
    ASSERT_NE(Front<VelmorEndNoticePopupScript>(), nullptr) << "no end notice in the last day";
    EXPECT_EQ(Front<VelmorEndNoticePopupScript>()->velmorScheduleId, schedule.id);
    ReadPopups();

    // A page left open across the end stays as it was, but a draw now only says that the event is over.
    auto* open = TapIntoThePage();
    ASSERT_NE(open, nullptr);
    ReadPopups();
    ASSERT_FALSE(open->IsEventEnd());
    driver().JumpClock(schedule.endTime + 1000 - driver().UnixMilliseconds());
    EXPECT_TRUE(Received(driver().Tap(open->_omikujiWindow->_onePullButton->GetNode())));
    driver().StepSeconds(0.6);
    auto* finished = Front<MessagePopupScript>();
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->_titleText->Text(), LocalizeUtil::GetText("velmor_finished_event_title"));
    TapInFront("ok");
    EXPECT_EQ(user->velmorStatus->missionPoint, 5) << "nothing was drawn";

    // An hour after the end the page opens in its ended mode.
    session().OpenBareScene();
    driver().JumpClock(schedule.endTime + HOUR_MS - driver().UnixMilliseconds());
    OpenHome();
    auto* page = TapIntoThePage();
    ASSERT_NE(page, nullptr);
    ReadPopups();
    EXPECT_EQ(FrontPopup(), nullptr) << "no talk after the end";
    EXPECT_TRUE(page->IsEventEnd());
    EXPECT_TRUE(page->_endText->GetNode().ActiveInHierarchy());
    EXPECT_EQ(page->_endText->Text(),
              LocalizeUtil::GetText("velmor_finished_end_time", VelmorScreens::LocalDate(schedule.shopEndTime)));
    EXPECT_FALSE(page->_minigamePanel->ActiveInHierarchy());
    EXPECT_FALSE(page->_missionList->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(Received(driver().Tap(page->_missionTab->GetNode()))) << "the tabs are off";

    // 30 spent reach the first two milestones; the second is received here.
    VelmorRewardListItemScript& second = *page->_rewardTrack->Rows().at(1);
    ASSERT_EQ(second.RewardData().milestone, 30);
    EXPECT_TRUE(second.CanReceive());
    EXPECT_FALSE(page->_rewardTrack->Rows().at(2)->CanReceive());
    const int32_t secondId = second.RewardData().id;
    EXPECT_TRUE(Received(driver().Tap(*second.GetNode().FindDeep("milestone"))));
    ASSERT_TRUE(driver().StepUntil([] { return Front<ItemDisplayPopupScript>() != nullptr; }, 5));
    driver().StepSeconds(0.5);
    TapInFront("ok");
    driver().StepSeconds(1);
    EXPECT_TRUE(second._checkMark->ActiveSelf());
    const nlohmann::json state = session().StoredPlayerShow();
    EXPECT_EQ(state["receivedVelmorRewardIdList"], nlohmann::json::array({secondId}));
}

}  // namespace
}  // namespace Vesk
