// The collaboration event as a player meets it: its entry on the home page and the notice that it ends soon, played
// against the real server; afterwards the client and the server agree.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/api/KeptRecords.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/velmor/VelmorEventButton.h"
#include "events/velmor/VelmorPageScript.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "harness/GameSession.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Received;

constexpr int64_t HOUR_MS = 3'600'000;

PopupScript* FrontPopup() {
    const auto* popups = dynamic_cast<const PopupManager*>(GameManager::Instance()->popupManager());
    const PopupCanvas* top = popups != nullptr ? popups->Top() : nullptr;
    return top != nullptr ? top->GetNode().GetComponentInChildren<PopupScript>() : nullptr;
}

template <class T>
T* Front() {
    PopupScript* popup = FrontPopup();
    return popup != nullptr ? popup->GetComponent<T>() : nullptr;
}

class VelmorTest : public DriverGameTest {
protected:
    void SignUpAsPlayer(int32_t jewel = 500) {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().Grow(1000, jewel, 0));
    }

    /// Opens the main scene and reads through its start-up popups until none comes for a while, leaving on top
    /// (unread) the first popup that `stopAt` accepts.
    void OpenHome(const std::function<bool()>& stopAt = [] { return false; }) {
        ASSERT_TRUE(session().OpenMainScene());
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

    nlohmann::json ServerState() {
        nlohmann::json state;
        EXPECT_TRUE(session().EditAccount([&](const std::string& text) {
            state = nlohmann::json::parse(text);
            return text;
        }));
        return state;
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
    const nlohmann::json state = ServerState();
    EXPECT_TRUE(state["show"]["velmorStatus"]["shouldSkipClosingAnnouncement"].get<bool>())
        << state["show"]["velmorStatus"];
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
    SignUpAsPlayer();
    OpenHome();
    const auto user = UserData::Instance();
    EXPECT_TRUE(Received(driver().Tap(*driver().Find("velmorEventButton")->FindDeep("eventButton"))));
    ASSERT_TRUE(driver().StepUntil(
        [] { return IMainScript::GetCurrentMainScript()->GetCurrentPageName() == "VelmorPage"; }, 10));
    driver().StepSeconds(0.5);
    EXPECT_TRUE(UserDataLogic::IsVelmorStart(*user)) << "the button starts the collaboration on the server";
    auto* page = IMainScript::GetCurrentMainScript()->CurrentPage()->GetComponent<VelmorPageScript>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsInited());
    EXPECT_FALSE(page->IsEventEnd());
    EXPECT_FALSE(page->_periodText->Text().empty());
    EXPECT_EQ(page->_eventPointText->Text(), std::to_string(user->velmorStatus->eventPoint));
    EXPECT_TRUE(Received(driver().Tap(page->_missionTab->GetNode())));
    driver().Step();
    EXPECT_TRUE(page->_missionList->GetNode().ActiveInHierarchy());
    EXPECT_FALSE(page->_minigamePanel->ActiveInHierarchy());
}

TEST_F(VelmorTest, AReceivedMissionsButtonTakesNoTapAndSendsNothing) {
    SignUpAsPlayer();
    OpenHome();
    const auto user = UserData::Instance();
    EXPECT_TRUE(Received(driver().Tap(*driver().Find("velmorEventButton")->FindDeep("eventButton"))));
    ASSERT_TRUE(driver().StepUntil(
        [] { return IMainScript::GetCurrentMainScript()->GetCurrentPageName() == "VelmorPage"; }, 10));
    driver().StepSeconds(0.5);
    TakeFaults();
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

}  // namespace
}  // namespace Vesk
