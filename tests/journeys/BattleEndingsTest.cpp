// Battles played to their ends as a player plays them, by drags and taps only: a stage won, a stage lost, a stage
// given up, a ranking battle and coin rushes (one entered from its page after a play was got back, one doubled by the
// monthly pass). After each, the client's user state is the one the server shows.

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BattleJourney.h"
#include "BattlePlayer.h"
#include "api/BattleApiService.h"
#include "api/LoginApiService.h"
#include "battle/BattleEndPopups.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneScript.h"
#include "battle/PomberlynPopupScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerMenuButtons.h"
#include "battle/TowerScript.h"
#include "data/api/UsersShowApi.h"
#include "data/master/ShopTables.h"
#include "data/user/EventState.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "events/coinrush/CoinRushCountHealConfirmPopupScript.h"
#include "events/coinrush/CoinRushPage.h"
#include "framework/GameManager.h"
#include "framework/IGameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/PackageSetting.h"
#include "framework/popup/PopupScript.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/GameSession.h"
#include "harness/ServerAgreement.h"
#include "server/OneLaw.h"
#include "server/ServerHarness.h"
#include "stage/BattleStagePopupScript.h"
#include "widgets/main/IMainScript.h"

namespace Vesk {
namespace {

using Testing::CloseResult;
using Testing::DriverGameTest;
using Testing::ExpectSameStateAsServer;
using Testing::FrontMost;

/// The first meadow stage, which the starting formation wins when its towers stand by the road.
constexpr int32_t WON_STAGE = 1001;
constexpr int32_t RANKING_STAGE = 16001;
constexpr int32_t COIN_RUSH_STAGE = 18001;
constexpr int32_t COIN_RUSH_UNLOCK_STAGE = 1007;

class BattleEndingsTest : public DriverGameTest {
protected:
    void SetUp() override {
        DriverGameTest::SetUp();
        ASSERT_TRUE(session().SignUp());
        ASSERT_TRUE(session().FinishTutorial());
    }

    /// Runs one of the game's calls on the root to its end; whether it succeeded.
    bool Call(NetworkService::ApiCall<> call) {
        const auto outcome = call.result;
        (void)GameManager::Instance()->StartRoutine(std::move(call.routine));
        return driver().StepUntil([&] { return !outcome->IsRunning(); }, 20) && outcome->IsSuccess();
    }

    /// Starts a battle on `stageId` as the stage popup does and reports its start to the server; the controller once
    /// the field has opened from its black-out, or null, with a failure, when either step failed.
    BattleManager* StartReportedBattle(int32_t stageId) {
        BattleManager* battle = Testing::StartBattle(driver(), stageId);
        if (battle == nullptr) {
            ADD_FAILURE() << "stage " << stageId << " never came to its first wave";
            return nullptr;
        }
        if (!Call(
                NetworkService::BattleApiService::BattleStart(Network(), SessionData::Instance().battleStageInfo, 0))) {
            ADD_FAILURE() << "the server did not start stage " << stageId;
            return nullptr;
        }
        driver().StepSeconds(2.0);  // the field opens from its black-out
        return battle;
    }

    INetworkManager& Network() { return *static_cast<IGameManager*>(GameManager::Instance())->networkManager(); }

    std::string Play(BattleManager& battle, bool place) { return Testing::BattlePlayer(driver()).Play(battle, place); }
    std::vector<std::string> PlayToTheEnd(bool place, double limitSeconds) {
        return Testing::BattlePlayer(driver()).PlayToTheEnd(place, limitSeconds);
    }

    /// The label under `popup` that reads `text`, or null.
    static Node* ButtonLabelled(const PopupScript& popup, const std::string& text) {
        for (Label* label : popup.GetNode().GetComponentsInChildren<Label>()) {
            if (label->Text() == text) {
                return &label->GetNode();
            }
        }
        return nullptr;
    }

    void ExpectBackInMainScene() {
        EXPECT_TRUE(driver().StepUntil([] { return Engine::Instance().ActiveScene().Name() == "MainScene"; }, 20));
    }

