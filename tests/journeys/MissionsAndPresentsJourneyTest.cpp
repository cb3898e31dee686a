// The mission page and the present box, played by taps on the real game against the real server: missions of each
// tab received singly and all at once, one reward past its holding limit, the change of day; mails received singly
// and all at once, one past its limit. After each journey the client and a second client of the server agree.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "data/api/MissionApi.h"
#include "data/api/UsersShowApi.h"
#include "data/master/ItemTables.h"
#include "data/master/MissionTables.h"
#include "data/user/MissionDataLogic.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/driver/DriverFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "events/mission/MissionPage.h"
#include "events/present/MailboxPopup.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/NetworkErrorCanvasScript.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "harness/ServerAgreement.h"
#include "scenes/main/MainScript.h"
#include "server/OneLaw.h"
#include "server/ServerHarness.h"
#include "widgets/RewardPopups.h"

namespace Vesk {
namespace {

using nlohmann::json;
using Testing::DriverGameTest;
using Testing::FrontPopup;
using Testing::Received;

constexpr int32_t COIN_LIMIT = 999999999;
constexpr int32_t JEWEL_LIMIT = 999999;

class MissionsAndPresentsJourneyTest : public DriverGameTest {
protected:
    void SignUpWith(const std::function<void(json&)>& edit) {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            json state = json::parse(text);
            edit(state);
            return state.dump();
        }));
        ASSERT_TRUE(session().OpenMainScene());
        ASSERT_TRUE(session().StepUntilFound("HomePage"));
        PlayThroughStartUp();
    }

    /// Taps through the home side's start-up popups (the login bonus, notices) as a player does.
    void PlayThroughStartUp() {
        for (int i = 0; i < 40; ++i) {
            driver().StepSeconds(1);
            const auto* host = dynamic_cast<const MainScript*>(IMainScript::GetCurrentMainScript());
            PopupScript* popup = FrontPopup();
            if (popup == nullptr && host != nullptr && host->isStartUpSessionEnd()) {
                return;
            }
            if (popup != nullptr) {
                Node* button = popup->GetNode().FindDeep("ok");
                if (button == nullptr || !button->ActiveInHierarchy()) {
                    button = popup->GetNode().FindDeep("close");
                }
                (void)driver().Tap(button != nullptr && button->ActiveInHierarchy() ? *button : popup->GetNode());
            }
        }
        FAIL() << "the start-up popups did not end";
    }

    template <class T>
    T* FindScript(std::string_view name) {
        Node* node = driver().Find(name);
        return node != nullptr ? node->GetComponent<T>() : nullptr;
    }

    MissionListItemScript* Row(int32_t missionId) {
        for (Node* node = driver().Find("rows"); node != nullptr;) {
            for (const auto& child : node->Children()) {
                auto* row = child->GetComponent<MissionListItemScript>();
                if (row != nullptr && row->MissionId() == missionId) {
                    return row;
                }
            }
            break;
        }
        return nullptr;
    }

    MailListItemScript* MailRow(std::string_view content, int32_t itemId, int32_t amount) {
        Node* node = driver().Find(content);
        if (node == nullptr) {
            return nullptr;
        }
        for (const auto& child : node->Children()) {
            auto* row = child->GetComponent<MailListItemScript>();
            if (row != nullptr && row->ItemID() == itemId && row->Amount() == amount) {
                return row;
            }
        }
        return nullptr;
    }

    /// Scrolls a row into its list's view, as a player's drag would, and taps its receive button.
    template <class Row>
    GestureResult TapReceive(Row& row) {
        Node* content = row.GetNode().Parent();
        const auto& rows = content->Children();
        size_t index = 0;
        while (index < rows.size() && rows[index].get() != &row.GetNode()) {
            ++index;
        }
        if (auto* view = content->GetComponentInParent<ScrollView>(); view != nullptr && rows.size() > 1) {
            view->SetNormalizedPosition({0.0F, 1.0F - static_cast<float>(index) / static_cast<float>(rows.size() - 1)});
        }
        driver().Step(2);
        return driver().Tap(row._receiveButton->GetNode());
    }

    /// The received-rewards popup once it is open, or null after a few seconds.
    ReceiveRewardPopupScript* WaitForRewardPopup() {
        ReceiveRewardPopupScript* popup = nullptr;
        (void)driver().StepUntil(
            [&] {
                popup = GameManager::Instance()->GetNode().GetComponentInChildren<ReceiveRewardPopupScript>();
                return popup != nullptr;
            },
            5);
        driver().StepSeconds(0.5);
        return popup;
    }

    /// Closes the received-rewards popup by its OK button.
    void CloseRewardPopup() {
        ReceiveRewardPopupScript* popup = WaitForRewardPopup();
        ASSERT_NE(popup, nullptr) << "no received-rewards popup";
        Node* ok = popup->GetNode().FindDeep("ok");
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(Received(driver().Tap(*ok)));
        driver().StepSeconds(1);
    }

    bool ShowsText(const std::string& text) { return driver().FindText(text) != nullptr; }

    /// The law between client and server, checked against a users/show of a second client on the same account. Its
    /// login ends the game's session, so a journey checks this last.
    void ExpectAgreesWithServer(const std::string& context, bool mailboxFetched) {
        auto user = UserData::Instance();
        const auto client = Testing::SecondClient(session());
        ASSERT_NE(client, nullptr);
        const auto shown = Testing::ShownTo(*client, session());
        ASSERT_TRUE(shown.has_value()) << context;
        Testing::ExpectSameUserState(*user, shown->second, shown->first, context);
        const int64_t showTime = shown->first.ToUnixMilliseconds();

        Api::MissionShowApiReq missions;
        missions.userId = user->userId;
        missions.showTime = showTime;
        const auto listed = client->Call(missions);
        ASSERT_EQ(listed.status, 200) << listed.message;
        auto received = [](const std::vector<Api::Mission>& list, int32_t id) {
            for (const auto& each : list) {
                if (each.id == id) {
                    return each.received;
                }
            }
            return false;
        };
        for (const auto& mission : user->dailyMissionInfo) {
            EXPECT_EQ(received(listed.record->daily, mission.id), mission.received)
                << context << " daily " << mission.id;
        }
        for (const auto& mission : user->eventDailyMissionInfo) {
            EXPECT_EQ(received(listed.record->eventMission.daily, mission.id), mission.received)
                << context << " event daily " << mission.id;
        }

        Api::MailboxShowApiReq mails;
        mails.userId = user->userId;
        mails.showTime = showTime;
        const auto box = client->Call(mails);
        ASSERT_EQ(box.status, 200) << box.message;
        EXPECT_EQ(!box.record->mailboxs.empty(), user->existsSomethingInMailbox.value()) << context;
        if (mailboxFetched) {
            EXPECT_EQ(box.record->mailboxs.size(), user->mailBox.size()) << context;
        }
    }
};

