// Coin rush as a player plays it, by taps on the real game against the real server: the day's last play won, the
// plays used up so that the stage popup offers a recovery, a recovery for jewels and the play it gave back; a rush won
// under the monthly pass, which doubles its coins, after a recovery the pass grants without a video; and the next app
// day, which gives every play back. After each, the client's user state is the one the server shows.

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BattleJourney.h"
#include "BattlePlayer.h"
#include "HomeJourney.h"
#include "battle/BattleEndPopups.h"
#include "battle/BattleManager.h"
#include "core/Time.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/user/CoinRush.h"
#include "data/user/GameDay.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/coinrush/CoinRushCountHealConfirmPopupScript.h"
#include "events/coinrush/CoinRushPage.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/StandardPopups.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "stage/BattleStagePopupScript.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
using Testing::Front;
using Testing::FrontMost;

constexpr int32_t COIN_RUSH_STAGE = 18001;
constexpr int32_t UNLOCK_STAGE = 1007;
constexpr int32_t JEWELS = 500;

/// What a rush that counted `raw` coins pays without the pass: each coin campaign held for coin rush adds its share
/// of the running total, rounded down.
int32_t WithCoinCampaigns(int32_t raw, int64_t now) {
    int32_t coins = raw;
    for (const auto& schedule : UserData::Instance()->campaignScheduleList) {
        const auto row = CampaignDataHolder::Instance().Find(schedule.campaignId, nullptr);
        if (row != nullptr && schedule.startTime <= now && now <= schedule.endTime &&
            row->campaign_type == static_cast<int32_t>(CampaignData::CampaignType::CoinRush) && row->bonus_item == 2 &&
            row->bonus_type == 1) {
            coins += coins * row->bonus_effect / 100;
        }
    }
    return coins;
}

class CoinRushJourneyTest : public DriverGameTest {
protected:
    /// A player who has opened the first coin rush and played it `played` times today, with jewels to spend; with
    /// `pass`, a monthly pass that runs for a day more.
    void StartAs(int32_t played, bool pass) {
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
        const int64_t now = driver().UnixMilliseconds();
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            nlohmann::json state = nlohmann::json::parse(text);
            auto& show = state["show"];
            for (int32_t stage = 1001; stage <= UNLOCK_STAGE; ++stage) {
                show["stageStatusList"].push_back({{"id", stage}, {"clearCount", 1}, {"clearEvaluation", 3}});
            }
            show["coreData"]["jewelFree"] = JEWELS;
            show["coinRushTodayStatus"]["clearCount"] = played;
            show["coinRushTodayStatus"]["todayDate"] = now;
            if (pass) {
                show["coreData"]["paid"] = true;
                show["iapStatus"]["iapMonthlyPassStatus"] = {{"isActive", true},
                                                             {"expiredAt", now + 24 * Timestamp::MS_PER_HOUR}};
            }
            return state.dump();
        }));
        ASSERT_TRUE(Testing::EnterHome(session()));
    }

    /// From the home page's coin-rush button to its page, the first visit's story read.
    CoinRushPageScript* OpenPageFromHome() {
        Node* entry = driver().Find("coinRushButton");
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr) {
            return nullptr;
        }
        Node* button = entry->FindDeep("eventButton");
        EXPECT_TRUE(button != nullptr && button->ActiveInHierarchy()) << "the first coin rush is open";
        if (button == nullptr || !Testing::TapToPage(driver(), *button, "CoinRushPage")) {
            return nullptr;
        }
        Testing::ReadAwayPopups(driver());
        return Testing::CurrentPage<CoinRushPageScript>();
    }

    /// The remaining-plays label's own count, "left/limit".
    static std::string PlaysShown(const CoinRushPageScript& page) {
        const std::string text = page._challengeCountText->Text();
        const size_t space = text.rfind(' ');
        return space == std::string::npos ? text : text.substr(space + 1);
    }

    /// The page's row of the first coin rush, tapped, which opens the stage popup.
    BattleStagePopupScript* OpenStagePopup(CoinRushPageScript& page) {
        for (auto* row : page._stageList->_listParent->GetComponentsInChildren<CoinRushStageListItem>()) {
            if (row->_stageData->id == COIN_RUSH_STAGE) {
                const auto tapped = driver().Tap(row->_showStagePopupButton->GetNode());
                EXPECT_TRUE(tapped) << tapped.problem;
                driver().StepSeconds(1);
                return Front<BattleStagePopupScript>();
            }
        }
        ADD_FAILURE() << "no row for the first coin rush";
        return nullptr;
    }

    /// Starts the battle from the stage popup, plays it until its time is up, and comes back to the coin-rush page;
    /// the coins the battle itself counted, before any bonus.
    int32_t PlayFromStagePopup(BattleStagePopupScript& popup) {
        const auto started = driver().Tap(*popup.GetNode().FindDeep("proceed"));
        EXPECT_TRUE(started) << started.problem;
        EXPECT_TRUE(driver().StepUntil(
            [] {
                return BattleManager::Instance() != nullptr &&
                       BattleManager::Instance()->mode == BattleManager::WaveWait;
            },
            30))
            << "no battle";
        if (BattleManager::Instance() == nullptr) {
            return -1;
        }
        driver().StepSeconds(2.0);
        Testing::BattlePlayer(driver()).PlayToTheEnd(/*place=*/true, 400);
        BattleManager* battle = BattleManager::Instance();
        EXPECT_EQ(battle->outcome, BattleManager::Outcome::Clear) << "a coin rush ends in a clear when its time is up";
        // The result popup, and a story it may bring, are read; its next button goes home. The coins still flying to
        // the counter as the time runs out have landed by the time it shows.
        EXPECT_TRUE(driver().StepUntil([] { return FrontMost<StageClearPopupScript>() != nullptr; }, 30));
        const int32_t coins = battle->model.coin.value();
        for (int i = 0; i < 20 && FrontMost<StageClearPopupScript>() != nullptr; ++i) {
            driver().StepSeconds(2.0);
            if (auto* help = FrontMost<HelpImageAndTextPopupScript>()) {
                (void)driver().Tap(help->_proceedButton->GetNode());
            } else if (auto* result = FrontMost<StageClearPopupScript>()) {
                (void)driver().Tap(*result->GetNode().FindDeep("next"));
            }
        }
        EXPECT_TRUE(driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "MainScene"; }, 20));
        EXPECT_TRUE(driver().StepUntil([] { return Testing::CurrentPageName() == "CoinRushPage"; }, 10))
            << "a coin-rush battle comes back to its page";
        Testing::ReadAwayPopups(driver());
        return coins;
    }
};