    /// Opens coin rush (its meadow stage cleared) with `used` of today's plays spent and the monthly pass as asked;
    /// client and server then agree on it.
    void OpenCoinRush(int32_t used, bool monthlyPass) {
        // On a day whose campaign boosts coin rush, the coins paid would hide what the pass does: such a day is
        // passed over.
        for (int day = 0; day < 7; ++day) {
            EditForCoinRush(used, monthlyPass);
            bool boosted = false;
            for (const auto& schedule : UserData::Instance()->campaignScheduleList) {
                const auto row = CampaignDataHolder::Instance().Find(schedule.campaignId, nullptr);
                boosted = boosted || (row != nullptr &&
                                      row->campaign_type == static_cast<int32_t>(CampaignData::CampaignType::CoinRush));
            }
            if (!boosted) {
                return;
            }
            driver().JumpClock(Timestamp::MS_PER_DAY);
        }
        FAIL() << "every day of the week boosts coin rush";
    }

    void EditForCoinRush(int32_t used, bool monthlyPass) {
        const int64_t now = driver().UnixMilliseconds();
        ASSERT_TRUE(session().EditAccount([&](const std::string& text) {
            nlohmann::json state = nlohmann::json::parse(text);
            auto& show = state["show"];
            show["stageStatusList"].push_back(
                {{"id", COIN_RUSH_UNLOCK_STAGE}, {"clearCount", 1}, {"clearEvaluation", 3}});
            show["coinRushTodayStatus"] = {
                {"clearCount", used}, {"videoWatchCount", 0}, {"jewelUseCount", 0}, {"todayDate", now}};
            show["coreData"]["jewelFree"] = 500;
            // The main scene's unlock news has been seen; the page's own first-visit story has not.
            show["storyLog"].push_back(static_cast<int32_t>(StoryId::COIN_RUSH_FIRST_UNLOKED));
            show["storyLog"].push_back(static_cast<int32_t>(StoryId::COIN_RUSH_UNLOKED_HELP));
            if (monthlyPass) {
                show["iapStatus"]["iapMonthlyPassStatus"] = {{"isActive", true},
                                                             {"expiredAt", now + 20LL * 24 * 60 * 60 * 1000}};
            }
            return state.dump();
        }));
    }

    /// The label of the front-most live node named `name`.
    std::string TextOf(std::string_view name) {
        Node* node = driver().Find(name);
        Label* label = node != nullptr ? node->GetComponentInChildren<Label>() : nullptr;
        return label != nullptr ? label->Text() : std::string("<none>");
    }

    void TapAndSettle(std::string_view name) {
        const auto tapped = driver().Tap(name);
        EXPECT_TRUE(tapped) << name << ": " << tapped.problem;
        driver().StepSeconds(0.8);
    }

    /// Reads away the coin rush's first-visit story, which the page starts.
    void ReadStories() {
        int quiet = 0;
        for (int i = 0; i < 40 && quiet < 4; ++i) {
            driver().StepSeconds(0.5);
            if (!Testing::TapStoryInFront(driver()).empty()) {
                // a story in front was read on
            } else if (auto* popup = FrontMost<PopupScript>()) {
                // Another start-up popup (the login bonus, a notice, an unlock's picture) is tapped on.
                Node* close = popup->GetNode().FindDeep("close");
                Node* button = close != nullptr ? close : popup->GetNode().FindDeep("button");
                if (button == nullptr || !driver().Tap(*button)) {
                    popup->Close();
                }
            } else {
                ++quiet;  // a story may start a moment after its screen
                continue;
            }
            quiet = 0;
        }
    }