json Mission(int32_t id, int32_t progress) {
    return {{"id", id}, {"progress", progress}, {"received", false}};
}

TEST_F(MissionsAndPresentsJourneyTest, MissionsOfEveryTabAreReceivedByTapsAcrossAChangeOfDay) {
    SignUpWith([](json& state) {
        // Daily: 3 gives 20 happy medals, 1 gives 1000 coins (which will not fit), 2 gives 10 jewels.
        state["dailyMissions"] = json::array({Mission(1, 3), Mission(2, 1), Mission(3, 3)});
        state["normalMissions"] = json::array({Mission(211, 5)});
        state["eventDailyMissions"] = json::array({Mission(101, 3)});
        state["show"]["coreData"]["coin"] = COIN_LIMIT - 10;
    });
    auto user = UserData::Instance();
    // The tap replaces the home page in the frame it lands, so the driver has no taker left to name: the page tells.
    (void)driver().Tap("missionButton");
    ASSERT_TRUE(session().StepUntilFound("MissionPage"));
    driver().StepSeconds(1);
    auto* page = FindScript<MissionPageScript>("MissionPage");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_currentMissionType, MissionCategory::Daily);

    // Cleared rows come first, lowest id first, and the tab's badge counts them.
    const MissionRows& shown = page->_missionList->Shown();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0]->id, 1);
    EXPECT_EQ(shown[1]->id, 2);
    EXPECT_EQ(shown[2]->id, 3);
    Node* dailyBadge = driver().Find("DailyMissionBadge");
    ASSERT_NE(dailyBadge, nullptr);
    EXPECT_TRUE(ShowsText("3"));

    // One row: the item reward arrives once the popup has closed.
    const int32_t happyMedals = user->happyMedal.value();
    ASSERT_NE(Row(3), nullptr);
    ASSERT_TRUE(Received(TapReceive(*Row(3))));
    CloseRewardPopup();
    EXPECT_EQ(user->happyMedal.value(), happyMedals + 20);
    EXPECT_TRUE(MissionDataLogic::IsReceivedRewardMission(*user, 3));
    // A received row's button takes no tap: nothing could be granted twice.
    ASSERT_NE(Row(3), nullptr);
    EXPECT_TRUE(Row(3)->_clearImage->ActiveInHierarchy());
    EXPECT_FALSE(Received(TapReceive(*Row(3))));
    driver().StepSeconds(0.5);
    EXPECT_EQ(user->happyMedal.value(), happyMedals + 20);

    // Coins past the holding limit stay with the server, which mails them; the popup says so.
    const int32_t coins = user->coin.value();
    ASSERT_TRUE(Received(TapReceive(*Row(1))));
    ASSERT_NE(WaitForRewardPopup(), nullptr);
    EXPECT_TRUE(ShowsText(LocalizeUtil::GetText("mission_upper_limit_error_reward_receive")));
    CloseRewardPopup();
    EXPECT_EQ(user->coin.value(), coins);
    EXPECT_TRUE(user->existsSomethingInMailbox.value());

    // The tab bar's order is daily, normal, event daily, event normal.
    ASSERT_TRUE(Received(driver().Tap("tabOff1")));
    driver().Step(2);
    EXPECT_EQ(page->_currentMissionType, MissionCategory::Normal);
    const int32_t awakeItems = user->uniqueItems[10];
    ASSERT_TRUE(Received(driver().Tap("allReceive")));
    CloseRewardPopup();
    EXPECT_EQ(user->uniqueItems[10], awakeItems + 5) << "the awakening item of the normal mission arrived";

    ASSERT_TRUE(Received(driver().Tap("tabOff2")));
    driver().Step(2);
    EXPECT_EQ(page->_currentMissionType, MissionCategory::EventDaily);
    ASSERT_NE(Row(101), nullptr) << "a theme event is held, so its daily missions are listed";
    const int32_t tickets = user->uniqueItems[8] + user->gachaTicket.value();
    ASSERT_TRUE(Received(TapReceive(*Row(101))));
    CloseRewardPopup();
    EXPECT_EQ(user->uniqueItems[8] + user->gachaTicket.value(), tickets + 1);

    // The day changes while mission 2 waits: receive-all sends nothing, says the period ended and fetches again.
    ASSERT_TRUE(Received(driver().Tap("tabOff0")));
    driver().Step(2);
    ASSERT_TRUE(page->_allReceiveButton->interactable);
    const int32_t jewels = user->jewel.value();
    driver().JumpClock(Timestamp::MS_PER_DAY);
    // The home side's own refresh of the new day runs first, under its blocker.
    driver().StepSeconds(3);
    ASSERT_TRUE(Received(driver().Tap("allReceive")));
    ASSERT_TRUE(session().StepUntilFound(LocalizeUtil::GetText("common_end_period")));
    driver().StepSeconds(0.5);
    EXPECT_EQ(GameManager::Instance()->GetNode().GetComponentInChildren<ReceiveRewardPopupScript>(), nullptr)
        << "no reward popup, not even an empty one";
    ASSERT_TRUE(Received(driver().Tap("OK")));
    driver().StepSeconds(1);
    EXPECT_EQ(user->jewel.value(), jewels);
    EXPECT_FALSE(MissionDataLogic::IsReceivedRewardMission(*user, 3)) << "the new day's missions were fetched";
    EXPECT_FALSE(page->_allReceiveButton->interactable);
    ExpectAgreesWithServer("missions received on three tabs, then a change of day", false);
}

