// The theme event and the ranking battle as a player meets them, by taps only, on the real server: an event played
// in a challenge mode in its second half, its point shop, the clock moved on through its end notice, its shop-only
// days, the settlement of its points and the next edition; and a ranking battle with the board that follows it.
// After each, the client's user state is the one the server shows.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BattleJourney.h"
#include "BattlePlayer.h"
#include "HomeJourney.h"
#include "battle/BattleEndPopups.h"
#include "battle/BattleManager.h"
#include "core/Format.h"
#include "data/api/KeptRecords.h"
#include "data/api/MissionApi.h"
#include "data/api/UsersShowApi.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/GameDay.h"
#include "data/user/ItemLedger.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/ScrollView.h"
#include "events/mission/MissionPage.h"
#include "events/ranking/RankingBoard.h"
#include "events/ranking/RankingPageScript.h"
#include "events/themeevent/SelectChallengeModePopup.h"
#include "events/themeevent/ThemeEventButton.h"
#include "events/themeevent/ThemeEventPageScript.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "harness/ServerAgreement.h"
#include "scenes/main/MainScript.h"
#include "server/OneLaw.h"
#include "server/ServerHarness.h"
#include "shop/eventshop/EventShopPages.h"
#include "shop/product/ShopProductList.h"
#include "stage/BattleStagePopupScript.h"
#include "widgets/RewardPopups.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::CloseResult;
using Testing::DriverGameTest;
using Testing::ExpectSameStateAsServer;
using Testing::FrontMost;
using Testing::FrontPopup;

/// The level of a player's towers who has cleared an event's every stage with three stars.
constexpr int32_t GROWN_TOWER_LEVEL = 30;

std::string TextOf(const Node* node) {
    const Label* label = node != nullptr ? node->GetComponent<Label>() : nullptr;
    return label != nullptr ? label->Text() : std::string("<none>");
}

class EventPagesJourneyTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
    }

    IMainScript& Host() { return *IMainScript::GetCurrentMainScript(); }

    /// Opens the home side and reads away what its start-up shows, as a player does, until the start-up sequence
    /// has ended; what each popup was.
    std::vector<std::string> EnterHome(const std::string& from = "TitleScene") {
        EXPECT_TRUE(session().OpenMainScene(from));
        std::vector<std::string> seen;
        for (int i = 0; i < 20; ++i) {
            const auto more = ReadAwayPopups();
            seen.insert(seen.end(), more.begin(), more.end());
            const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
            if (host != nullptr && host->isStartUpSessionEnd() && FrontPopup() == nullptr) {
                break;
            }
        }
        return seen;
    }

    /// Logs in again and fetches the user state, as the title does when the game is started again: the server
    /// starts the editions that are due at that call only.
    void LogInAgain() {
        // Away from the home side, whose hourly refreshes would meet the server while it is edited. Those it has
        // already sent still go out from the root's queue: the server stops only once none is on its way.
        session().OpenBareScene();
        ASSERT_TRUE(session().StepUntilNetworkIdle());
        ASSERT_TRUE(session().EditAccount([](const std::string& text) { return text; }))
            << ::testing::PrintToString(session().faults);
    }

    /// Taps through the popups in front (talks, helps, messages, notices, the login bonus) until none is open and
    /// none comes for a second; what each was: the notice, a message with its text, or "other".
    std::vector<std::string> ReadAwayPopups(int taps = 120) {
        std::vector<std::string> seen;
        Testing::TapThroughFrontPopups(
            driver(), [&seen](const PopupScript& popup) { seen.push_back(Describe(popup)); }, taps);
        return seen;
    }

    static std::string Describe(const PopupScript& popup) {
        if (popup.GetComponent<ThemeEventEndNoticePopupScript>() != nullptr) {
            return "notice";
        }
        if (const auto* message = popup.GetComponent<MessagePopupScript>()) {
            return "message:" + (message->GetNoteText() != nullptr ? message->GetNoteText()->Text() : std::string());
        }
        return "other";
    }

    /// The theme event's page on screen, or null.
    ThemeEventPageScript* EventPage() {
        Node* page = Host().CurrentPage();
        return page != nullptr ? page->GetComponent<ThemeEventPageScript>() : nullptr;
    }

    /// From the home tab, the home page's event button to the event's page, its talks and helps read.
    ThemeEventPageScript* OpenEventPageFromHome() {
        if (Host().GetCurrentPageName() != "HomePage") {
            Host().ShowHomePage();
            driver().Step(2);
        }
        EXPECT_TRUE(session().StepUntilFound("eventButton"));
        // The tap takes the home page, and the button with it, away in the frame it lands.
        (void)driver().Tap("eventButton");
        EXPECT_TRUE(driver().StepUntil([this] { return EventPage() != nullptr; }, 10));
        ReadAwayPopups();
        return EventPage();
    }

    /// Taps a node and steps half a second; the tap may take the node away.
    bool Tap(Node* node) {
        if (node == nullptr) {
            ADD_FAILURE() << "nothing to tap";
            return false;
        }
        const std::string name = node->Name();
        const auto result = driver().Tap(*node);
        EXPECT_TRUE(result) << name << ": " << result.problem;
        driver().StepSeconds(0.5);
        return static_cast<bool>(result);
    }

    /// Taps a button that leaves its page: the page, and the button with it, goes in the frame the tap lands, so only
    /// the outcome can be seen (the page on screen is another).
    void TapAway(std::string_view name) {
        Node* node = driver().Find(name);
        ASSERT_NE(node, nullptr) << name;
        const Node* before = Host().CurrentPage();
        (void)driver().Tap(*node);
        driver().StepSeconds(0.5);
        EXPECT_NE(Host().CurrentPage(), before) << name << " left the page on screen";
    }

    /// Marks the stages of an event world cleared with three stars on the server, as if played before.
    void ClearEventStages(int32_t worldId) {
        session().OpenBareScene();
        ASSERT_TRUE(session().EditAccount([worldId](const std::string& text) {
            nlohmann::json state = nlohmann::json::parse(text);
            for (const auto& stage : StageDataHolder::Instance().FindByEventWorldId(worldId)) {
                state["show"]["stageStatusList"].push_back(
                    {{"id", stage->id}, {"clearCount", 1}, {"clearEvaluation", 3}});
            }
            // The towers grew with the stages they cleared.
            for (auto& tower : state["show"]["towerList"]) {
                tower["level"] = GROWN_TOWER_LEVEL;
            }
            return state.dump();
        }));
    }

    /// Starts the battle by the start button of the stage popup in front; fails unless its first wave comes to wait.
    void StartFromStagePopup(BattleStagePopupScript& popup) {
        ASSERT_TRUE(Tap(popup.GetNode().FindDeep("proceed")));
        ASSERT_TRUE(driver().StepUntil(
            [] {
                return BattleManager::Instance() != nullptr &&
                       BattleManager::Instance()->mode == BattleManager::WaveWait;
            },
            30));
    }

    /// Taps a challenge row of the page, picks the all-towers mode and starts the battle from the stage popup.
    void StartChallengeBattle(ThemeEventPageScript& page, int32_t stageId) {
        ThemeEventStageListItem* row = nullptr;
        for (ThemeEventStageListItem* each : page._stageList->Rows()) {
            if (each->isChallenge() && each->stageData()->id == stageId) {
                row = each;
            }
        }
        ASSERT_NE(row, nullptr) << "no challenge row for stage " << stageId;
        // The list runs from the highest stage down: the player scrolls to the row first.
        Node& list = page._stageList->ChallengeScrollView()->GetNode();
        SceneDrawing::UpdateLayouts();
        for (int i = 0; i < 8 && Driver::ScreenPlace(row->_showStagePopupButton->GetNode()).y <
                                     Driver::ScreenPlace(list).y - 120.0F;
             ++i) {
            const auto dragged = driver().Drag(list, Driver::ScreenPlace(list) + glm::vec2(0.0F, 300.0F));
            EXPECT_TRUE(dragged) << dragged.problem;
            driver().StepSeconds(0.5);
            SceneDrawing::UpdateLayouts();
        }
        ASSERT_TRUE(Tap(&row->_showStagePopupButton->GetNode()));
        auto* modes = FrontMost<SelectChallengeModePopupScript>();
        ASSERT_NE(modes, nullptr);
        // The leads' modes wait for the all-towers one.
        for (size_t i = 1; i < SelectChallengeModePopupScript::MODE_COUNT; ++i) {
            EXPECT_FALSE(driver().Tap(modes->_listItems[i]->_button->GetNode())) << "mode " << i;
        }
        ASSERT_TRUE(Tap(&modes->_listItems[0]->_button->GetNode()));
        driver().StepSeconds(1);
        auto* stagePopup = FrontMost<BattleStagePopupScript>();
        ASSERT_NE(stagePopup, nullptr);
        EXPECT_EQ(stagePopup->challengeMode(), Constants::ChallengeMode::ALL);
        ASSERT_NO_FATAL_FAILURE(StartFromStagePopup(*stagePopup));
    }
};

