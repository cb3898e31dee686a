// The theme event's and the ranking battle's pages on the shipped content: the event page told of no event, the page
// keeping its own event record when a refresh replaces the user's, and the ranking rewards' bands.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Time.h"
#include "data/api/KeptRecords.h"
#include "data/master/RankingTables.h"
#include "data/master/StageTables.h"
#include "data/user/EventState.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "events/ranking/RankingPageScript.h"
#include "events/themeevent/ThemeEventPageScript.h"
#include "framework/GameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupManager.h"
#include "framework/popup/PopupScript.h"
#include "framework/popup/StandardPopups.h"
#include "framework/ui/ItemIcons.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "stage/BattleStagePopupScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::FrontPopup;

class EventPagesTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        ASSERT_TRUE(session().OpenMainScene());
        // The start-up sequence's popups are read away.
        for (int i = 0; i < 40; ++i) {
            driver().StepSeconds(0.5);
            if (PopupScript* popup = FrontPopup()) {
                Node* ok = popup->GetNode().FindDeep("ok");
                (void)driver().Tap(ok != nullptr && ok->ActiveInHierarchy() ? *ok : popup->GetNode());
            }
        }
    }

    IMainScript& Host() { return *IMainScript::GetCurrentMainScript(); }
};

TEST_F(EventPagesTest, WithoutAnEventThePageSaysSoAndGoesBackWithoutTalksOrCountdown) {
    Node* node = Host().ShowOnPageCanvas("Pages/ThemeEventPage", false);
    ASSERT_NE(node, nullptr);
    auto* page = node->GetComponent<ThemeEventPageScript>();
    ASSERT_NE(page, nullptr);
    page->Init(nullptr);
    // Its first frames: with no record, neither the talk routine nor the countdown may read one.
    driver().StepSeconds(1.0);
    PopupScript* popup = FrontPopup();
    ASSERT_NE(popup, nullptr);
    const auto* message = popup->GetComponent<MessagePopupScript>();
    ASSERT_NE(message, nullptr);
    ASSERT_NE(message->GetNoteText(), nullptr);
    EXPECT_EQ(message->GetNoteText()->Text(), LocalizeUtil::GetText("shop_confirm_event_end"));
    EXPECT_TRUE(page->_stageList->Rows().empty());
    EXPECT_FALSE(page->_listSelectTabNode->ActiveSelf());
    Node* ok = popup->GetNode().FindDeep("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(driver().Tap(*ok));
    driver().StepSeconds(1.0);
    EXPECT_EQ(Host().GetCurrentPageName(), "HomePage");
}

TEST_F(EventPagesTest, ThePageKeepsItsEventWhenARefreshReplacesTheUsersRecord) {
    const auto user = UserData::Instance();
    ASSERT_NE(user->eventData, nullptr);
    const Api::EventData shown = *user->eventData;
    // Started, its talks and helps read: the page opens with nothing in front of it.
    user->eventPoint[shown.id] = 0;
    user->eventRead[shown.id] = 2;
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, static_cast<int32_t>(StoryId::THEME_EVENT_DESCRIPTION));
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, static_cast<int32_t>(StoryId::EVENT_CHARENGE_STAGE_DESCRIPTION));
    Node* node = Host().ShowOnPageCanvas("Pages/ThemeEventPage", false);
    ASSERT_NE(node, nullptr);
    auto* page = node->GetComponent<ThemeEventPageScript>();
    page->Init(user->eventData);
    driver().Step(2);

    // A refresh puts a new record in the user state; the old one is released there.
    auto replaced = std::make_shared<Api::EventData>(shown);
    replaced->id = shown.id + 100;
    user->eventData = replaced;
    ASSERT_NE(page->eventData(), nullptr);
    EXPECT_EQ(page->eventData()->id, shown.id);
    // A stage row still starts the page's event in the stage popup.
    const auto rows = page->_stageList->Rows();
    ASSERT_FALSE(rows.empty());
    page->ShowStagePopup(rows.front()->stageData()->id, Constants::ChallengeMode::OFF);
    driver().StepSeconds(1.0);
    PopupScript* popup = FrontPopup();
    ASSERT_NE(popup, nullptr);
    auto* stagePopup = popup->GetComponent<BattleStagePopupScript>();
    ASSERT_NE(stagePopup, nullptr);
    EXPECT_EQ(stagePopup->currentStage()->id, rows.front()->stageData()->id);
}