json Mail(int32_t id, int32_t itemId, int32_t amount, int64_t deliverTime) {
    return {{"mailboxId", {{"id", id}, {"type", 1}}},
            {"itemId", itemId},
            {"amount", amount},
            {"message", "gift " + std::to_string(id)},
            {"deliverTime", deliverTime},
            {"receiveEndTime", 0},
            {"received", false}};
}

TEST_F(MissionsAndPresentsJourneyTest, MailsAreReceivedSinglyAndAllWithOneOverItsLimit) {
    const int64_t t = Testing::ServerTest::START_TIME;
    SignUpWith([&](json& state) {
        // Room for 100 more jewels: the 5000 will not fit, the 30 will.
        state["mails"] = json::array({Mail(1, 2, 30, t - 1000), Mail(2, 1, 100, t - 2000), Mail(3, 2, 5000, t - 3000),
                                      Mail(4, 4, 10, t - 4000)});
        state["nextMailId"] = 5;
        state["show"]["coreData"]["jewelFree"] = JEWEL_LIMIT - 100;
    });
    auto user = UserData::Instance();
    ASSERT_TRUE(Received(driver().Tap("presentButton")));
    // The first opening tells what the box is for, over the box; the player reads it and presses OK.
    ASSERT_TRUE(session().StepUntilFound("OK"));
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Received(driver().Tap("OK")));
    driver().StepSeconds(1);
    ASSERT_EQ(driver().FindText("OK"), nullptr);
    driver().StepSeconds(1);
    ASSERT_NE(MailRow("mailRows", 2, 30), nullptr);
    ASSERT_NE(MailRow("mailRows", 4, 10), nullptr);

    // One mail: the coins arrive and the row moves to the history.
    const int32_t coins = user->coin.value();
    ASSERT_TRUE(Received(TapReceive(*MailRow("mailRows", 1, 100))));
    CloseRewardPopup();
    EXPECT_EQ(user->coin.value(), coins + 100);
    EXPECT_EQ(MailRow("mailRows", 1, 100), nullptr);
    EXPECT_NE(MailRow("historyRows", 1, 100), nullptr);

    // The 5000 jewels alone would pass the limit: refused, nothing sent.
    const int32_t jewels = user->jewel.value();
    ASSERT_TRUE(Received(TapReceive(*MailRow("mailRows", 2, 5000))));
    ASSERT_TRUE(session().StepUntilFound(LocalizeUtil::GetText("present_upper_limit_error")));
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Received(driver().Tap("OK")));
    driver().StepSeconds(1);
    EXPECT_EQ(user->jewel.value(), jewels);

    // All: the jewel group takes the 30 and stops at the 5000; everything else comes; the note says a limit was hit.
    const size_t waiting = user->mailBox.size();
    ASSERT_TRUE(Received(driver().Tap("allReceive")));
    ASSERT_NE(WaitForRewardPopup(), nullptr);
    EXPECT_TRUE(ShowsText(LocalizeUtil::GetText("present_end_period_all_receive_note")));
    CloseRewardPopup();
    EXPECT_EQ(user->jewel.value(), jewels + 30);
    ASSERT_EQ(user->mailBox.size(), 1u) << "of " << waiting;
    EXPECT_EQ(user->mailBox.front().amount, 5000);
    EXPECT_NE(MailRow("mailRows", 2, 5000), nullptr);
    EXPECT_EQ(MailRow("mailRows", 4, 10), nullptr);

    // The history tab lists what was received.
    ASSERT_TRUE(Received(driver().Tap("historyTab")));
    driver().StepSeconds(1);
    for (const auto& [item, amount] : {std::pair{1, 100}, std::pair{2, 30}, std::pair{4, 10}}) {
        EXPECT_NE(MailRow("historyRows", item, amount), nullptr) << item << " x" << amount;
    }
    EXPECT_FALSE(driver().Find("noItem")->ActiveInHierarchy());
    ExpectAgreesWithServer("mails received", true);
}