TEST_F(EventPagesJourneyTest, ATwoHalfEventOpensItsChallengesInItsSecondHalfAndAChallengeIsWonThere) {
    auto user = UserData::Instance();
    // The account's first edition has no second half; the next one, of the other event type, has.
    ASSERT_NE(user->eventData, nullptr);
    driver().JumpClock(user->eventData->shopEndTime + Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    LogInAgain();
    EnterHome();
    ASSERT_NE(user->eventData, nullptr);
    const Api::EventData event = *user->eventData;
    ASSERT_GT(event.secondHalfStartTime, 0) << "the second edition has a second half";
    const auto eventType = EventTypeHolder::Instance().Find(event.eventTypeId, nullptr);
    ASSERT_NE(eventType, nullptr);

    // First half: the event starts on the first visit; its talk is read and recorded.
    ThemeEventPageScript* page = OpenEventPageFromHome();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(UserDataLogic::IsEventStart(*user, event.id));
    EXPECT_TRUE(UserDataLogic::IsEventTalkRead(*user, event.id, 1));
    EXPECT_FALSE(UserDataLogic::IsEventTalkRead(*user, event.id, 2));
    // Every normal stage is listed, the highest first; the challenge tabs are locked with the time to the second half.
    const auto rows = page->_stageList->Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_FALSE(rows.front()->isChallenge());
    EXPECT_GE(rows.front()->stageData()->stage_no, rows.back()->stageData()->stage_no);
    EXPECT_TRUE(page->_listSelectTabLockText->ActiveInHierarchy());
    const std::string countdown = TextOf(page->GetNode().FindDeep("challengeUnlockPeriod"));
    EXPECT_FALSE(countdown.empty());
    EXPECT_FALSE(driver().Tap("tabOff1")) << "the challenge tab is locked";
    ExpectSameStateAsServer(session(), "the event's first visit");

    // The world's stages cleared with three stars, the page is seen again: still locked, the half has not begun.
    ClearEventStages(eventType->world_id);
    EnterHome();
    page = OpenEventPageFromHome();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(driver().Tap("tabOff1")) << "locked until the second half";

    // The second half: its talk plays once, the tabs open and the challenge list holds every cleared stage.
    driver().JumpClock(event.secondHalfStartTime + Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    LogInAgain();
    EnterHome();
    page = OpenEventPageFromHome();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(UserDataLogic::IsEventTalkRead(*user, event.id, 2));
    EXPECT_FALSE(page->_listSelectTabLockText->ActiveInHierarchy());
    ASSERT_TRUE(Tap(driver().Find("tabOff1")));
    EXPECT_TRUE(page->_stageList->ChallengeScrollView()->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(page->_stageList->GetScrollView()->GetNode().ActiveInHierarchy());
    const auto first = StageDataHolder::Instance().FindByEventStageInfo(eventType->world_id, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(UserDataLogic::HasChallengeStageCleared(*user, first->id, 0));

    // The first stage in the all-towers mode, played to a win.
    StartChallengeBattle(*page, first->id);
    ASSERT_FALSE(HasFatalFailure());
    driver().StepSeconds(2.0);
    const auto moves = Testing::BattlePlayer(driver()).PlayToTheEnd(/*place=*/true, 900);
    ASSERT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::Clear)
        << ::testing::PrintToString(moves) << " hp " << BattleManager::Instance()->model.hp.value() << " wave "
        << BattleManager::Instance()->model.currentWave.value();
    CloseResult<StageClearPopupScript>(driver(), "next");
    ASSERT_TRUE(driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "MainScene"; }, 20));

    // Back on the event's page, on the challenge list it was played from, with the mode's stamp on its row.
    ASSERT_TRUE(driver().StepUntil([this] { return EventPage() != nullptr; }, 10));
    ReadAwayPopups();
    page = EventPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(SessionData::Instance().selectedChallengeMode, Constants::ChallengeMode::OFF);
    EXPECT_EQ(page->_listSelectTab->selectedIndex(), 1);
    EXPECT_TRUE(UserDataLogic::HasChallengeStageCleared(*user, first->id, 0));
    for (ThemeEventStageListItem* row : page->_stageList->Rows()) {
        if (row->isChallenge() && row->stageData()->id == first->id) {
            EXPECT_TRUE(row->_clearStampImage->ActiveSelf());
        }
    }
    ExpectSameStateAsServer(session(), "a challenge won in the second half");
}

TEST_F(EventPagesJourneyTest, PointsAreSpentInTheEventShopReachedFromItsPage) {
    auto user = UserData::Instance();
    ASSERT_NE(user->eventData, nullptr);
    static constexpr int32_t POINTS = 500;
    EnterHome();
    ThemeEventPageScript* page = OpenEventPageFromHome();
    ASSERT_NE(page, nullptr);
    const int32_t eventId = user->eventData->id;
    session().OpenBareScene();
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        state["show"]["eventStatus"]["point"] = POINTS;
        return state.dump();
    }));
    EnterHome();
    page = OpenEventPageFromHome();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(&page->_pointText->GetNode()), std::to_string(POINTS));

    TapAway("shop");
    ReadAwayPopups();
    Node* shopNode = Host().CurrentPage();
    ASSERT_NE(shopNode, nullptr);
    auto* shop = shopNode->GetComponent<EventShopPageScript>();
    ASSERT_NE(shop, nullptr) << Host().GetCurrentPageName();
    EXPECT_EQ(shop->EventData().id, eventId);
    ShopProductListItem* row = nullptr;
    for (ShopProductListItem* each : shopNode->GetComponentsInChildren<ShopProductListItem>()) {
        if (row == nullptr && each->GetShopData()->price <= POINTS) {
            row = each;
        }
    }
    ASSERT_NE(row, nullptr) << "a row the points pay for";
    const int32_t price = row->GetShopData()->price;
    ASSERT_TRUE(Tap(row->GetNode().FindDeep("buy")));
    ASSERT_NE(FrontMost<ShopConfirmPopup>(), nullptr);
    ASSERT_TRUE(Tap(FrontMost<ShopConfirmPopup>()->GetNode().FindDeep("confirm")));
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<ShopResultPopup>() != nullptr; }, 10));
    ASSERT_TRUE(Tap(FrontMost<ShopResultPopup>()->GetNode().FindDeep("ok")));
    ReadAwayPopups();
    EXPECT_EQ(UserDataLogic::GetEventPointCount(*user, eventId), POINTS - price);
    EXPECT_EQ(TextOf(shopNode->FindDeep("point")), std::to_string(POINTS - price));

    // Back leads to the event's page again, which shows what is left.
    TapAway("back");
    page = EventPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(&page->_pointText->GetNode()), std::to_string(POINTS - price));
    ExpectSameStateAsServer(session(), "a purchase in the event shop");
}

