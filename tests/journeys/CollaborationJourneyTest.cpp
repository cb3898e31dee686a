// The collaboration's roads out of its page and its end, by taps on the real game against the real server: a stamina
// heal started from its mission row, which the row counts at once; a stage mission's road to the world; points bought
// with too few jewels, which leads to the jewel shop and spends nothing; and the clock moved past the shop's end, when
// the points left are paid in coins and the next edition begins. Each agrees with the server afterwards.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BattleJourney.h"
#include "HomeJourney.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/master/VelmorTables.h"
#include "data/user/EventState.h"
#include "data/user/ItemLedger.h"
#include "data/user/SessionData.h"
#include "data/user/UserData.h"
#include "data/user/VelmorMissionDataLogic.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/ScrollView.h"
#include "events/velmor/OmikujiWindow.h"
#include "events/velmor/VelmorPageScript.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/PurchaseCountSelectArea.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "shop/jewelshop/JewelShopPopup.h"
#include "stage/StaminaHealConfirmPopupScript.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Front;

class CollaborationJourneyTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
    }

    void Edit(const std::function<void(nlohmann::json& show)>& edit) {
        session().OpenBareScene();
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            nlohmann::json state = nlohmann::json::parse(text);
            edit(state["show"]);
            return state.dump();
        }));
    }

    /// From the home page's entry to the collaboration's page, its first visit's talks and points read.
    VelmorPageScript* OpenPage() {
        if (Testing::CurrentPageName() != "HomePage") {
            IMainScript::GetCurrentMainScript()->ShowHomePage();
            driver().Step(2);
        }
        Node* entry = driver().Find("velmorEventButton");
        Node* button = entry != nullptr ? entry->FindDeep("eventButton") : nullptr;
        EXPECT_NE(button, nullptr);
        if (button == nullptr || !Testing::TapToPage(driver(), *button, "VelmorPage")) {
            return nullptr;
        }
        Testing::ReadAwayPopups(driver());
        return Testing::CurrentPage<VelmorPageScript>();
    }

    /// The mission tab's row of the current mission of `type`, scrolled into the list's view as a drag would.
    VelmorMissionListItemScript* MissionRow(VelmorPageScript& page, int32_t type) {
        const auto rows = page._missionList->Rows();
        for (auto row : rows) {
            const auto mission = VelmorMissionDataHolder::Instance().Find(row->MissionId(), nullptr);
            if (mission != nullptr && mission->type == type) {
                ScrollIntoView(*row);
                return row;
            }
        }
        ADD_FAILURE() << "no mission row of type " << type;
        return nullptr;
    }

    /// Drags the row's list, as a player would, until the row stands inside the list's view.
    void ScrollIntoView(VelmorMissionListItemScript& row) {
        auto* view = row.GetNode().GetComponentInParent<ScrollView>();
        if (view == nullptr) {
            return;
        }
        Node& list = view->GetNode();
        std::string seen;
        for (int i = 0; i < 20; ++i) {
            SceneDrawing::UpdateLayouts();
            const float offset = Driver::ScreenPlace(row.GetNode()).y - Driver::ScreenPlace(list).y;
            seen += " " + std::to_string(static_cast<int>(offset));
            // Rows at either end of the list stop short of its middle.
            if (std::abs(offset) < 30.0F || (i > 0 && seen.ends_with(" " + std::to_string(static_cast<int>(offset)) +
                                                                     " " + std::to_string(static_cast<int>(offset))))) {
                return;
            }
            // Short drags: a long one flings the list past the row.
            const float step = std::clamp(-offset / 2.0F, -40.0F, 40.0F);
            const auto dragged = driver().Drag(list, Driver::ScreenPlace(list) + glm::vec2(0.0F, step));
            EXPECT_TRUE(dragged) << dragged.problem;
            driver().StepSeconds(0.5);
        }
        ADD_FAILURE() << "the row never came into the list's view; its offsets:" << seen;
    }

    static int32_t Progress(const UserData& user, int32_t type) {
        for (const auto& mission : user.velmorMissionInfo) {
            if (mission.type == type) {
                return mission.progress;
            }
        }
        return -1;
    }

    /// What the server keeps of the account, read without a session of its own.
};