TEST_F(MissionsAndPresentsJourneyTest, TheStaminaSwitchLeavesStaminaMailsBehindAndOutlivesARestart) {
    const int64_t t = Testing::ServerTest::START_TIME;
    SignUpWith([&](json& state) {
        state["mails"] = json::array({Mail(1, 4, 10, t - 1000), Mail(2, 1, 100, t - 2000)});
        state["nextMailId"] = 3;
        state["show"]["storyLog"].push_back(static_cast<int>(StoryId::PRESENT_DESCRIPTION));
    });
    auto user = UserData::Instance();
    auto openBox = [&] {
        EXPECT_TRUE(Received(driver().Tap("presentButton")));
        driver().StepSeconds(2);
        return GameManager::Instance()->GetNode().GetComponentInChildren<MailboxPopupScript>();
    };
    MailboxPopupScript* box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->_staminaExclusionToggle->IsOn());
    ASSERT_TRUE(Received(driver().Tap("staminaExclusion")));
    driver().Step(2);
    ASSERT_TRUE(box->_staminaExclusionToggle->IsOn());

    // All, with the switch on: the coins come, the stamina stays, and the note says why.
    const int32_t stamina = user->stamina.value();
    ASSERT_TRUE(Received(driver().Tap("allReceive")));
    ASSERT_NE(WaitForRewardPopup(), nullptr);
    EXPECT_TRUE(ShowsText(LocalizeUtil::GetText("present_stamina_exclusion_note")));
    CloseRewardPopup();
    EXPECT_EQ(MailRow("mailRows", 1, 100), nullptr);
    EXPECT_NE(MailRow("historyRows", 1, 100), nullptr);
    ASSERT_NE(MailRow("mailRows", 4, 10), nullptr);
    EXPECT_EQ(user->stamina.value(), stamina);
    EXPECT_FALSE(box->_allReceiveButton->interactable) << "only stamina is left, which the switch leaves behind";

    // Killed and started again, the box opens with the switch as the player left it.
    ASSERT_TRUE(session().RestartGame());
    // The title takes the tap that starts its loading (the tap ends the title, so only its outcome is seen).
    driver().Step(2);
    (void)driver().Tap("tapArea");
    ASSERT_TRUE(session().StepUntilFound("HomePage", 40));
    // The day's notice comes again after the restart; the player closes it.
    for (int i = 0; i < 10; ++i) {
        driver().StepSeconds(1);
        if (PopupScript* popup = FrontPopup(); popup != nullptr && popup->GetNode().FindDeep("ok") == nullptr) {
            popup->Close();
        }
    }
    PlayThroughStartUp();
    user = UserData::Instance();
    box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->_staminaExclusionToggle->IsOn());
    ExpectAgreesWithServer("mails received with the stamina switch on", true);
}

