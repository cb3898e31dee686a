// A plain automatic player on the shipped stages and tables, through the real battle scene. It places the formation's
// towers in order, each on the free slot that covers the most road within its range, powers them up evenly once all
// stand, uses skills when they are ready, and starts each wave as soon as it may. It never takes a boon.
//
// Three players: the one a new player becomes by playing the normal stages in order (the four starters and the
// lesson's draw, at the levels that the first clears pay for), the starting team (the four starters at level 1), and
// a grown one (eight towers, levelled and awakened). The new player must win every normal stage; the grown one every
// hard, EX, event and challenge stage, and it must earn coins in every coin rush. Placing nothing loses on every stage
// but the lesson, 1001, and the coin rushes, and the starting team loses every stage of the last world.
//
// Each case is one stage in one mode, and its own test, so that a failure names its stage and the cases run apart.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "battle/BattleLogic.h"
#include "battle/BattleManager.h"
#include "battle/BattleModel.h"
#include "battle/BattleScene.h"
#include "battle/EnemyManager.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterTables.h"
#include "data/master/MasterText.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/StageProgress.h"
#include "data/user/Stories.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/input/Pointer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/UiContext.h"

namespace Vesk {
namespace {

using Constants::ChallengeMode;

/// One owned tower of a player.
struct Owned {
    int32_t id = 0;
    int32_t level = 1;
    int32_t rarity = 1;
};

struct Player {
    int32_t playerLv = 1;
    std::vector<Owned> formation;  // in placing order, at most 8
};

struct Result {
    BattleManager::Outcome outcome = BattleManager::Outcome::None;
    int32_t hp = 0;
    int32_t maxHp = 0;
    int32_t coin = 0;
    double seconds = 0.0;  // game time
};

std::string Describe(int32_t stageId, int32_t exLevel, ChallengeMode mode, const Result& result) {
    char text[160];
    std::snprintf(text, sizeof text, "stage %d ex %d challenge %d: %s, base %d/%d, coins %d, %.0f s", stageId, exLevel,
                  static_cast<int>(mode),
                  result.outcome == BattleManager::Outcome::Clear      ? "won"
                  : result.outcome == BattleManager::Outcome::GameOver ? "lost"
                                                                       : "unfinished",
                  result.hp, result.maxHp, result.coin, result.seconds);
    return text;
}

/// The tower the tutorial draws for the player after the lesson.
constexpr int32_t TUTORIAL_TOWER = 50001;

bool IsNormalWorldNormalStage(const StageData& stage) {
    return stage.IsNormalStage() && stage.difficulty == 0;
}

class AutoPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        MasterTables::ClearAll();
        MasterContent::SetRoot(Assets::ContentFolderOfProgram());
        UiContext::Reset();
        SetContentRoot(Assets::ContentFolderOfProgram().string());
        UiContext::SetSpriteResolver([](std::string_view) { return std::make_shared<const Sprite>(); });
        MasterText::SetProvider([](std::string_view key) { return std::string(key); });
        Input::Reset();
    }
    void TearDown() override {
        Engine::Instance().Reset({});
        MasterText::SetProvider(nullptr);
        MasterContent::SetReader(nullptr);
        MasterTables::ClearAll();
        Input::Reset();
        UiContext::Reset();
    }