TEST_F(CoinRushJourneyTest, TheLastPlayIsWonAndARecoveryForJewelsGivesOneMore) {
    StartAs(2, /*pass=*/false);
    auto user = UserData::Instance();
    CoinRushPageScript* page = OpenPageFromHome();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PlaysShown(*page), "1/3");
    EXPECT_FALSE(page->_countPlusButton->IsInteractable()) << "a play is left: nothing to recover";

    // The last play of the day, won: its coins arrive and the page shows none left.
    BattleStagePopupScript* popup = OpenStagePopup(*page);
    ASSERT_NE(popup, nullptr);
    const int32_t before = user->coin.value();
    const int32_t earned = PlayFromStagePopup(*popup);
    ASSERT_GE(earned, 0);
    EXPECT_EQ(user->coin.value(), before + WithCoinCampaigns(earned, driver().UnixMilliseconds()))
        << "before " << before << " earned " << earned;
    page = Testing::CurrentPage<CoinRushPageScript>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PlaysShown(*page), "0/3");
    EXPECT_TRUE(page->_countPlusButton->IsInteractable());

    // With none left, starting offers the recovery, in the words for a start refused.
    popup = OpenStagePopup(*page);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(driver().Tap(*popup->GetNode().FindDeep("proceed")));
    driver().StepSeconds(1);
    auto* heal = Front<CoinRushCountHealConfirmPopupScript>();
    ASSERT_NE(heal, nullptr) << "no recovery offered";
    const int32_t cost = SettingUtil::Find("coin_rush_count_heal_jewel_cost").int_value;
    EXPECT_NE(heal->_message->Text().find(LocalizeUtil::GetText("coin_rush_count_heal_short_stamina_confirm", cost)),
              std::string::npos)
        << heal->_message->Text();
    EXPECT_EQ(heal->_jewelCostText->Text(), std::to_string(cost));
    EXPECT_EQ(BattleManager::Instance(), nullptr) << "no battle started";

    // For jewels: the healed message, then the stage popup and the page both show the play given back.
    const int32_t jewels = user->jewel.value();
    ASSERT_GE(jewels, cost);
    ASSERT_TRUE(driver().Tap(heal->_jewelHealButton->GetNode()));
    ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 10));
    driver().StepSeconds(0.5);
    EXPECT_EQ(Front<MessagePopupScript>()->GetNoteText()->Text(),
              LocalizeUtil::GetText("coin_rush_count_heal_healed_by_jewel"));
    Testing::TapInFront(driver(), "ok");
    driver().StepSeconds(0.5);
    EXPECT_EQ(Front<CoinRushCountHealConfirmPopupScript>(), nullptr);
    ASSERT_EQ(Front<BattleStagePopupScript>(), popup) << "the stage popup stays for the play given back";
    EXPECT_EQ(user->jewel.value(), jewels - cost);
    EXPECT_EQ(UserDataLogic::GetCoinRushCountHealCurrentCountByJewel(
                  *user, Timestamp::FromUnixMilliseconds(driver().UnixMilliseconds())),
              1)
        << "one recovery for jewels today";
    EXPECT_EQ(PlaysShown(*page), "1/3");
    EXPECT_FALSE(page->_countPlusButton->IsInteractable());

    // The play given back is played.
    const int32_t beforeSecond = user->coin.value();
    const int32_t second = PlayFromStagePopup(*popup);
    ASSERT_GE(second, 0);
    EXPECT_EQ(user->coin.value(), beforeSecond + WithCoinCampaigns(second, driver().UnixMilliseconds()));
    page = Testing::CurrentPage<CoinRushPageScript>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PlaysShown(*page), "0/3");
    Testing::ExpectAgreesWithServer(session(), "a coin rush played out, recovered for jewels and played again");
}