TEST_F(MissionsAndPresentsJourneyTest, AFailedReceiveEndsTheRunWithNothingShownOrAdded) {
    SignUpWith(
        [](json& state) { state["dailyMissions"] = json::array({Mission(1, 3), Mission(2, 1), Mission(3, 3)}); });
    auto user = UserData::Instance();
    (void)driver().Tap("missionButton");
    ASSERT_TRUE(session().StepUntilFound("MissionPage"));
    driver().StepSeconds(1);
    const int32_t coins = user->coin.value();
    const int32_t jewels = user->jewel.value();
    session().StopServer();
    ASSERT_TRUE(Received(driver().Tap("allReceive")));
    ASSERT_TRUE(driver().StepUntil(
        [] {
            auto* screen = GameManager::Instance()->GetNode().GetComponentInChildren<NetworkErrorCanvasScript>(true);
            return screen != nullptr && screen->GetNode().ActiveInHierarchy();
        },
        30));
    driver().StepSeconds(2);
    EXPECT_EQ(GameManager::Instance()->GetNode().GetComponentInChildren<ReceiveRewardPopupScript>(), nullptr);
    EXPECT_EQ(user->coin.value(), coins);
    EXPECT_EQ(user->jewel.value(), jewels);
    EXPECT_FALSE(MissionDataLogic::IsReceivedRewardMission(*user, 1));
    // The failed transfer is reported as it happens; that report is this test's to take.
    (void)TakeFaults();
}

TEST_F(MissionsAndPresentsJourneyTest, TheEventTabsCloseWhenTheEventEndsUnderTheOpenPage) {
    SignUpWith([](json& state) { state["eventDailyMissions"] = json::array({Mission(101, 1)}); });
    auto user = UserData::Instance();
    ASSERT_NE(user->eventData, nullptr);
    (void)driver().Tap("missionButton");
    ASSERT_TRUE(session().StepUntilFound("MissionPage"));
    driver().StepSeconds(1);
    auto* page = FindScript<MissionPageScript>("MissionPage");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isEventOpen);
    ASSERT_TRUE(Received(driver().Tap("tabOff2")));
    driver().Step(2);
    EXPECT_EQ(page->_currentMissionType, MissionCategory::EventDaily);

    driver().JumpClock(user->eventData->endTime + 1000 - driver().UnixMilliseconds());
    ASSERT_TRUE(session().StepUntilFound(LocalizeUtil::GetText("mission_event_end_period")));
    driver().StepSeconds(0.5);
    ASSERT_TRUE(Received(driver().Tap("OK")));
    driver().StepSeconds(1);
    EXPECT_FALSE(page->isEventOpen);
    EXPECT_EQ(page->_currentMissionType, MissionCategory::Daily);
    EXPECT_FALSE(page->_missionArrayDict.contains(MissionCategory::EventDaily));
    EXPECT_FALSE(Received(driver().Tap("tabOff2"))) << "the event tabs are disabled";
    EXPECT_EQ(page->_currentMissionType, MissionCategory::Daily);
}

}  // namespace
}  // namespace Vesk