TEST_F(EventPagesJourneyTest, TheClockMovedOnShowsTheEndNoticeTheShopOnlyDaysTheSettlementAndTheNextEdition) {
    auto user = UserData::Instance();
    ASSERT_NE(user->eventData, nullptr);
    const Api::EventData event = *user->eventData;
    static constexpr int32_t POINTS = 40;
    EnterHome();
    ASSERT_NE(OpenEventPageFromHome(), nullptr);
    session().OpenBareScene();
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        state["show"]["eventStatus"]["point"] = POINTS;
        return state.dump();
    }));

    // Half a day before the end, the home side says so once.
    driver().JumpClock(event.endTime - 12 * Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    auto seen = EnterHome();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "notice"), 1) << ::testing::PrintToString(seen);

    // After the end the shop stays open: the page shows the ended label with the shop's end, no rows, no tabs.
    driver().JumpClock(event.endTime + Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    EnterHome();
    ThemeEventPageScript* page = OpenEventPageFromHome();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isEventEnd());
    EXPECT_TRUE(page->_stageList->Rows().empty());
    const Label* ended = page->_stageList->_endText.Get();
    ASSERT_NE(ended, nullptr);
    EXPECT_TRUE(ended->GetNode().ActiveInHierarchy());
    const std::string shopEnd = LocalizeUtil::GetText(
        "event_finished_shop_end_time",
        Format::Date(Timestamp::FromUnixMilliseconds(event.shopEndTime).ToLocal(), "MM/dd HH:mm"));
    EXPECT_EQ(ended->Text(), shopEnd);
    EXPECT_FALSE(driver().Tap("tabOff1"));
    EXPECT_FALSE(driver().Tap("tabOff0"));
    TapAway("shop");
    EXPECT_NE(Host().CurrentPage()->GetComponent<EventShopPageScript>(), nullptr) << "the shop still opens";
    ExpectSameStateAsServer(session(), "the shop-only days");

    // Once the shop has closed too, the points are paid in coins, and the next edition takes the page.
    driver().JumpClock(event.shopEndTime + Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    const int32_t coins = user->coin.value();
    LogInAgain();
    seen = EnterHome();
    const int32_t perPoint = SettingUtil::Find("coin_per_event_point").int_value;
    const std::string said = "message:" + LocalizeUtil::GetText("event_end_message", POINTS, POINTS * perPoint);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), said), 1) << ::testing::PrintToString(seen);
    EXPECT_EQ(user->coin.value(), coins + POINTS * perPoint);
    ASSERT_NE(user->eventData, nullptr);
    EXPECT_NE(user->eventData->id, event.id);
    EXPECT_NE(user->eventData->eventTypeId, event.eventTypeId);
    page = OpenEventPageFromHome();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->eventData(), nullptr);
    EXPECT_EQ(page->eventData()->id, user->eventData->id);
    EXPECT_FALSE(page->isEventEnd());
    EXPECT_FALSE(page->_stageList->Rows().empty());
    EXPECT_EQ(TextOf(&page->_pointText->GetNode()), "0");
    ExpectSameStateAsServer(session(), "the next edition");
}