TEST_F(CollaborationJourneyTest, AStaminaHealFromItsMissionCountsAtOnceAndAStageMissionLeadsToTheWorld) {
    // A player out of stamina, with jewels to heal it.
    const int64_t now = driver().UnixMilliseconds();
    Edit([now](nlohmann::json& show) {
        show["coreData"]["jewelFree"] = 500;
        show["coreData"]["stamina"] = 0;
        show["coreData"]["staminaRecoveryBaseTime"] = now;
    });
    ASSERT_TRUE(Testing::EnterHome(session()));
    auto user = UserData::Instance();
    VelmorPageScript* page = OpenPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver().Tap(page->_missionTab->GetNode()));
    driver().Step(2);

    // The stamina heal's mission: its road is the heal itself, paid in jewels; the row counts it as it happens.
    constexpr auto HEAL = static_cast<int32_t>(VelmorMissionDataLogic::VelmorMissionType::STAMINA_HEAL_COUNT);
    VelmorMissionListItemScript* heal = MissionRow(*page, HEAL);
    ASSERT_NE(heal, nullptr);
    const auto mission = VelmorMissionDataHolder::Instance().Find(heal->MissionId(), nullptr);
    ASSERT_NE(mission, nullptr);
    const int32_t before = Progress(*user, HEAL);
    ASSERT_GE(before, 0);
    ASSERT_LT(before, mission->clear_count) << "the road is offered while the mission is not cleared";
    ASSERT_TRUE(heal->_challengeButton->GetNode().ActiveInHierarchy());
    const auto road = driver().Tap(heal->_challengeButton->GetNode());
    ASSERT_TRUE(road) << road.problem;
    driver().StepSeconds(1);
    auto* popup = Front<StaminaHealConfirmPopupScript>();
    ASSERT_NE(popup, nullptr) << "the row's road opens the stamina heal";
    const int32_t stamina = user->stamina.value();
    EXPECT_LT(stamina, 5) << "nothing more than a few seconds' recovery";
    const int32_t jewels = user->jewel.value();
    ASSERT_TRUE(driver().Tap(popup->_jewelHealButton->GetNode()));
    ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 10)) << "no healed message";
    driver().StepSeconds(0.5);
    Testing::TapInFront(driver(), "ok");
    Testing::ReadAwayPopups(driver());
    EXPECT_EQ(user->stamina.value(), stamina + SettingUtil::Find("stamina_heal_amount_by_jewel").int_value);
    EXPECT_EQ(user->jewel.value(), jewels - SettingUtil::Find("stamina_heal_jewel_cost").int_value);
    EXPECT_EQ(Progress(*user, HEAL), before + 1);
    heal = MissionRow(*page, HEAL);
    ASSERT_NE(heal, nullptr);
    const int32_t shown = std::min(before + 1, mission->clear_count);
    EXPECT_EQ(heal->_progressText->Text(), LocalizeUtil::GetText("common_ratio", shown, mission->clear_count))
        << "the open list follows the heal";

    // A normal stage's mission leads to the world tab, with a normal stage chosen.
    constexpr auto STAGES = static_cast<int32_t>(VelmorMissionDataLogic::VelmorMissionType::NORMAL_STAGE_CLEAR_COUNT);
    VelmorMissionListItemScript* stages = MissionRow(*page, STAGES);
    ASSERT_NE(stages, nullptr);
    ASSERT_TRUE(stages->_challengeButton->IsInteractable());
    // The tap takes the collaboration's page away in its own frame: the world page is what tells.
    ASSERT_TRUE(Testing::TapToPage(driver(), stages->_challengeButton->GetNode(), "WorldPage"));
    const auto selected = StageDataHolder::Instance().Find(SessionData::Instance().lastSelectedNormalStageId, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->difficulty, 0) << "a normal stage";
    EXPECT_EQ(user->stamina.value(), stamina + SettingUtil::Find("stamina_heal_amount_by_jewel").int_value)
        << "on the world page";
    Testing::ExpectAgreesWithServer(session(), "a stamina heal from the collaboration's mission");
    // The server counted the heal for the mission too.
    const nlohmann::json stored = session().StoredPlayerShow();
    bool counted = false;
    for (const auto& entry : stored["velmorMissionProgressList"]) {
        if (entry["type"] == HEAL) {
            counted = entry["progress"] == before + 1;
        }
    }
    EXPECT_TRUE(counted) << stored["velmorMissionProgressList"];
}

