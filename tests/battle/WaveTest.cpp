// The wave machine: loading the layout, start buttons, spawn timing on the fixed step, levels, the end of the list,
// and the battle clock that runs only while a wave runs.

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/BattleSpeedManager.h"
#include "battle/EnemyScript.h"
#include "data/user/Stories.h"

namespace Vesk::Testing {
namespace {

using WaveTest = BattleSceneTest;

std::string OneWave(const std::string& groups, const std::string& second = "") {
    std::string text = ROAD_LAYOUT;
    const std::string from =
        R"("waves": [{"pomberlyn": false, "enemy": [{"routeIndex": 0, "enemyId0": 1, "startTime": 0, "count": 1}]}])";
    const auto at = text.find(from);
    std::string waves = R"("waves": [{"enemy": [)" + groups + "]}";
    if (!second.empty()) {
        waves += R"(, {"enemy": [)" + second + "]}";
    }
    text.replace(at, from.size(), waves + "]");
    return text;
}

/// The fixed-step index (0 = the tap's own step) of every spawn of the first wave, by enemy serial number.
std::vector<int> SpawnSteps(BattleSceneTest& test, const std::shared_ptr<BattleManager>& battle, int steps) {
    std::vector<int> at;
    test.StartWave(battle);
    size_t seen = 0;
    for (int step = 0; step < steps; ++step) {
        const int made = battle->enemyManager()->_enemyNo - 1;
        while (static_cast<int>(seen) < made) {
            at.push_back(step);
            ++seen;
        }
        BattleSceneTest::Steps(1);
    }
    return at;
}

TEST_F(WaveTest, TheLayoutLoadsByItsAddressAndTheWaitShowsOnlyTheWavesRoutes) {
    layoutText = OneWave(R"({"routeIndex": 1, "enemyId0": 1}, {"routeIndex": 1, "enemyId0": 1})");
    SessionData::Instance().selectedStageId = 1101;
    LoadTable<StageDataHolder>({R"("id": 1101, "world_id": 1, "stage_no": 1)"});
    auto battle = Start();
    EXPECT_EQ(addresses, std::vector<std::string>{"Local/StageDataVariant/W1/StageData_1101"});
    EXPECT_EQ(battle->mode, BattleManager::WaveWait);
    EXPECT_EQ(battle->stageDataScript()->startButtonShown, (std::vector<bool>{false, true}));
    EXPECT_EQ(battle->model.currentWave.value(), 1);
    EXPECT_EQ(battle->model.maxWave.value(), 1);
    // The button of a route the wave does not use takes no tap.
    StartWave(battle, 0);
    EXPECT_EQ(battle->mode, BattleManager::WaveWait);
    StartWave(battle, 1);
    EXPECT_EQ(battle->mode, BattleManager::WaveRunning);
    EXPECT_FALSE(battle->model.recoveryEnergy.value());
}

TEST_F(WaveTest, GroupsSpawnOnTheFirstStepThatReachesEachTimeAndCatchUpOneAStep) {
    // A: at 0; B: at 2.0, 2.5, 3.0; C: an interval of 0 spawns on consecutive steps, not at once.
    layoutText = OneWave(R"({"enemyId0": 1, "startTime": 0, "count": 1},
                            {"enemyId0": 1, "startTime": 2.0, "count": 3, "interval": 0.5},
                            {"enemyId0": 1, "startTime": 1.0, "count": 3, "interval": 0})");
    auto battle = Start();
    const auto steps = SpawnSteps(*this, battle, 200);
    // The tap makes the t = 0 spawn at once; the k-th evaluation after it uses t = k steps of 0.02 s.
    EXPECT_EQ(steps, (std::vector<int>{0, 50, 51, 52, 100, 125, 150}));
}

TEST_F(WaveTest, OneSpawnSendsAnEnemyOnEverySubRouteItNames) {
    layoutText = OneWave(R"({"enemyId0": 1, "enemyId2": 3, "count": 3, "interval": 1.0})");
    auto battle = Start();
    const auto steps = SpawnSteps(*this, battle, 120);
    EXPECT_EQ(steps, (std::vector<int>{0, 0, 50, 50, 100, 100}));
    const auto& enemies = battle->enemyManager()->Enemies();
    EXPECT_EQ(enemies[0]->enemyRoute, &battle->newWaveRoute()[0].enemyRoutes[0]);
    EXPECT_EQ(enemies[1]->enemyRoute, &battle->newWaveRoute()[0].enemyRoutes[2]);
}

TEST_F(WaveTest, AGroupBeyondItsRoutesLinesCreatesTheEnemiesBeforeTheGapAndLogsTheMismatch) {
    layoutText = OneWave(R"({"routeIndex": 1, "enemyId0": 1, "enemyId1": 1, "count": 2, "interval": 0.1},
                            {"routeIndex": 7, "enemyId0": 1})");
    auto battle = Start();
    battle->stageDataScript()->OnWaveStart();
    Steps(20);
    EXPECT_EQ(battle->enemyManager()->Enemies().size(), 2U);  // sub-route 0 only, both spawns
}

TEST_F(WaveTest, TheLastWaveReportsClearOneSecondAfterTheFieldEmptiesAndTheBattleGoesBack) {
    layoutText = OneWave(R"({"enemyId0": 3, "count": 1})");  // quick: 10 s to the base
    auto battle = Start();
    StartWave(battle);
    Seconds(3.0);
    // Killed at 3 s: the routine waits out 3 s after the last spawn, then 1 s more.
    battle->enemyManager()->DestroyEnemy(0, *battle->enemyManager()->Enemies()[0], {0, 0}, 0);
    Seconds(0.9);
    EXPECT_EQ(battle->outcome, BattleManager::Outcome::None);
    Seconds(0.2);
    EXPECT_EQ(battle->outcome, BattleManager::Outcome::Clear);
}

TEST_F(WaveTest, EnergyAccruesOnePer30StepsOnlyWhileAWaveRunsAndTheSealCountsAlways) {
    layoutText = OneWave(R"({"enemyId0": 1, "startTime": 100})");
    auto battle = Start();
    const int32_t start = battle->model.energy.value();
    Steps(60);
    EXPECT_EQ(battle->model.energy.value(), start);  // no wave yet
    StartWave(battle);
    battle->model.energyRecoveryStop.SetValue(0.5F);
    Steps(24);
    EXPECT_EQ(battle->EnergyUpCount(), 0);  // sealed
    Steps(1);                               // the seal runs out in this step, which accrues already
    EXPECT_EQ(battle->EnergyUpCount(), 100);
    Steps(28);
    EXPECT_EQ(battle->model.energy.value(), start);  // 2900
    Steps(1);
    EXPECT_EQ(battle->model.energy.value(), start + 1);
    EXPECT_EQ(battle->EnergyUpCount(), 0);
    // Clamped to 0 .. 9999 whatever is added.
    EXPECT_EQ(battle->AddEnergy(-100000), 0);
    EXPECT_EQ(battle->AddEnergy(100000), 9999);
}

TEST_F(WaveTest, RankingWavesRepeatTheListWithRisingLevels) {
    layoutText = OneWave(R"({"enemyId0": 3, "enemyLv": 4})", R"({"enemyId0": 3, "enemyLv": 7})");
    SessionData::Instance().selectedStageId = 40001;
    MakeRankingBattle();
    auto battle = Start();
    ASSERT_TRUE(battle->model.isRankingBattle);
    EXPECT_FLOAT_EQ(battle->model.rankingTimer.value(), 600.0F);
    std::vector<int32_t> levels;
    for (int wave = 0; wave < 4; ++wave) {
        StartWave(battle);
        Steps(2);
        auto& enemy = *battle->enemyManager()->Enemies().back();
        levels.push_back(enemy.enemyLv);
        battle->enemyManager()->DestroyEnemy(0, enemy, {0, 0}, 0);
        Seconds(4.5);
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{4, 7, 100, 150}));
    EXPECT_EQ(battle->model.currentWave.value(), 5);
    EXPECT_EQ(battle->model.maxWave.value(), 2);
    EXPECT_EQ(battle->model.rankingScore.value(), 4);
}

TEST_F(WaveTest, AnExpiredCountdownEndsTheBattleOnceAndTheWaveMachineStaysFinishing) {
    // A coin rush of 90 s whose only enemy dies just before the end: the countdown decides, and no wave wait or boon
    // step follows it.
    layoutText = OneWave(R"({"enemyId0": 1, "count": 1})", R"({"enemyId0": 1})");
    SessionData::Instance().selectedStageId = 50001;
    auto battle = Start();
    ASSERT_TRUE(battle->model.isCoinRush);
    battle->model.rankingTimer.SetValue(1.0F);
    StartWave(battle);
    Seconds(0.9);
    battle->enemyManager()->DestroyEnemy(0, *battle->enemyManager()->Enemies()[0], {0, 0}, 0);
    Seconds(0.2);
    EXPECT_EQ(battle->mode, BattleManager::Finishing);
    EXPECT_TRUE(battle->IsClearFlag());
    EXPECT_EQ(battle->outcome, BattleManager::Outcome::Clear);
    // The coin rush's commander and the kill's coins: an ordinary kill pays 2.
    EXPECT_EQ(battle->model.coin.value(), 2);
}

TEST_F(WaveTest, EveryTemplateAStageCanSummonIsLoadedWhateverSubRouteNamesTheSummoner) {
    // Enemy 102 summons enemy 3, and stands on sub-route 1; a buffed-summon group names enemy 2.
    layoutText = OneWave(R"({"enemyId0": 1, "enemyId1": 102,
                             "enemySummonData": {"skillAnime": 1, "summonEnemyId": 2, "summonCount": 1}})");
    auto battle = Start();
    std::vector<int32_t> loaded;
    for (const auto& [id, entry] : battle->enemyManager()->enemyTemplates) {
        loaded.push_back(id);
    }
    EXPECT_EQ(loaded, (std::vector<int32_t>{1, 2, 3, 102}));
    EXPECT_TRUE(battle->enemyManager()->enemyTemplates.at(102).bossComponent);
}