    /// What a player owns after clearing every normal stage before `stageId` once, in order, as the game pays for
    /// those first clears: each its experience and coins (the player's levels, and the towers' levels those coins
    /// buy), and a love point to each tower of the formation. The team is the four starters and the lesson's draw,
    /// which the tutorial raises to level 2 with the lesson's coins; a tower's level is capped at the player's level
    /// plus its love level.
    static Player NewPlayerBefore(int32_t stageId) {
        int64_t xp = 0;
        int64_t coins = 0;
        int32_t wins = 0;
        for (const auto& stage : StageDataHolder::Instance().FindAll()) {
            if (IsNormalWorldNormalStage(*stage) && stage->id < stageId) {
                xp += stage->xp;
                coins += stage->coin;
                ++wins;
            }
        }
        Player player;
        while (true) {
            const auto next = LevelDataHolder::Instance().Find(player.playerLv + 1, nullptr);
            if (next == nullptr || xp < next->xp) {
                break;
            }
            xp -= next->xp;
            ++player.playerLv;
        }
        struct Grown {
            Owned owned;
            int32_t love = 0;
        };
        std::vector<Grown> team;
        for (const int32_t id : {1, 2, 4, 3}) {
            team.push_back({{id, 1, TowerDataHolder::Instance().Find(id)->rarity}, wins});
        }
        if (wins > 0) {
            // Drawn after the lesson's win, so it has no love point of it.
            const auto drawn = TowerDataHolder::Instance().Find(TUTORIAL_TOWER);
            coins -= int64_t{RarityDataHolder::Instance().Find(drawn->rarity)->lvup_coin} * 2;
            team.push_back({{TUTORIAL_TOWER, 2, drawn->rarity}, wins - 1});
        }
        // Level-ups one at a time round the team, each at its price (the base rarity's unit times the next level).
        for (bool raised = true; raised;) {
            raised = false;
            for (auto& [owned, love] : team) {
                const int32_t cap = player.playerLv + TowerLoveDataHolder::Instance().FindLevel(love)->id;
                const int64_t price =
                    int64_t{RarityDataHolder::Instance().Find(owned.rarity)->lvup_coin} * (owned.level + 1);
                if (owned.level < cap && coins >= price) {
                    coins -= price;
                    ++owned.level;
                    raised = true;
                }
            }
        }
        for (const auto& member : team) {
            player.formation.push_back(member.owned);
        }
        return player;
    }

    /// The starting team: the four starters at level 1, a player of level 1.
    static Player StartingTeamOnly() {
        Player player;
        for (const int32_t id : {1, 2, 4, 3}) {
            player.formation.push_back({id, 1, 1});
        }
        return player;
    }

    /// A player well into the game: eight towers, levelled and awakened, the strongest first but for the cheapest,
    /// which opens. A challenge mode keeps only the towers it allows, as a player would build a formation for it.
    static Player Grown(ChallengeMode mode) {
        static const std::vector<int32_t> order{13, 50001, 7,  11, 5,  10, 9,  29, 31, 14, 12, 20, 8, 15, 25, 26,
                                                18, 22,    24, 16, 19, 6,  23, 28, 30, 1,  2,  3,  4, 21, 17, 27};
        Player player;
        player.playerLv = 60;
        for (const int32_t id : order) {
            const auto row = TowerDataHolder::Instance().Find(id);
            if (row->type >= 10 || !row->IsChallengeEnabled(mode) || player.formation.size() >= 8) {
                continue;
            }
            player.formation.push_back({id, 60, std::min(5, row->rarity_max)});
        }
        // The cheapest opens, so that its first kills pay for the rest.
        const auto cheapest = std::ranges::min_element(player.formation, [](const Owned& a, const Owned& b) {
            return TowerDataLogic::GetCost(a.id, a.rarity) < TowerDataLogic::GetCost(b.id, b.rarity);
        });
        std::rotate(player.formation.begin(), cheapest, cheapest + 1);
        return player;
    }

    Result Play(int32_t stageId, const Player& player, bool placeNothing = false, int32_t exLevel = 0,
                ChallengeMode mode = ChallengeMode::OFF) {
        auto user = std::make_shared<UserData>();
        UserData::Load(user);
        user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
        user->playerLv.SetValue(player.playerLv);
        for (const char* story : {"BATTLE_CHARA_SIGNBOARD_DESCRIPTION", "BATTLE_ENEMY_ROUTE_DESCRIPTION"}) {
            UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, static_cast<int32_t>(*FindStoryIdByName(story)));
        }
        std::vector<int32_t> formation(BattleModel::SLOT_COUNT, -1);
        for (size_t i = 0; i < player.formation.size(); ++i) {
            const Owned& owned = player.formation[i];
            formation[i] = owned.id;
            auto tower = std::make_shared<UserDataTower>(owned.id, owned.rarity);
            tower->towerLv.SetValue(owned.level);
            user->tower[owned.id] = tower;
        }
        user->groupings[0] = std::make_shared<GroupingInfo>("", formation);
        user->selectedFormationIdx.SetValue(0);
        auto& session = SessionData::Instance();
        session.selectedStageId = stageId;
        session.selectedExLevel = exLevel;
        session.selectedChallengeMode = mode;

        Engine::Options options;
        SceneDrawing::Wire(options);
        options.draw = nullptr;
        Engine::Instance().Reset(options);
        auto battle = Ref<BattleManager>(BattleScene::Build({.checkRootObject = false})).Keep();
        for (int i = 0; i < 20 && battle->mode != BattleManager::WaveWait; ++i) {
            Engine::Instance().Step(Time::FIXED_STEP);
        }
        EXPECT_EQ(battle->mode, BattleManager::WaveWait) << stageId;