    /// Taps from the home page to the coin-rush page and reads its story.
    void TapIntoCoinRushPage() {
        ASSERT_TRUE(session().OpenMainScene());
        ReadStories();
        auto* button = FrontMost<CoinRushButtonScript>();
        ASSERT_NE(button, nullptr) << "the home page has no coin-rush button";
        // The tap replaces the home page at once, so the driver finds nothing left that took it: the page is the
        // proof.
        (void)driver().Tap(button->_eventButton->GetNode());
        driver().StepSeconds(0.8);
        ASSERT_TRUE(driver().StepUntil([] { return FrontMost<CoinRushPageScript>() != nullptr; }, 5));
        // The first visit tells what coin rush is, page by page.
        ASSERT_TRUE(driver().StepUntil([] { return FrontMost<HelpImageAndTextPopupScript>() != nullptr; }, 10))
            << "the first visit shows no description";
        for (int i = 0; i < 20 && FrontMost<HelpImageAndTextPopupScript>() != nullptr; ++i) {
            driver().StepSeconds(0.6);
            if (auto* help = FrontMost<HelpImageAndTextPopupScript>()) {
                driver().Tap(help->_proceedButton->GetNode());
            }
        }
        driver().StepSeconds(0.6);
        ASSERT_EQ(FrontMost<PopupScript>(), nullptr) << "the description stays open";
        EXPECT_TRUE(UserDataLogic::HasCompleteOnceOnlyStory(*UserData::Instance(), StoryId::COIN_RUSH_DESCRIPTION))
            << "the page's first visit tells what coin rush is";
    }

    std::string PlaysLeft(int32_t left) {
        return LocalizeUtil::GetText("battle_stage_remaining_count") + fmt::format(" {}/3", left);
    }

    /// Taps the coin-rush stage's row and the stage popup's start; false when no battle came of it.
    bool TapIntoCoinRushBattle() {
        TapAndSettle("play");
        if (FrontMost<BattleStagePopupScript>() == nullptr) {
            ADD_FAILURE() << "the row opened no stage popup";
            return false;
        }
        TapAndSettle("proceed");
        return driver().StepUntil(
            [] {
                auto* battle = BattleManager::Instance();
                return battle != nullptr && battle->mode == BattleManager::WaveWait;
            },
            20);
    }

    /// Plays the coin rush to its clear and back to its page; the coins the battle earned before any bonus.
    int32_t PlayCoinRushBackToItsPage() {
        driver().StepSeconds(2.0);
        const auto moves = PlayToTheEnd(/*place=*/true, 600);
        EXPECT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::Clear) << moves.size() << " moves";
        // The result shows once the win is recorded; the coins the field counted by then are what the rush sent.
        EXPECT_TRUE(driver().StepUntil([] { return FrontMost<StageClearPopupScript>() != nullptr; }, 30));
        const int32_t earned = BattleManager::Instance()->model.coin.value();
        CloseResult<StageClearPopupScript>(driver(), "next");
        ExpectBackInMainScene();
        EXPECT_TRUE(driver().StepUntil([] { return FrontMost<CoinRushPageScript>() != nullptr; }, 10))
            << "the main scene opened the coin-rush page after the rush";
        return earned;
    }

    /// The law between client and server, checked against a users/show of a second client on the same account.
};

TEST_F(BattleEndingsTest, AStageIsWonByDraggingTowersAndStartingWaves) {
    const int32_t coin = UserData::Instance()->coin.value();
    BattleManager* battle = StartReportedBattle(WON_STAGE);
    ASSERT_NE(battle, nullptr);
    const auto moves = PlayToTheEnd(/*place=*/true, 900);
    std::string trail;
    for (const auto& move : moves) {
        trail += move + " ";
    }
    ASSERT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::Clear)
        << "mode " << BattleManager::Instance()->mode << ", hp " << BattleManager::Instance()->model.hp.value()
        << ", wave " << BattleManager::Instance()->model.currentWave.value() << " after " << trail;
    CloseResult<StageClearPopupScript>(driver(), "next");
    ExpectBackInMainScene();
    EXPECT_GT(UserData::Instance()->coin.value(), coin) << "the win paid its coins";
    ExpectSameStateAsServer(session(), "a won stage");
}

