/*
 * Loads a small set of master rows, gives the user five towers and places them in the formation,
 * so that battle formulas can be called directly with the model and the user. Tests change those
 * two objects, or load other rows, and then pass a tower view built by the helper to the formula
 * under test. The constructor has to run first, because the helpers dereference rows and records
 * that it creates. Power-up counts are kept by formation slot, not by tower id, so the order of
 * towers in the formation matters to the tests.
 */
#pragma once

// Master rows and a user state small enough to work battle numbers out by hand. Every owned tower is level 1 at
// rarity 1 unless a test says otherwise, so its attack, range and cost are its table values.

#include <memory>
#include <string>

#include "battle/BattleModel.h"
#include "battle/BattleUnits.h"
#include "data/RulesTestSupport.h"
#include "data/master/RankingTables.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/UserDataRecords.h"

namespace Vesk::Testing {

class BattleRulesTest : public RulesTest {
protected:
    BattleRulesTest() {
        // Each world exists for one stage below: 1001 is the plain stage, 40001 goes with the
        // ranking row and 50001 with the coin rush row.
        LoadTable<WorldDataHolder>({R"("id": 1, "type": 0)", R"("id": 40, "type": 4)", R"("id": 50, "type": 5)"});
        LoadTable<StageDataHolder>({R"("id": 1001, "world_id": 1, "stage_no": 1)",
                                    R"("id": 40001, "world_id": 40, "stage_no": 1)",
                                    R"("id": 50001, "world_id": 50, "stage_no": 1)"});
        LoadTable<CoinRushDataHolder>(
            {R"("id": 1, "stage_id": 50001, "max_coin": 500, "hp_boss": 3, "hp_cap": 10, "battle_time": 90)"});
        LoadTable<RankingDataHolder>({R"("id": 7, "stage_id": 40001, "bonus_tower_id1": 4)"});
        // 1 close range, 2 support, 3 arc thrower with the slow aura, 4 and 5 full-power helpers.
        LoadTable<TowerDataHolder>({
            R"("id": 1, "rarity": 1, "type": 1, "cost": 100, "attack": 100, "range": 200, "multi_target": 1,
               "interval": 1000, "attack_start_time": 300, "skill_id": 11, "full_power_id": 1, "wimb": true)",
            R"("id": 2, "rarity": 1, "type": 10, "cost": 80, "attack": 200, "range": 300, "multi_target": 1,
               "skill_id": 12, "full_power_id": 2, "chdw": true)",
            R"("id": 3, "rarity": 1, "type": 3, "cost": 60, "attack": 80, "range": 250, "multi_target": 1,
               "slow": 500, "interval": 1200, "attack_start_time": 300, "skill_id": 300, "full_power_id": 3,
               "pomb": true)",
            R"("id": 4, "rarity": 1, "type": 2, "cost": 40, "attack": 50, "range": 220, "multi_target": 2,
               "skill_id": 40, "full_power_id": 4, "brnt": true)",
            R"("id": 5, "rarity": 1, "type": 1, "cost": 40, "attack": 50, "range": 220, "multi_target": 1,
               "skill_id": 11, "full_power_id": 4)",
        });
        // Bracketed values are read by rarity, the first entry for rarity 1: skill 11 gives +50 %
        // attack there, not 60.
        LoadTable<TowerBattleSkillDataHolder>({
            R"("id": 11, "type": 1, "cost": [40, 40], "interval": [100, 100], "time": [10, 10], "attack": [50, 60])",
            R"("id": 12, "type": 1, "cost": [30, 30], "interval": [20, 20], "time": [5, 5], "range": [20, 40])",
            R"("id": 300, "type": 1, "cost": [3, 3], "interval": [20, 20], "time": [5, 5], "slow": [1500, 2000])",
            R"("id": 40, "type": 1, "cost": [5000, 5000], "interval": [20, 20], "time": [5, 5],
               "multi": [2, 2], "damage_up_to_slow": [50, 50])",
        });
        // Rows 2 and 4 are both type 17, so two slots can lengthen the skill time together.
        LoadTable<TowerFullPowerDataHolder>({
            R"("id": 1, "type": 10, "target": 9, "attack": [40, 40])",
            R"("id": 2, "type": 17, "target": 9, "skill_time_addition": [50, 50])",
            R"("id": 3, "type": 60, "target": 0, "energy": [30, 30])",
            R"("id": 4, "type": 17, "target": 9, "skill_time_addition": [50, 50])",
        });
        for (int32_t id = 1; id <= 5; ++id) {
            _user->tower[id] = std::make_shared<UserDataTower>(id, 1);
        }
        // Tower n stands in slot n - 1, so powerUp[0] counts for tower 1 and powerUp[2] for tower
        // 3.
        _model.currentGroupingInfo =
            std::make_shared<GroupingInfo>("", std::vector<int32_t>{1, 2, 3, 4, 5, -1, -1, -1});
    }

    /// A deployed tower's view at a place, in the formation slot that holds it.
    TowerStatus Tower(int32_t id, glm::vec2 pos = {0.0F, 0.0F}) const {
        // The id needs a tower row, as the row is dereferenced. Rows are looked up here once, so
        // build the view after loading other tower or skill rows. Tests raise skillTime above zero
        // to make the skill active.
        TowerStatus status;
        status.towerId = id;
        status.towerData = TowerDataHolder::Instance().Find(id);
        status.skillData = status.towerData->battleSkillData();
        status.groupIndex = _model.currentGroupingInfo->GetGroupIndex(id);
        status.localPos = pos;
        return status;
    }

    void SetRarity(int32_t towerId, int32_t rarity) { _user->tower[towerId]->rarity.SetValue(rarity); }

    // Stage, flag and ranking id have to agree with ranking row 7. The record's own id, 3, has no
    // ranking row, so a lookup by it would find nothing.
    void MakeRankingBattle() {
        _model.stageId = 40001;
        _model.isRankingBattle = true;
        _user->rankingBattleData = std::make_shared<Api::RankingBattleData>();
        _user->rankingBattleData->id = 3;
        _user->rankingBattleData->rankingId = 7;
    }

    BattleModel _model;
};

}  // namespace Vesk::Testing