// Missions of the four tabs earned by one battle of the theme event, received by taps, and the next app day, which
// starts the daily ones afresh while the normal ones stay received.
TEST_F(EventPagesJourneyTest, OneEventBattleEarnsMissionsOfEveryTabWhichAreReceivedAndTheNextDayRenewsTheDailyOnes) {
    auto user = UserData::Instance();
    ASSERT_NE(user->eventData, nullptr);
    // The event is started by its page's first visit, which gives it its missions.
    EnterHome();
    ASSERT_NE(OpenEventPageFromHome(), nullptr);
    session().OpenBareScene();
    // One stage clear short of each: daily 1 and normal 201 count stages, event daily 101 and event normal 301 the
    // event's stages.
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        const auto mission = [](int32_t id, int32_t progress) {
            return nlohmann::json{{"id", id}, {"progress", progress}, {"received", false}};
        };
        state["dailyMissions"] = nlohmann::json::array({mission(1, 2)});
        state["normalMissions"] = nlohmann::json::array({mission(201, 9)});
        state["eventDailyMissions"] = nlohmann::json::array({mission(101, 2)});
        state["eventNormalMissions"] = nlohmann::json::array({mission(301, 4)});
        for (auto& tower : state["show"]["towerList"]) {
            tower["level"] = GROWN_TOWER_LEVEL;
        }
        return state.dump();
    }));
    EnterHome();
    ThemeEventPageScript* page = OpenEventPageFromHome();
    ASSERT_NE(page, nullptr);

    // The event's first stage, won from its row.
    ThemeEventStageListItem* row = nullptr;
    for (ThemeEventStageListItem* each : page->_stageList->Rows()) {
        if (!each->isChallenge() && each->stageData()->stage_no == 1) {
            row = each;
        }
    }
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(Tap(&row->_showStagePopupButton->GetNode()));
    driver().StepSeconds(1);
    auto* stagePopup = FrontMost<BattleStagePopupScript>();
    ASSERT_NE(stagePopup, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartFromStagePopup(*stagePopup));
    driver().StepSeconds(2.0);
    Testing::BattlePlayer(driver()).PlayToTheEnd(/*place=*/true, 900);
    ASSERT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::Clear);
    CloseResult<StageClearPopupScript>(driver(), "next");
    ASSERT_TRUE(driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "MainScene"; }, 20));
    ReadAwayPopups();

    // The mission page, from the home page's button: each tab's mission is cleared and received there.
    Host().ShowHomePage();
    driver().Step(2);
    ReadAwayPopups();
    const auto openMissions = [this] {
        ASSERT_TRUE(session().StepUntilFound("missionButton"));
        (void)driver().Tap("missionButton");
        ASSERT_TRUE(session().StepUntilFound("MissionPage"));
        driver().StepSeconds(1);
    };
    openMissions();
    // A chain's next mission takes a received one's place, so what arrived tells that it was received.
    const auto receive = [this](const char* tab, int32_t missionId) {
        if (Node* off = driver().Find(tab); off != nullptr && off->ActiveInHierarchy()) {
            ASSERT_TRUE(Tap(off)) << tab;
        }
        MissionListItemScript* found = nullptr;
        for (auto* each : driver().Find("MissionPage")->GetComponentsInChildren<MissionListItemScript>()) {
            if (each->MissionId() == missionId) {
                found = each;
            }
        }
        ASSERT_NE(found, nullptr) << "no row for mission " << missionId;
        ASSERT_TRUE(found->_receiveButton->GetNode().ActiveInHierarchy()) << "mission " << missionId << " cleared";
        ASSERT_TRUE(Tap(&found->_receiveButton->GetNode()));
        ASSERT_TRUE(driver().StepUntil([] { return FrontMost<ReceiveRewardPopupScript>() != nullptr; }, 10));
        driver().StepSeconds(0.5);
        ASSERT_TRUE(Tap(FrontMost<ReceiveRewardPopupScript>()->GetNode().FindDeep("ok")));
    };
    const int32_t coins = user->coin.value();
    const int32_t jewels = user->jewel.value();
    const int32_t tickets = UserDataLogic::GetUniqueItemCount(*user, 8) + user->gachaTicket.value();
    receive("tabOff0", 1);
    receive("tabOff1", 201);
    receive("tabOff2", 101);
    receive("tabOff3", 301);
    EXPECT_EQ(user->coin.value(), coins + 1000);
    EXPECT_EQ(user->jewel.value(), jewels + 20);
    EXPECT_EQ(UserDataLogic::GetUniqueItemCount(*user, 8) + user->gachaTicket.value(), tickets + 3);
    EXPECT_TRUE(MissionDataLogic::IsReceivedRewardMission(*user, 1));
    for (const MissionCategory category :
         {MissionCategory::Daily, MissionCategory::Normal, MissionCategory::EventDaily, MissionCategory::EventNormal}) {
        EXPECT_EQ(MissionDataLogic::CanReceiveRewardMissionCount(*user, category), 0) << static_cast<int>(category);
    }

    // The next app day: the page opened again lists the daily missions afresh, the normal one still received.
    const Timestamp now = Timestamp::FromUnixMilliseconds(driver().UnixMilliseconds());
    driver().JumpClock(UserDataLogic::GetChangeDateTimeOffset(now).ToUnixMilliseconds() + Timestamp::MS_PER_HOUR -
                       driver().UnixMilliseconds());
    driver().StepSeconds(3);
    ReadAwayPopups();
    TapAway("back");
    ReadAwayPopups();
    openMissions();
    EXPECT_FALSE(MissionDataLogic::IsReceivedRewardMission(*user, 1)) << "a new day's daily mission";
    EXPECT_FALSE(MissionDataLogic::IsReceivedRewardMission(*user, 101)) << "a new day's event daily mission";
    // The normal missions keep their chains: the received ones are not offered again.
    for (const MissionCategory category : {MissionCategory::Normal, MissionCategory::EventNormal}) {
        for (const auto& mission : MissionDataLogic::GetMissionList(*user, category)) {
            EXPECT_TRUE(mission.id != (category == MissionCategory::Normal ? 201 : 301) || mission.received);
        }
    }
    ExpectSameStateAsServer(session(), "missions of every tab, and the next day");
    Testing::GameClient client(session().server().Port());
    client.userId = user->userId;
    client.uuid = user->uuid;
    client.Login();
    Api::MissionShowApiReq missions;
    missions.userId = user->userId;
    missions.showTime = driver().UnixMilliseconds();
    const auto listed = client.Call(missions);
    ASSERT_EQ(listed.status, 200) << listed.message;
    Testing::ExpectSameMissions(*user, *listed.record, "missions of every tab, and the next day");
}