TEST_F(BattleEndingsTest, AStageIsLostWhenNothingStandsInTheWay) {
    BattleManager* battle = StartReportedBattle(1002);
    ASSERT_NE(battle, nullptr);
    PlayToTheEnd(/*place=*/false, 900);
    ASSERT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::GameOver)
        << "the base kept " << BattleManager::Instance()->model.hp.value() << " hit points";
    CloseResult<GameOverPopupScript>(driver());
    ExpectBackInMainScene();
    ExpectSameStateAsServer(session(), "a lost stage");
}

TEST_F(BattleEndingsTest, AStageIsGivenUpFromThePausePopup) {
    BattleManager* battle = StartReportedBattle(1002);
    ASSERT_NE(battle, nullptr);
    const int64_t endTime = SessionData::Instance().battleStageInfo->endTime;
    for (int i = 0; i < 20 && !Play(*battle, false).empty(); ++i) {
        driver().StepSeconds(1.0);
    }
    driver().StepSeconds(1.0);
    const auto paused = driver().Tap("pauseButton");
    ASSERT_TRUE(paused) << paused.problem;
    driver().StepSeconds(1.0);
    const std::string giveUp = LocalizeUtil::GetText("battle_giveup");
    ASSERT_TRUE(driver().Tap(*ButtonLabelled(*FrontMost<PopupScript>(), giveUp)));
    driver().StepSeconds(1.0);
    // The confirm asks again, with the same word on its button.
    Node* confirm = ButtonLabelled(*FrontMost<PopupScript>(), giveUp);
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(driver().Tap(*confirm));
    ExpectBackInMainScene();
    // Giving up tells the server nothing and leaves the run unrecorded.
    EXPECT_EQ(SessionData::Instance().battleStageInfo->endTime, endTime);
    ExpectSameStateAsServer(session(), "a stage given up");
}

TEST_F(BattleEndingsTest, TheDevelopmentClearOfThePausePopupShowsTheWinOverItAndLeavesOnlyWhenTheResultCloses) {
    BattleManager* battle = StartReportedBattle(1002);
    ASSERT_NE(battle, nullptr);
    // A debug package, whose pause popup carries the development controls.
    PackageSetting setting = GameManager::Instance()->packageSetting();
    setting.debug = true;
    GameManager::Instance()->SetPackageSetting(setting);
    // What the start brings (the stage's talk) is read first.
    for (int i = 0; i < 20 && !Play(*battle, false).empty(); ++i) {
        driver().StepSeconds(1.0);
    }
    driver().StepSeconds(1.0);
    const auto paused = driver().Tap("pauseButton");
    ASSERT_TRUE(paused) << paused.problem;
    driver().StepSeconds(1.0);
    auto* pause = FrontMost<PausePopupScript>();
    ASSERT_NE(pause, nullptr);
    const Ref<PausePopupScript> pauseRef(pause);
    Node* clear3 = ButtonLabelled(*FrontMost<PopupScript>(), "★3");
    ASSERT_NE(clear3, nullptr);
    ASSERT_TRUE(driver().Tap(*clear3));
    // The win is reported and its result shows while the pause popup still stands below it.
    ASSERT_TRUE(driver().StepUntil([] { return FrontMost<StageClearPopupScript>() != nullptr; }, 30))
        << "no result popup";
    EXPECT_NE(pauseRef.Get(), nullptr) << "the pause popup left before the result";
    EXPECT_NE(Engine::Instance().ActiveScene().Name(), "MainScene");
    EXPECT_EQ(battle->model.hp.value(), battle->model.maxHp.value());
    EXPECT_EQ(SessionData::Instance().battleStageInfo->senninIds, std::vector<int32_t>{1});
    CloseResult<StageClearPopupScript>(driver(), "next");
    ExpectBackInMainScene();
    EXPECT_EQ(UserDataLogic::GetStageClearRank(*UserData::Instance(), 1002), 3);
    ExpectSameStateAsServer(session(), "a stage cleared from the pause popup");
}