        const auto layout = battle->stageDataScript()->layout;
        auto* towers = battle->towerManager();
        Result result;
        result.maxHp = battle->model.maxHp.value();
        // Each frame is five fixed steps; the rule looks once a frame.
        constexpr double FRAME = Time::FIXED_STEP * 5;
        size_t powerUpTurn = 0;
        while (battle->outcome == BattleManager::Outcome::None && result.seconds < 1500.0) {
            if (!placeNothing && battle->mode >= BattleManager::WaveWait && battle->mode != BattleManager::BoonChoice) {
                Act(*battle, *towers, *layout, player, powerUpTurn);
            }
            if (battle->mode == BattleManager::WaveWait) {
                battle->stageDataScript()->OnWaveStart();
            }
            Engine::Instance().Step(FRAME);
            result.seconds += FRAME;
        }
        result.outcome = battle->outcome;
        result.hp = battle->model.hp.value();
        result.coin = battle->model.coin.value();
        return result;
    }

    /// One look of the rule: the next tower of the formation onto its best free slot when affordable; once all stand
    /// (or no slot is left), the next power-up round the towers; and any ready skill that is affordable.
    static void Act(BattleManager& battle, TowerManager& towers, const StageLayout& layout, const Player& player,
                    size_t& powerUpTurn) {
        const auto& slots = battle.stageDataScript()->towerButtons;
        const int32_t energy = battle.model.energy.value();
        for (size_t i = 0; i < player.formation.size(); ++i) {
            if (battle.model.used[i].value()) {
                continue;
            }
            const auto row = TowerDataHolder::Instance().Find(player.formation[i].id);
            if (!row->IsChallengeEnabled(SessionData::Instance().selectedChallengeMode)) {
                continue;
            }
            const int32_t cost = TowerDataLogic::GetCost(row->id, player.formation[i].rarity);
            const int slot = BestSlot(battle, layout, *row, player.formation[i].rarity);
            if (slot < 0) {
                break;
            }
            if (energy < cost) {
                return;  // save up for it: the formation's order is the plan
            }
            auto& button = *slots[static_cast<size_t>(slot)]->GetComponent<TowerPositionButtonScript>();
            towers.OnNewTowerButtonClick(button, static_cast<int32_t>(i), row->id);
            return;
        }
        const auto& all = towers.allTower();
        if (all.empty()) {
            return;
        }
        for (const auto& tower : all) {
            if (tower->skillInterval <= 0.0F && !tower->IsSkillActive() && tower->towerData->type < 10 &&
                battle.model.energy.value() >= BattleLogic::GetSkillCost(battle.model, *UserData::Instance(), *tower,
                                                                         towers.FindRangeTower(tower->localPos)) &&
                !battle.enemyManager()->FindAllEnemy().empty()) {
                towers.SelectTower(tower.get());
                towers.OnSkillButtonClick();
                return;
            }
        }
        for (size_t k = 0; k < all.size(); ++k) {
            auto& tower = all[(powerUpTurn + k) % all.size()];
            if (tower->powerUpCount() >= 3) {
                continue;
            }
            const int32_t cost = BattleLogic::GetPowerupCost(battle.model, *UserData::Instance(), *tower->towerData,
                                                             tower->powerUpCount(), tower->bonusArea);
            if (battle.model.energy.value() >= cost) {
                towers.SelectTower(tower.get());
                towers.OnPowerUpTowerButtonClick();
                powerUpTurn = (powerUpTurn + k + 1) % all.size();
            }
            return;
        }
    }

    /// The free slot whose range covers the most road, a slot of the tower's own character counting a quarter more.
    static int BestSlot(BattleManager& battle, const StageLayout& layout, const TowerData& row, int32_t rarity) {
        const auto& slots = battle.stageDataScript()->towerButtons;
        const int32_t range = TowerDataLogic::GetTowerRange(*UserData::Instance(), row, rarity);
        const auto& covered = Coverage(layout, range);
        int best = -1;
        float bestScore = 0.0F;
        for (size_t s = 0; s < slots.size(); ++s) {
            if (slots[s]->GetComponent<TowerPositionButtonScript>()->IsDeploy()) {
                continue;
            }
            const int area = layout.slots[s].areaType;
            const bool match = (area == 1 && row.pomb) || (area == 2 && row.chdw) || (area == 3 && row.wimb) ||
                               (area == 4 && row.brnt);
            const float score = covered[s] * (match ? 1.25F : 1.0F);
            if (score > bestScore) {
                best = static_cast<int>(s);
                bestScore = score;
            }
        }
        return best;
    }

    /// How much road (route units, every sub-route counted) lies well inside a range around each slot.
    static const std::vector<float>& Coverage(const StageLayout& layout, int32_t range) {
        static std::map<std::pair<int32_t, int32_t>, std::vector<float>> cache;
        auto& covered = cache[{layout.stageId, range}];
        if (covered.empty()) {
            for (const auto& slot : layout.slots) {
                float length = 0.0F;
                for (const auto& route : layout.routes) {
                    for (const auto& line : route.enemyRoutes) {
                        for (float d = 0.0F; d < line.maxDistance; d += 10.0F) {
                            if (glm::length(line.GetEnemyPos(d) - slot.position) < static_cast<float>(range) * 0.9F) {
                                length += 10.0F;
                            }
                        }
                    }
                }
                covered.push_back(length);
            }
        }
        return covered;
    }
};