TEST_F(EventPagesJourneyTest, ARankingBattleIsPlayedFromItsPageAndTheBoardGrowsToTheRankWon) {
    auto user = UserData::Instance();
    EnterHome();
    const auto schedule = UserDataLogic::GetNowHoldingRankingBattleData(*user, driver().UnixMilliseconds());
    ASSERT_NE(schedule, nullptr) << "a ranking battle is held from the start";
    const Api::RankingBattleData held = *schedule;
    // The world page's ranking button leads to the page; nothing played yet: "---" on the page and the board.
    Host().OnselectBottomButton(2);
    ReadAwayPopups();
    TapAway("ranking");
    ReadAwayPopups();
    Node* pageNode = Host().CurrentPage();
    ASSERT_NE(pageNode, nullptr);
    auto* page = pageNode->GetComponent<RankingPageScript>();
    ASSERT_NE(page, nullptr) << Host().GetCurrentPageName();
    EXPECT_EQ(SessionData::Instance().lastOpenedRankingScheduleId, schedule->id);
    EXPECT_EQ(TextOf(&page->_percentageText->GetNode()), "---");
    EXPECT_EQ(TextOf(&page->_board->_rankingPercentageText->GetNode()), LocalizeUtil::GetText("common_percent", "---"));
    EXPECT_NEAR(page->_board->GetNode().Rect().sizeDelta.y, page->_board->GetHeight100(), 0.01F);

    // The two popups open and close.
    for (const char* button : {"bonusInfo", "rewardInfo"}) {
        ASSERT_TRUE(Tap(pageNode->FindDeep(button)));
        ASSERT_NE(FrontPopup(), nullptr) << button;
        ReadAwayPopups();
        EXPECT_EQ(FrontPopup(), nullptr) << button;
    }

    // The challenge button opens the stage popup of the ranking's stage, which starts the battle.
    ASSERT_TRUE(Tap(pageNode->FindDeep("challenge")));
    auto* stagePopup = FrontMost<BattleStagePopupScript>();
    ASSERT_NE(stagePopup, nullptr);
    ASSERT_NO_FATAL_FAILURE(StartFromStagePopup(*stagePopup));
    driver().StepSeconds(2.0);
    Testing::BattlePlayer(driver()).PlayToTheEnd(/*place=*/true, 1200);
    const int32_t score = BattleManager::Instance()->model.rankingScore.value();
    CloseResult<RankingResultPopupScript>(driver());
    ASSERT_TRUE(driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "MainScene"; }, 20));

    // Back on the page, made again without being told the schedule: the board grows to the rank the score won.
    ASSERT_TRUE(driver().StepUntil([this] { return Host().GetCurrentPageName() == "RankingPage"; }, 10));
    ReadAwayPopups();
    page = Host().CurrentPage()->GetComponent<RankingPageScript>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(user->rankingBattleStatus, nullptr);
    EXPECT_EQ(user->rankingBattleStatus->highScore, score);
    const int rank = user->rankingBattleStatus->rank;
    ASSERT_GT(rank, 0);
    ASSERT_TRUE(driver().StepUntil([page] { return page->grown(); }, 10));
    EXPECT_EQ(TextOf(&page->_highScoreText->GetNode()), std::to_string(score));
    EXPECT_EQ(TextOf(&page->_percentageText->GetNode()), std::to_string(std::clamp(rank, 1, 100)));
    EXPECT_NEAR(page->_board->GetNode().Rect().sizeDelta.y,
                page->_board->CalcHeight(page->_board->CalcPercentageFromHeight(page->_board->CalcHeight(rank))),
                0.01F);
    ExpectSameStateAsServer(session(), "a ranking battle from its page");
    // That comparison's own login ended the game's session: without a new one, the home side's next request (its
    // hourly refresh once the clock moves on) is refused and opens the error screen.
    ASSERT_TRUE(session().LogIn()) << ::testing::PrintToString(session().faults);

    // The clock moved past the schedule's end: the home page's ranking entry goes at once; the next start brings the
    // next edition, whose page starts from nothing played, and the band reward of the ended one waits as a mail.
    Host().ShowHomePage();
    driver().Step(2);
    ReadAwayPopups();
    Node* entry = driver().Find("rankingButton");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->Child(0).ActiveSelf());
    driver().JumpClock(held.endTime + Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    driver().Step(2);
    EXPECT_FALSE(entry->Child(0).ActiveSelf()) << "the entry hides once the schedule has ended";
    LogInAgain();
    EnterHome();
    ASSERT_NE(user->rankingBattleData, nullptr);
    EXPECT_NE(user->rankingBattleData->id, held.id);
    EXPECT_NE(UserDataLogic::GetNowHoldingRankingBattleData(*user, driver().UnixMilliseconds()), nullptr);
    Host().OnselectBottomButton(2);
    ReadAwayPopups();
    TapAway("ranking");
    ReadAwayPopups();
    page = Host().CurrentPage()->GetComponent<RankingPageScript>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf(&page->_highScoreText->GetNode()), "0");
    EXPECT_EQ(TextOf(&page->_percentageText->GetNode()), "---");
    session().OpenBareScene();
    nlohmann::json stored;
    ASSERT_TRUE(session().EditAccount([&stored](const std::string& text) {
        stored = nlohmann::json::parse(text);
        return text;
    }));
    EXPECT_FALSE(stored["mails"].empty()) << "the ended ranking's band reward";
    ExpectSameStateAsServer(session(), "the next ranking edition");
}

}  // namespace
}  // namespace Vesk