TEST_F(BattleEndingsTest, ARankingBattleRunsToItsEndAndReportsItsScore) {
    // Five days on, the week's ranking battle is held; the player enters it as the ranking page does.
    driver().JumpClock(5LL * 24 * 60 * 60 * 1000);
    ASSERT_TRUE(Call(NetworkService::LoginApiService::UsersShow(Network(), Ref<Component>(GameManager::Instance()))));
    auto user = UserData::Instance();
    const auto schedule = UserDataLogic::GetNowHoldingRankingBattleData(*user, driver().UnixMilliseconds());
    ASSERT_NE(schedule, nullptr) << "no ranking battle is held";
    ASSERT_TRUE(Call(NetworkService::BattleApiService::RankingBattleInitialize(Network(), schedule->id,
                                                                               driver().UnixMilliseconds())));
    BattleManager* battle = Testing::StartBattle(driver(), RANKING_STAGE);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->model.isRankingBattle);
    ASSERT_TRUE(Call(NetworkService::BattleApiService::RankingBattleStart(Network(), schedule->id,
                                                                          SessionData::Instance().battleStageInfo)));
    driver().StepSeconds(2.0);
    const auto moves = PlayToTheEnd(/*place=*/true, 1200);
    ASSERT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::GameOver) << moves.size() << " moves";
    const int32_t score = BattleManager::Instance()->model.rankingScore.value();
    EXPECT_GT(score, 0);
    CloseResult<RankingResultPopupScript>(driver());
    ExpectBackInMainScene();
    ASSERT_NE(user->rankingBattleStatus, nullptr);
    EXPECT_EQ(user->rankingBattleStatus->highScore, score);
    ExpectSameStateAsServer(session(), "a ranking battle");
}

TEST_F(BattleEndingsTest, ACoinRushWithNoPlayLeftIsGotBackForJewelsAndPlayedFromItsPage) {
    OpenCoinRush(/*used=*/3, /*monthlyPass=*/false);
    TapIntoCoinRushPage();
    auto* page = FrontMost<CoinRushPageScript>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TextOf("challengeCount"), PlaysLeft(0));
    EXPECT_TRUE(page->_countPlusButton->IsInteractable()) << "no play is left, so one can be got back";
    auto& user = *UserData::Instance();
    const int32_t jewels = user.jewel.value();

    // Asking for a battle with no play left opens the recovery in its no-play wording.
    TapAndSettle("play");
    ASSERT_NE(FrontMost<BattleStagePopupScript>(), nullptr);
    TapAndSettle("proceed");
    auto* heal = FrontMost<CoinRushCountHealConfirmPopupScript>();
    ASSERT_NE(heal, nullptr) << "no recovery popup at a battle with no play left";
    EXPECT_TRUE(heal->calledWhenStaminaShort);
    EXPECT_EQ(heal->_message->Text().rfind(LocalizeUtil::GetText("coin_rush_count_heal_short_stamina_confirm", 50), 0),
              0U)
        << heal->_message->Text();
    EXPECT_EQ(TextOf("jewelHealRemaining"), LocalizeUtil::GetText("coin_rush_count_heal_remaining", 3));
    TapAndSettle("jewelHeal");
    // The healed message, then the popup closes and the page below counts the play given back.
    ASSERT_TRUE(driver().Tap(*driver().FindText("OK")));
    driver().StepSeconds(1.0);
    EXPECT_EQ(FrontMost<CoinRushCountHealConfirmPopupScript>(), nullptr);
    EXPECT_EQ(user.jewel.value(), jewels - 50);
    EXPECT_EQ(TextOf("challengeCount"), PlaysLeft(1));
    EXPECT_FALSE(page->_countPlusButton->IsInteractable()) << "a play is left again";

    // The stage popup is still open: its start now leads into the battle.
    ASSERT_NE(FrontMost<BattleStagePopupScript>(), nullptr);
    TapAndSettle("proceed");
    ASSERT_TRUE(driver().StepUntil(
        [] {
            return BattleManager::Instance() != nullptr && BattleManager::Instance()->mode == BattleManager::WaveWait;
        },
        20));
    ASSERT_TRUE(BattleManager::Instance()->model.isCoinRush);
    const int32_t coin = user.coin.value();
    const int32_t earned = PlayCoinRushBackToItsPage();
    EXPECT_GT(earned, 0);
    EXPECT_EQ(UserData::Instance()->coin.value(), coin + earned) << "no pass, no campaign: the coins as earned";
    EXPECT_EQ(TextOf("challengeCount"), PlaysLeft(0));
    ExpectSameStateAsServer(session(), "a coin rush after a recovery");
}