/// One case: a stage, and the challenge mode it is played in.
struct StageCase {
    int32_t stageId = 0;
    ChallengeMode mode = ChallengeMode::OFF;
};

void PrintTo(const StageCase& stageCase, std::ostream* out) {
    *out << "stage " << stageCase.stageId << " challenge " << static_cast<int>(stageCase.mode);
}

std::string CaseName(const ::testing::TestParamInfo<StageCase>& info) {
    std::string name = std::to_string(info.param.stageId);
    if (info.param.mode != ChallengeMode::OFF) {
        name += "_challenge" + std::to_string(static_cast<int>(info.param.mode));
    }
    return name;
}

/// The shipped stage table's rows that `pick` takes, as cases in every mode that `modes` gives for the row. The table
/// is read for the listing alone and dropped again, so each case loads its own.
std::vector<StageCase> Cases(const std::function<bool(const StageData&)>& pick,
                             const std::function<std::vector<ChallengeMode>(const StageData&)>& modes = nullptr) {
    MasterTables::ClearAll();
    MasterContent::SetRoot(Assets::ContentFolderOfProgram());
    std::vector<StageCase> cases;
    for (const auto& stage : StageDataHolder::Instance().FindAll()) {
        if (!pick(*stage)) {
            continue;
        }
        for (const ChallengeMode mode : modes ? modes(*stage) : std::vector<ChallengeMode>{ChallengeMode::OFF}) {
            cases.push_back({stage->id, mode});
        }
    }
    MasterTables::ClearAll();
    return cases;
}

/// Whether the game offers the stage's EX play, by its own rule, to a player who has opened EX mode.
bool HasExPlay(const StageData& stage) {
    UserData user;
    user.clearStages[UserDataLogic::GetExStageUnlockConditionStage()->id] = 3;
    return UserDataLogic::IsExStageExistsStage(user, stage.id) && !stage.IsCoinRushStage();
}

// One suite for each set of stages, so that each instantiation runs only the tests meant for it.
class NewPlayer : public AutoPlayer, public ::testing::WithParamInterface<StageCase> {};
class StartingTeam : public AutoPlayer, public ::testing::WithParamInterface<StageCase> {};
class GrownTeam : public AutoPlayer, public ::testing::WithParamInterface<StageCase> {};
class ExPlay : public AutoPlayer, public ::testing::WithParamInterface<StageCase> {};
class CoinRush : public AutoPlayer, public ::testing::WithParamInterface<StageCase> {};
class PlacingNothing : public AutoPlayer, public ::testing::WithParamInterface<StageCase> {};

TEST_P(NewPlayer, WinsWithTheTeamItHasByThen) {
    const int32_t stageId = GetParam().stageId;
    const Player player = NewPlayerBefore(stageId);
    const Result result = Play(stageId, player);
    const auto [lowest, highest] =
        std::ranges::minmax_element(player.formation, [](const Owned& a, const Owned& b) { return a.level < b.level; });
    std::printf("player lv %d, towers lv %d to %d: %s\n", player.playerLv, lowest->level, highest->level,
                Describe(stageId, 0, ChallengeMode::OFF, result).c_str());
    EXPECT_EQ(result.outcome, BattleManager::Outcome::Clear) << Describe(stageId, 0, ChallengeMode::OFF, result);
}
INSTANTIATE_TEST_SUITE_P(NormalStages, NewPlayer, ::testing::ValuesIn(Cases(IsNormalWorldNormalStage)), CaseName);