TEST_F(WaveTest, TheTimeScaleIsOneAgainWhenTheBattleSceneEnds) {
    auto battle = Start();
    battle->model.gameSpeed.SetValue(3);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 4.0);
    battle->battleSpeedManager()->Pause(BattleSpeedManager::PauseType::PausePopup);
    battle->battleSpeedManager()->Pause(BattleSpeedManager::PauseType::PausePopup);
    battle->battleSpeedManager()->SetSelectedTower(true);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.0);
    battle->battleSpeedManager()->Resume(BattleSpeedManager::PauseType::PausePopup);  // a set: once resumes
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.5);
    battle->battleSpeedManager()->SetSelectedTower(false);
    battle->battleSpeedManager()->Pause(BattleSpeedManager::PauseType::GameOver);
    Engine::Instance().LoadScene("MainScene");
    Frames(1);
    EXPECT_EQ(BattleManager::Instance(), nullptr);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 1.0);
}

}  // namespace
}  // namespace Vesk::Testing

namespace Vesk::Testing {
namespace {

class RecordingPresenter : public IStoryPresenter {
public:
    void ShowTalk(int32_t group, std::optional<int32_t>, std::function<void()>) override {
        shown.push_back("talk " + std::to_string(group));
    }
    void ShowUserHelp(int32_t group, std::function<void()>) override {
        shown.push_back("help " + std::to_string(group));
    }
    void ShowMessage(std::string, std::function<void()>) override { shown.emplace_back("message"); }
    void ReportStoryComplete(int32_t) override {}
    std::vector<std::string> shown;
};

TEST_F(WaveTest, TheStageThatIntroducesSignboardsExplainsThem) {
    LoadTable<StageDataHolder>(
        {R"("id": 1001, "world_id": 1, "stage_no": 1)", R"("id": 1002, "world_id": 1, "stage_no": 2)"});
    LoadTable<StoryDataHolder>(
        {R"("id": 20007, "type": 2, "type_use_id": 5)", R"("id": 20008, "type": 2, "type_use_id": 6)"});
    const auto presenter = std::make_shared<RecordingPresenter>();
    SetStoryPresenter(presenter);
    SessionData::Instance().selectedStageId = 1002;
    auto battle = Start();
    Frames(2);
    EXPECT_EQ(presenter->shown, std::vector<std::string>{"help 5"});
    SetStoryPresenter(nullptr);
}

}  // namespace
}  // namespace Vesk::Testing

namespace Vesk::Testing {
namespace {

TEST_F(WaveTest, ARankingBattleEndsInTheGameOverFlowWhenItsCountdownRunsOut) {
    layoutText = OneWave(R"({"enemyId0": 1, "count": 3, "interval": 0.1})");
    SessionData::Instance().selectedStageId = 40001;
    MakeRankingBattle();
    auto battle = Start();
    battle->model.rankingTimer.SetValue(0.5F);
    StartWave(battle);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(battle->model.rankingTimer.value(), 0.0F);
    EXPECT_EQ(battle->outcome, BattleManager::Outcome::GameOver);
    EXPECT_EQ(battle->mode, BattleManager::Finishing);
    EXPECT_EQ(Engine::Instance().ActiveScene().Name(), "MainScene");
}

}  // namespace
}  // namespace Vesk::Testing
