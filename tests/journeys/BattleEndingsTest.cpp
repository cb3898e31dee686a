// Battles played to their ends as a player plays them, by drags and taps only: a stage won, a stage lost, a stage
// given up, a ranking battle and a coin rush. After each, the client's user state is the one the server shows.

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
#include "battle/PomberlynPopupScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerMenuButtons.h"
#include "battle/TowerScript.h"
#include "data/api/UsersShowApi.h"
#include "data/user/EventState.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/GameManager.h"
#include "framework/IGameManager.h"
#include "framework/LocalizeUtil.h"
#include "framework/popup/PopupScript.h"
#include "framework/talk/CharaTalkPopupScript.h"
#include "framework/tutorial/HelpImageAndTextPopupScript.h"
#include "framework/tutorial/SystemMessageWindowScript.h"
#include "framework/ui/UiButtonScript.h"
#include "harness/GameSession.h"
#include "server/OneLaw.h"
#include "server/ServerHarness.h"

namespace Vesk {
namespace {

using Testing::DriverGameTest;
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

    INetworkManager& Network() { return *static_cast<IGameManager*>(GameManager::Instance())->networkManager(); }

    std::string Play(BattleManager& battle, bool place) { return Testing::BattlePlayer(driver()).Play(battle, place); }
    std::vector<std::string> PlayToTheEnd(bool place, double limitSeconds) {
        return Testing::BattlePlayer(driver()).PlayToTheEnd(place, limitSeconds);
    }

    /// Taps the front popup's button named `name` until no popup of type T is left.
    template <class T>
    void CloseResult(std::string_view name = "close") {
        ASSERT_TRUE(driver().StepUntil([] { return FrontMost<T>() != nullptr; }, 30)) << "no result popup";
        for (int i = 0; i < 20 && FrontMost<T>() != nullptr; ++i) {
            driver().StepSeconds(2.0);
            // A story the result brings (the first three-star clear's help) is read first.
            if (auto* help = FrontMost<HelpImageAndTextPopupScript>()) {
                driver().Tap(help->_proceedButton->GetNode());
                continue;
            }
            T* popup = FrontMost<T>();
            if (popup == nullptr) {
                break;
            }
            Node* button = popup->GetNode().FindDeep(name);
            ASSERT_NE(button, nullptr) << name;
            const auto tapped = driver().Tap(*button);
            EXPECT_TRUE(tapped) << tapped.problem;
        }
        EXPECT_EQ(FrontMost<T>(), nullptr);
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
        // After a coin rush the host opens its page, which the events' screens bring: until it exists, its missing
        // template is the one fault expected.
        std::erase_if(session().faults,
                      [](const std::string& f) { return f.find("Pages/CoinRushPage") != std::string::npos; });
    }

    /// The law between client and server, checked against a users/show of a second client on the same account.
    void ExpectAgreesWithServer(const std::string& context) {
        auto user = UserData::Instance();
        Testing::GameClient client(session().server().Port());
        client.userId = user->userId;
        client.uuid = user->uuid;
        client.Login();
        Api::UsersShowApiReq request;
        request.userId = user->userId;
        request.showTime = driver().UnixMilliseconds();
        const auto reply = client.Call(request);
        ASSERT_EQ(reply.status, 200) << reply.message;
        Testing::ExpectSameUserState(*user, *reply.record, Timestamp::FromUnixMilliseconds(request.showTime), context);
    }
};

TEST_F(BattleEndingsTest, AStageIsWonByDraggingTowersAndStartingWaves) {
    const int32_t coin = UserData::Instance()->coin.value();
    BattleManager* battle = Testing::StartBattle(driver(), WON_STAGE);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(
        Call(NetworkService::BattleApiService::BattleStart(Network(), SessionData::Instance().battleStageInfo, 0)));
    driver().StepSeconds(2.0);  // the field opens from its black-out
    const auto moves = PlayToTheEnd(/*place=*/true, 900);
    std::string trail;
    for (const auto& move : moves) {
        trail += move + " ";
    }
    ASSERT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::Clear)
        << "mode " << BattleManager::Instance()->mode << ", hp " << BattleManager::Instance()->model.hp.value()
        << ", wave " << BattleManager::Instance()->model.currentWave.value() << " after " << trail;
    CloseResult<StageClearPopupScript>("next");
    ExpectBackInMainScene();
    EXPECT_GT(UserData::Instance()->coin.value(), coin) << "the win paid its coins";
    ExpectAgreesWithServer("a won stage");
}

TEST_F(BattleEndingsTest, AStageIsLostWhenNothingStandsInTheWay) {
    BattleManager* battle = Testing::StartBattle(driver(), 1002);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(
        Call(NetworkService::BattleApiService::BattleStart(Network(), SessionData::Instance().battleStageInfo, 0)));
    driver().StepSeconds(2.0);  // the field opens from its black-out
    PlayToTheEnd(/*place=*/false, 900);
    ASSERT_EQ(BattleManager::Instance()->outcome, BattleManager::Outcome::GameOver);
    CloseResult<GameOverPopupScript>();
    ExpectBackInMainScene();
    ExpectAgreesWithServer("a lost stage");
}

TEST_F(BattleEndingsTest, AStageIsGivenUpFromThePausePopup) {
    BattleManager* battle = Testing::StartBattle(driver(), 1002);
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(
        Call(NetworkService::BattleApiService::BattleStart(Network(), SessionData::Instance().battleStageInfo, 0)));
    driver().StepSeconds(2.0);  // the field opens from its black-out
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
    ExpectAgreesWithServer("a stage given up");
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
    CloseResult<RankingResultPopupScript>();
    ExpectBackInMainScene();
    ASSERT_NE(user->rankingBattleStatus, nullptr);
    EXPECT_EQ(user->rankingBattleStatus->highScore, score);
    ExpectAgreesWithServer("a ranking battle");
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
    CloseResult<StageClearPopupScript>("next");
    ExpectBackInMainScene();
    EXPECT_GT(UserData::Instance()->coin.value(), coin) << "the rush paid its coins";
    ExpectAgreesWithServer("a coin rush");
}

}  // namespace
}  // namespace Vesk