TEST_F(CollaborationJourneyTest, PointsBoughtWithTooFewJewelsLeadToTheJewelShopAndCostNothing) {
    Edit([](nlohmann::json& show) {
        show["coreData"]["jewelFree"] = 0;
        show["coreData"]["jewelPaid"] = 0;
    });
    ASSERT_TRUE(Testing::EnterHome(session()));
    auto user = UserData::Instance();
    VelmorPageScript* page = OpenPage();
    ASSERT_NE(page, nullptr);
    const int32_t points = user->velmorStatus->missionPoint;
    ASSERT_EQ(UserDataLogic::GetItemCount(*user, ItemType::Paid_Jewel, 0, true), 0);

    ASSERT_TRUE(driver().Tap(*page->_omikujiWindow->GetNode().FindDeep("buyButton")));
    driver().StepSeconds(0.6);
    auto* buy = Front<BuyOmikujiPopupScript>();
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(driver().Tap(*buy->GetNode().FindDeep("buy")));
    driver().StepSeconds(0.6);
    auto* ask = Front<ConfirmPopupScript>();
    ASSERT_NE(ask, nullptr) << "too few jewels ask about the jewel shop";
    EXPECT_EQ(ask->_note->Text(), LocalizeUtil::GetText("common_confirm_goto_jewel_shop"));
    Testing::TapInFront(driver(), "ok");
    ASSERT_TRUE(driver().StepUntil([] { return Testing::FrontMost<JewelShopPopupScript>() != nullptr; }, 5))
        << "the jewel shop opens over the purchase; in front: "
        << (Testing::FrontPopup() != nullptr ? Testing::FrontPopup()->GetNode().Name() : std::string("nothing"));
    driver().StepSeconds(0.5);
    // What the shop tells on its first opening is read first; then the shop is closed by its own close button.
    for (int i = 0; i < 20 && Testing::FrontPopup() != nullptr &&
                    Testing::FrontPopup()->GetNode().GetComponentInChildren<JewelShopPopupScript>() == nullptr;
         ++i) {
        Node& front = Testing::FrontPopup()->GetNode();
        Node* next = front.FindDeep("proceed");
        if (next == nullptr || !next->ActiveInHierarchy()) {
            next = front.FindDeep("ok");
        }
        (void)driver().Tap(next != nullptr && next->ActiveInHierarchy() ? *next : front);
        driver().StepSeconds(0.5);
    }
    Node* shopClose = Testing::FrontMost<JewelShopPopupScript>()->GetNode().FindDeep("PanelClose");
    ASSERT_NE(shopClose, nullptr);
    ASSERT_TRUE(driver().Tap(*shopClose));
    driver().StepSeconds(0.5);
    EXPECT_EQ(Front<BuyOmikujiPopupScript>(), buy) << "the purchase stays open behind the jewel shop";
    EXPECT_EQ(buy->BuyCount, 0);
    Testing::TapInFront(driver(), "cancel");
    EXPECT_EQ(Testing::FrontPopup(), nullptr);
    EXPECT_EQ(user->velmorStatus->missionPoint, points);
    EXPECT_EQ(page->_omikujiWindow->_pointText->Text(), std::to_string(points));
    Testing::ExpectAgreesWithServer(session(), "a point purchase refused for jewels");
}

TEST_F(CollaborationJourneyTest, AfterItsShopTheCollaborationIsPaidInCoinsAndTheNextEditionBegins) {
    ASSERT_TRUE(Testing::EnterHome(session()));
    auto user = UserData::Instance();
    ASSERT_NE(OpenPage(), nullptr) << "the collaboration is started by its first visit";
    const Api::VelmorApiData ended = *user->velmorData;
    static constexpr int32_t EVENT_POINTS = 40;
    static constexpr int32_t MISSION_POINTS = 7;
    Edit([](nlohmann::json& show) {
        show["velmorStatus"]["eventPoint"] = EVENT_POINTS;
        show["velmorStatus"]["missionPoint"] = MISSION_POINTS;
    });

    const int32_t worth = EVENT_POINTS * SettingUtil::Find("coin_per_velmor_event_point").int_value +
                          MISSION_POINTS * SettingUtil::Find("coin_per_velmor_mission_point").int_value;
    ASSERT_GT(worth, 0);
    const std::string paid = LocalizeUtil::GetText("velmor_end_message", worth);

    // Between the end and the shop's end the points wait: nothing is paid.
    driver().JumpClock(ended.endTime + Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    std::vector<std::string> said;
    ASSERT_TRUE(Testing::EnterHome(session(), "TitleScene", &said));
    EXPECT_EQ(std::count(said.begin(), said.end(), paid), 0) << ::testing::PrintToString(said);
    EXPECT_EQ(user->velmorStatus->eventPoint, EVENT_POINTS);

    // Once the shop has closed too, the next start pays them in coins, once, and a new edition takes the page.
    driver().JumpClock(ended.shopEndTime + Timestamp::MS_PER_HOUR - driver().UnixMilliseconds());
    Edit([](nlohmann::json&) {});
    const int32_t coins = user->coin.value();
    said.clear();
    ASSERT_TRUE(Testing::EnterHome(session(), "TitleScene", &said));
    EXPECT_EQ(std::count(said.begin(), said.end(), paid), 1) << ::testing::PrintToString(said);
    EXPECT_EQ(user->coin.value(), coins + worth);
    ASSERT_NE(user->velmorData, nullptr);
    EXPECT_NE(user->velmorData->id, ended.id) << "the next edition";
    EXPECT_NE(UserDataLogic::GetHeldVelmorData(*user, driver().UnixMilliseconds()), nullptr);
    VelmorPageScript* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsEventEnd());
    EXPECT_EQ(page->_eventPointText->Text(), "0");
    EXPECT_EQ(user->velmorStatus->missionPoint, 3) << "the new edition starts with its three points";

    // A second start pays nothing more.
    said.clear();
    ASSERT_TRUE(Testing::EnterHome(session(), "TitleScene", &said));
    EXPECT_EQ(std::count(said.begin(), said.end(), paid), 0);
    Testing::ExpectAgreesWithServer(session(), "a collaboration settled and the next begun");
}

}  // namespace
}  // namespace Vesk