TEST_F(BattleEndingsTest, UnderTheMonthlyPassAVideoRecoveryIsSkippedAndTheRushPaysDouble) {
    OpenCoinRush(/*used=*/3, /*monthlyPass=*/true);
    TapIntoCoinRushPage();
    auto& user = *UserData::Instance();
    const int32_t jewels = user.jewel.value();
    TapAndSettle("countPlus");
    auto* heal = FrontMost<CoinRushCountHealConfirmPopupScript>();
    ASSERT_NE(heal, nullptr);
    EXPECT_FALSE(heal->calledWhenStaminaShort);
    // The pass counts as a video always at hand, so the message offers it.
    EXPECT_NE(heal->_message->Text().find(LocalizeUtil::GetText("coin_rush_count_heal_video_description")),
              std::string::npos)
        << heal->_message->Text();
    TapAndSettle("videoHeal");
    driver().StepSeconds(1.0);
    ASSERT_TRUE(driver().Tap(*driver().FindText("OK")));
    driver().StepSeconds(1.0);
    EXPECT_EQ(FrontMost<CoinRushCountHealConfirmPopupScript>(), nullptr);
    EXPECT_EQ(user.jewel.value(), jewels) << "a video recovery costs nothing";
    EXPECT_EQ(user.coinRushLimitedStageInfo->videoResetCount.value(), 1);
    EXPECT_EQ(TextOf("challengeCount"), PlaysLeft(1));

    ASSERT_TRUE(TapIntoCoinRushBattle());
    const int32_t coin = UserData::Instance()->coin.value();
    const int32_t earned = PlayCoinRushBackToItsPage();
    EXPECT_GT(earned, 0);
    EXPECT_EQ(UserData::Instance()->coin.value(), coin + 2 * earned) << "the pass doubles the rush's coins";
    ExpectSameStateAsServer(session(), "a coin rush doubled by the monthly pass");
}

TEST_F(BattleEndingsTest, ACoinRushRunsOutItsTimeAndPaysItsCoins) {
    // The coin rush opens once its meadow stage is cleared.
    ASSERT_TRUE(session().EditAccount([](const std::string& text) {
        nlohmann::json state = nlohmann::json::parse(text);
        state["show"]["stageStatusList"].push_back(
            {{"id", COIN_RUSH_UNLOCK_STAGE}, {"clearCount", 1}, {"clearEvaluation", 3}});
        return state.dump();
    }));
    const int32_t coin = UserData::Instance()->coin.value();
    BattleManager* battle = Testing::StartBattle(driver(), COIN_RUSH_STAGE);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(battle->model.isCoinRush);
    ASSERT_TRUE(
        Call(NetworkService::CoinRushApiService::CoinRushStart(Network(), SessionData::Instance().battleStageInfo)));
    driver().StepSeconds(2.0);
    const auto moves = PlayToTheEnd(/*place=*/true, 600);
    ASSERT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::Clear) << moves.size() << " moves";
    EXPECT_GT(BattleManager::Instance()->model.coin.value(), 0);
    CloseResult<StageClearPopupScript>(driver(), "next");
    ExpectBackInMainScene();
    EXPECT_GT(UserData::Instance()->coin.value(), coin) << "the rush paid its coins";
    ExpectSameStateAsServer(session(), "a coin rush");
}

}  // namespace
}  // namespace Vesk