TEST_P(StartingTeam, CannotHoldTheLastWorld) {
    const int32_t stageId = GetParam().stageId;
    const Result result = Play(stageId, StartingTeamOnly());
    std::printf("starting team: %s\n", Describe(stageId, 0, ChallengeMode::OFF, result).c_str());
    EXPECT_EQ(result.outcome, BattleManager::Outcome::GameOver) << Describe(stageId, 0, ChallengeMode::OFF, result);
}
INSTANTIATE_TEST_SUITE_P(LastWorld, StartingTeam, ::testing::ValuesIn(Cases([](const StageData& s) {
                             return s.IsNormalStage() && s.world_id == 6 && s.difficulty == 0;
                         })),
                         CaseName);

TEST_P(GrownTeam, Wins) {
    const auto [stageId, mode] = GetParam();
    const Result result = Play(stageId, Grown(mode), false, 0, mode);
    std::printf("grown: %s\n", Describe(stageId, 0, mode, result).c_str());
    EXPECT_EQ(result.outcome, BattleManager::Outcome::Clear) << Describe(stageId, 0, mode, result);
}
INSTANTIATE_TEST_SUITE_P(HardStages, GrownTeam,
                         ::testing::ValuesIn(Cases([](const StageData& s) { return s.difficulty == 1; })), CaseName);
// Every event stage as it is and in each of its five challenge modes.
INSTANTIATE_TEST_SUITE_P(EventStages, GrownTeam,
                         ::testing::ValuesIn(Cases([](const StageData& s) { return s.IsEventStage(); },
                                                   [](const StageData&) {
                                                       return std::vector<ChallengeMode>{
                                                           ChallengeMode::OFF,  ChallengeMode::ALL,
                                                           ChallengeMode::WIMB, ChallengeMode::CHDW,
                                                           ChallengeMode::POMB, ChallengeMode::BRNT};
                                                   })),
                         CaseName);

TEST_P(ExPlay, GrownTeamWins) {
    const int32_t stageId = GetParam().stageId;
    const Result result = Play(stageId, Grown(ChallengeMode::OFF), false, 1);
    std::printf("grown: %s\n", Describe(stageId, 1, ChallengeMode::OFF, result).c_str());
    EXPECT_EQ(result.outcome, BattleManager::Outcome::Clear) << Describe(stageId, 1, ChallengeMode::OFF, result);
}
INSTANTIATE_TEST_SUITE_P(ExStages, ExPlay, ::testing::ValuesIn(Cases(HasExPlay)), CaseName);

TEST_P(CoinRush, GrownTeamEarnsCoins) {
    const int32_t stageId = GetParam().stageId;
    const Result result = Play(stageId, Grown(ChallengeMode::OFF));
    std::printf("grown: %s\n", Describe(stageId, 0, ChallengeMode::OFF, result).c_str());
    EXPECT_EQ(result.outcome, BattleManager::Outcome::Clear) << Describe(stageId, 0, ChallengeMode::OFF, result);
    EXPECT_GT(result.coin, 0) << Describe(stageId, 0, ChallengeMode::OFF, result);
}
TEST_P(PlacingNothing, Loses) {
    const int32_t stageId = GetParam().stageId;
    const Result result = Play(stageId, StartingTeamOnly(), true);
    EXPECT_EQ(result.outcome, BattleManager::Outcome::GameOver) << Describe(stageId, 0, ChallengeMode::OFF, result);
}
// Every stage but the lesson, 1001, and the coin rushes.
INSTANTIATE_TEST_SUITE_P(EveryStage, PlacingNothing, ::testing::ValuesIn(Cases([](const StageData& s) {
                             return s.id != 1001 && !s.IsCoinRushStage();
                         })),
                         CaseName);

TEST_P(CoinRush, PlacingNothingEarnsNothing) {
    // Its base takes no damage: the countdown ends it, with nothing earned.
    const int32_t stageId = GetParam().stageId;
    const Result result = Play(stageId, StartingTeamOnly(), true);
    EXPECT_EQ(result.outcome, BattleManager::Outcome::Clear) << stageId;
    EXPECT_EQ(result.coin, 0) << stageId;
}
INSTANTIATE_TEST_SUITE_P(CoinRushes, CoinRush,
                         ::testing::ValuesIn(Cases([](const StageData& s) { return s.IsCoinRushStage(); })), CaseName);

}  // namespace
}  // namespace Vesk