TEST_F(EventPagesTest, RewardBandsNameTheirPercentilesAndGrowWithTheirRewards) {
    const auto ranking = RankingDataHolder::Instance().FindAll().front();
    Node& canvas = Node::Create("BandsCanvas");
    canvas.AddComponent<Canvas>();
    auto& popup = Instantiate<RankingRewardPopupScript>("Events/RankingRewardPopup", &canvas);
    popup.Init(*ranking);
    driver().Step(2);
    const auto items = popup.GetNode().GetComponentsInChildren<RankingRewardInfoItemScript>();
    const auto bands = RankingRewardHolder::Instance().FindScoreRanks(ranking->reward_group_id);
    ASSERT_EQ(items.size(), bands.size());
    ASSERT_GE(bands.size(), 4U);
    int lower = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const int band = bands[i];
        // A band of one percentile names it; a wider one names both ends.
        const std::string expected = lower != 0 && band != lower + 1
                                         ? LocalizeUtil::GetText("ranking_reward_group_range", lower + 1, band)
                                         : LocalizeUtil::GetText("ranking_reward_group_percent", band);
        EXPECT_EQ(items[i]->_scoreRankRangeText->Text(), expected) << band;
        EXPECT_EQ(items[i]->_underDotline->ActiveSelf(), i + 1 < items.size()) << band;
        const auto row = RankingRewardHolder::Instance().FindByRewardGroupAndScoreRank(ranking->reward_group_id, band);
        const auto rewards = row->CreateItemCountData();
        const auto widgets = items[i]->_rewardParent->GetComponentsInChildren<CommonItemAndCountScript>();
        ASSERT_EQ(widgets.size(), rewards.size()) << band;
        EXPECT_FLOAT_EQ(items[i]->GetNode().Rect().sizeDelta.y,
                        widgets.front()->GetNode().Rect().sizeDelta.y * static_cast<float>(rewards.size()) +
                            RankingRewardInfoItemScript::EXTRA_HEIGHT);
        lower = band;
    }
    // The shipped group starts 1, 2, 3: single percentiles, then a range.
    EXPECT_EQ(items[0]->_scoreRankRangeText->Text(), LocalizeUtil::GetText("ranking_reward_group_percent", 1));
    EXPECT_EQ(items[1]->_scoreRankRangeText->Text(), LocalizeUtil::GetText("ranking_reward_group_percent", 2));
    EXPECT_EQ(items[3]->_scoreRankRangeText->Text(),
              LocalizeUtil::GetText("ranking_reward_group_range", bands[2] + 1, bands[3]));
}

TEST_F(EventPagesTest, TheRankingButtonShowsWhileARankingIsHeldAndLeadsToItsPage) {
    const auto user = UserData::Instance();
    const auto schedule = UserDataLogic::GetNowHoldingRankingBattleData(*user, driver().UnixMilliseconds());
    ASSERT_NE(schedule, nullptr);
    Node& canvas = Node::Create("RankingButtonCanvas");
    canvas.AddComponent<Canvas>();
    auto& button = Instantiate<RankingButtonScript>("Events/RankingButton", &canvas);
    driver().Step(2);
    ASSERT_TRUE(button._button->ActiveInHierarchy());
    // The tap takes the home page away with the frame it lands in; the page on screen is the proof.
    (void)driver().Tap(*button._button);
    driver().StepSeconds(1.0);
    EXPECT_EQ(Host().GetCurrentPageName(), "RankingPage");

    // From the frame the schedule ends, the button's body hides itself (the button stays, so it can come back).
    driver().JumpClock(schedule->endTime + 1 - driver().UnixMilliseconds());
    driver().Step(2);
    EXPECT_FALSE(button._button->ActiveSelf());
    EXPECT_TRUE(button.GetNode().ActiveSelf());
}

}  // namespace
}  // namespace Vesk