TEST_F(CoinRushJourneyTest, UnderThePassARecoveryNeedsNoVideoAndTheRushPaysTwiceItsCoins) {
    StartAs(3, /*pass=*/true);
    auto user = UserData::Instance();
    CoinRushPageScript* page = OpenPageFromHome();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PlaysShown(*page), "0/3");

    // The page's own recovery button: the video is offered, and the pass grants it at once.
    ASSERT_TRUE(driver().Tap(page->_countPlusButton->GetNode()));
    driver().StepSeconds(1);
    auto* heal = Front<CoinRushCountHealConfirmPopupScript>();
    ASSERT_NE(heal, nullptr);
    EXPECT_NE(heal->_message->Text().find(LocalizeUtil::GetText("coin_rush_count_heal_video_description")),
              std::string::npos)
        << heal->_message->Text();
    ASSERT_TRUE(heal->_videoHealButton->IsInteractable());
    const int32_t jewels = user->jewel.value();
    ASSERT_TRUE(driver().Tap(heal->_videoHealButton->GetNode()));
    ASSERT_TRUE(driver().StepUntil([] { return Front<MessagePopupScript>() != nullptr; }, 10));
    driver().StepSeconds(0.5);
    EXPECT_EQ(Front<MessagePopupScript>()->GetNoteText()->Text(),
              LocalizeUtil::GetText("coin_rush_count_heal_healed_by_video"));
    Testing::TapInFront(driver(), "ok");
    driver().StepSeconds(0.5);
    EXPECT_EQ(Testing::FrontPopup(), nullptr);
    EXPECT_EQ(user->jewel.value(), jewels) << "a video recovery costs nothing";
    EXPECT_EQ(PlaysShown(*page), "1/3");

    // The play given back, won: the pass doubles what the battle counted.
    BattleStagePopupScript* popup = OpenStagePopup(*page);
    ASSERT_NE(popup, nullptr);
    const int32_t before = user->coin.value();
    const int32_t earned = PlayFromStagePopup(*popup);
    ASSERT_GT(earned, 0) << "the battle counted coins";
    EXPECT_EQ(user->coin.value(), before + 2 * WithCoinCampaigns(earned, driver().UnixMilliseconds()))
        << "before " << before << " earned " << earned;

    // The next app day gives every play back; there is nothing to recover.
    const Timestamp now = Timestamp::FromUnixMilliseconds(driver().UnixMilliseconds());
    driver().JumpClock(UserDataLogic::GetChangeDateTimeOffset(now).ToUnixMilliseconds() + Timestamp::MS_PER_HOUR -
                       driver().UnixMilliseconds());
    // The home side's refresh of the new day runs first, under its blocker.
    driver().StepSeconds(3);
    Testing::ReadAwayPopups(driver());
    page = Testing::CurrentPage<CoinRushPageScript>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Testing::TapToPage(driver(), page->_backButton->GetNode(), "HomePage"));
    page = OpenPageFromHome();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(PlaysShown(*page), "3/3");
    EXPECT_FALSE(page->_countPlusButton->IsInteractable());
    Testing::ExpectAgreesWithServer(session(), "a coin rush under the pass, and the next day");
}

}  // namespace
}  // namespace Vesk
