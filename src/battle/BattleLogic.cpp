/*
 * Computes the battle's numbers from the master tables, the BattleModel and the player's owned
 * towers. Most functions only read and return; PowerUp, UnDeply and AddCoin write to the model
 * through SetValue, which is what the HUD's listeners follow. Bonuses from fully powered towers
 * reach attack, range, targets and skill time through one walk over the slots,
 * ForEachFullPowerFor, which asks IsFullPowerTarget whether a bonus applies. Skill and power-up
 * prices share the ranking discount test in IsRankingBonusTower.
 */
#include "battle/BattleLogic.h"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>

#include "battle/BattleConstants.h"
#include "battle/BattleDamageInfo.h"
#include "battle/BattleModel.h"
#include "core/Log.h"
#include "data/master/RankingTables.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/PlayerLevel.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"

namespace Vesk::BattleLogic {

namespace {

// Values beyond 32 bits stick at the nearest limit instead of wrapping, so 3,000,000,000 becomes
// 2,147,483,647.
int32_t Saturate(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The sum is formed in 64 bits, where two 32-bit numbers cannot overflow, and only then narrowed.
int32_t Add(int32_t a, int32_t b) {
    return Saturate(static_cast<int64_t>(a) + b);
}

bool Contains(std::span<const int32_t> ids, int32_t id) {
    return std::ranges::find(ids, id) != ids.end();
}

std::shared_ptr<const TowerData> Tower(int32_t towerId) {
    return TowerDataHolder::Instance().Find(towerId);
}

// A slot index outside the model's range counts as no power-ups, so callers can pass a tower's
// groupIndex unchecked.
int32_t PowerUpCountOf(const BattleModel& model, int32_t slot) {
    return slot >= 0 && slot < BattleModel::SLOT_COUNT ? model.powerUp[static_cast<size_t>(slot)].value() : 0;
}

/// Calls `visit(fullPowerRow, fullPowerTowerId)` for every full-power slot, in slot order, whose full-power tower's
/// bonus reaches `towerId`.
template <class Visit>
void ForEachFullPowerFor(const BattleModel& model, const UserData& userData, int32_t towerId, Visit visit) {
    for (int32_t slot = 0; slot < BattleModel::SLOT_COUNT; ++slot) {
        // Full power starts at the third power-up; a slot with fewer lends nothing to other
        // towers.
        if (PowerUpCountOf(model, slot) < 3) {
            continue;
        }
        const int32_t fullTowerId = model.SlotTowerId(slot);
        // An id of zero or less marks a slot without a tower. It must be ruled out first, because
        // IsFullPowerTarget dereferences the tower's row.
        if (fullTowerId <= 0 || !IsFullPowerTarget(model, userData, fullTowerId, towerId)) {
            continue;
        }
        visit(*Tower(fullTowerId)->fullPowerData(), fullTowerId);
    }
}

}  // namespace

// Percent(199, 50) is 99 and Percent(-7, 50) is -3. The 64-bit product matters for large values:
// 2,000,000 times 2,000 would already overflow 32 bits.
int32_t Percent(int32_t x, int32_t p) {
    return Saturate(static_cast<int64_t>(x) * p / 100);
}

int32_t OwnedRarity(const UserData& userData, int32_t towerId) {
    return TowerDataLogic::GetUserTower(userData, towerId).rarity.value();
}

// The skill sets overlap on purpose of the lookup: 10 and 110 are also range skills and 121 is
// also a slow skill, so one active skill can feed several formulas.
bool IsAttackBoostSkill(int32_t skillId) {
    static constexpr std::array<int32_t, 13> IDS{10, 11, 13, 51, 110, 111, 113, 120, 121, 122, 123, 124, 151};
    return Contains(IDS, skillId);
}

bool IsRangeBoostSkill(int32_t skillId) {
    static constexpr std::array<int32_t, 4> IDS{10, 12, 110, 112};
    return Contains(IDS, skillId);
}

bool IsSlowSkill(int32_t skillId) {
    return skillId == 21 || skillId == 121;
}

std::pair<int32_t, int32_t> GetDamage(const BattleModel& model, int32_t baseAttack, const BattleDamageInfo& info) {
    int32_t a = baseAttack;
    if (info.isCritical) {
        // A critical adds half, rounded down: 101 becomes 151. The formation bonus is then a
        // percentage of that raised value, so 10% adds 15 and gives 166.
        a = Add(a, a / 2);
        if (model.formationCriticalDamage.value() >= 1) {
            a = Add(a, Percent(a, model.formationCriticalDamage.value()));
        }
    }
    // Both team bonuses are taken from the same base and do not compound: 100 with 10% and 20%
    // gives 130, not 132. The result is kept between 1 and MAX_DAMAGE.
    a = Add(Add(a, Percent(a, model.allTowerDamage.value())), Percent(a, model.allTowerDamageRare6.value()));
    return {std::clamp(a, 1, MAX_DAMAGE), 0};
}

int32_t GetDamageReduction(const EnemyStatus& enemy, int32_t baseDamage, int32_t piercingDamage, bool isCritical) {
    if (!isCritical) {
        if (enemy.armour > 0) {
            // Armour first halves the hit and then subtracts: 100 against armour 20 leaves 30,
            // while 30 against 20 would be -5 and becomes 1. With armour 0 the halving is skipped
            // too.
            baseDamage = std::clamp(baseDamage / 2 - enemy.armour, 1, MAX_DAMAGE);
        }
        // An active shield overrides the armour result, so the base part of the hit is 1 however
        // strong it was.
        if (enemy.shieldTime > 0.0F) {
            baseDamage = 1;
        }
    }
    const int32_t total = std::min(Add(piercingDamage, baseDamage), MAX_DAMAGE);
    return total <= 1 ? 1 : total;
}

// Skill and power-up percentages are summed before they are applied: a base of 100 with a 30%
// skill and two power-ups (40%) gives 170. Full-power bonuses and the attack lent by type-10
// towers are added afterwards as flat amounts, so those percentages do not scale them.
int32_t GetBattleTowerAttack(const BattleModel& model, const UserData& userData, const TowerStatus& tower,
                             int32_t powerUpCount, TowerList rangeTower) {
    const TowerData& data = *tower.towerData;
    const int32_t a = TowerDataLogic::GetTowerAttack(userData, data);
    int32_t p = 0;
    if (IsAttackBoostSkill(tower.SkillId()) && tower.IsSkillActive()) {
        p = AtRarity(tower.skillData->attack, OwnedRarity(userData, tower.towerId));
    }
    if (powerUpCount >= 1 && powerUpCount <= 3) {
        p += 20 * powerUpCount;
    }
    int32_t r = Add(a, Percent(a, p));

    int32_t s = 0;
    ForEachFullPowerFor(model, userData, tower.towerId, [&](const TowerFullPowerData& row, int32_t fullTowerId) {
        if (row.attack) {
            s = Add(s, AtRarity(row.attack, OwnedRarity(userData, fullTowerId)));
        }
    });
    // The bonuses are summed first and floored at zero as a whole, so a negative total cannot
    // lower the attack.
    r = Add(r, std::max(s, 0));
    // Types above 9 take nothing from supports. This also ends the recursion below, since a
    // type-10 support returns here.
    if (data.type > 9) {
        return r;
    }
    for (const TowerStatus* support : rangeTower) {
        if (support->towerData->type != 10) {
            continue;
        }
        // The support's own attack is computed with its own slot's power-ups and an empty tower
        // list, so supports do not strengthen one another.
        const int32_t lent =
            GetBattleTowerAttack(model, userData, *support, PowerUpCountOf(model, support->groupIndex), {});
        r = Add(r, Percent(lent, BattleConstants::TYPE10_ATTACKUP_RATIO));
    }
    return r;
}

int32_t GetBattleTowerRange(const BattleModel& model, const UserData& userData, const TowerStatus& tower,
                            int32_t powerUpCount) {
    const TowerData& data = *tower.towerData;
    const int32_t a = TowerDataLogic::GetTowerRange(userData, data);
    int32_t p = 0;
    if (IsRangeBoostSkill(tower.SkillId()) && tower.IsSkillActive()) {
        // The skill's row is read at the base rarity from the master data, whereas the full-power
        // rows below use the owned rarity.
        p = AtRarity(tower.skillData->range, data.rarity);
    }
    if (powerUpCount >= 1 && powerUpCount <= 3) {
        p += 10 * powerUpCount;
    }
    // Skill, power-up and team percentages form one sum: a range of 200 with two power-ups (20%)
    // and a team bonus of 5% gives 250. Full-power range is added flat after that.
    p = Add(p, model.allTowerRange.value());
    int32_t s = 0;
    ForEachFullPowerFor(model, userData, tower.towerId, [&](const TowerFullPowerData& row, int32_t fullTowerId) {
        if (row.range) {
            s = Add(s, AtRarity(row.range, OwnedRarity(userData, fullTowerId)));
        }
    });
    return Add(Add(a, Percent(a, p)), std::max(s, 0));
}

int32_t GetBattleTarget(const BattleModel& model, const UserData& userData, const TowerStatus& tower) {
    int32_t n = tower.towerData->multi_target;
    const int32_t rarity = OwnedRarity(userData, tower.towerId);
    int32_t s = 0;
    ForEachFullPowerFor(model, userData, tower.towerId, [&](const TowerFullPowerData& row, int32_t /*fullTowerId*/) {
        if (row.multi) {
            // The row is read at the receiving tower's owned rarity, unlike the attack and range
            // bonuses, which use the rarity of the tower that grants them.
            s = Add(s, AtRarity(row.multi, rarity));
        }
    });
    n = Add(n, std::max(s, 0));
    if (tower.skillData != nullptr && tower.skillData->multi && tower.IsSkillActive()) {
        n = Add(n, AtRarity(tower.skillData->multi, rarity));
    }
    return n;
}

float GetBattleAttackSlowTime(const UserData& userData, const TowerStatus& tower, TowerList rangeTower) {
    float t = static_cast<float>(tower.towerData->slow) / 1000.0F;
    if (IsSlowSkill(tower.SkillId()) && tower.IsSkillActive()) {
        // The active skill replaces the tower's own slow rather than adding to it. The tables hold
        // thousandths, so 1500 becomes 1.5.
        t = static_cast<float>(AtRarity(tower.skillData->slow, OwnedRarity(userData, tower.towerId))) / 1000.0F;
    }
    for (const TowerStatus* other : rangeTower) {
        if (other->SkillId() == SLOW_AURA_SKILL && other->IsSkillActive()) {
            const float aura =
                static_cast<float>(AtRarity(other->skillData->slow, OwnedRarity(userData, other->towerId))) / 1000.0F;
            // Auras do not stack; the longest time wins. An own slow of 0.5 under auras of 0.8 and
            // 0.6 gives 0.8.
            t = std::max(t, aura);
        }
    }
    return t;
}

bool IsFullPowerTarget(const BattleModel& /*model*/, const UserData& /*userData*/, int32_t fullTowerId,
                       int32_t towerId) {
    const auto full = Tower(fullTowerId)->fullPowerData();
    const auto target = Tower(towerId);
    // The full-power row chooses who benefits: 0 is the tower itself, 1 to 4 test a flag of the
    // receiving tower, 7 and 8 its type, and 9 accepts everyone. Other values, 5 and 6 among them,
    // match no tower.
    switch (full->target) {
        case 0:
            return fullTowerId == towerId;
        case 1:
            return target->wimb;
        case 2:
            return target->chdw;
        case 3:
            return target->pomb;
        case 4:
            return target->brnt;
        case 7:
            return target->type == 1;
        case 8:
            return target->type >= 2;
        case 9:
            return true;
        default:
            return false;
    }
}

std::shared_ptr<const TowerBattleSkillData> GetSkillData(int32_t towerId) {
    return Tower(towerId)->battleSkillData();
}

int32_t GetSkillCost(const BattleModel& model, const UserData& userData, int32_t towerId) {
    int32_t c = AtRarity(GetSkillData(towerId)->cost, OwnedRarity(userData, towerId));
    if (IsRankingBonusTower(model, userData, towerId)) {
        // The ranking bonus halves the price, rounded down, but keeps it at 1 or more: 7 becomes
        // 3, and 1 stays 1.
        c = c <= 1 ? 1 : std::min(c / 2, 999);
    }
    return c;
}

int32_t GetSkillCost(const BattleModel& model, const UserData& userData, const TowerStatus& tower, TowerList covering) {
    int32_t c = GetSkillCost(model, userData, tower.towerId);
    if (tower.bonusArea) {
        // This halving comes on top of the ranking one: a price of 21 falls to 10 there and to 5
        // here.
        c /= 2;
    }
    int32_t s = 0;
    for (const TowerStatus* other : covering) {
        const auto full = other->towerData->fullPowerData();
        if (full->type == 60 && PowerUpCountOf(model, other->groupIndex) >= 3) {
            s = Add(s, AtRarity(full->energy, OwnedRarity(userData, other->towerId)));
        }
    }
    // Savings of the covering towers add up as percentages: a price of 40 with 25% and 10% is 65 *
    // 40 / 100 = 26. A product below 100, including a negative one when the savings pass 100%,
    // costs 1; the upper limit is 999.
    const int64_t x = (100 - static_cast<int64_t>(s)) * c;
    return x < 100 ? 1 : static_cast<int32_t>(std::min<int64_t>(x / 100, 999));
}

int32_t GetSkillCoolTime(const UserData& userData, const BattleModel& model, const TowerStatus& tower) {
    const int32_t interval = AtRarity(tower.skillData->interval, OwnedRarity(userData, tower.towerId));
    // The reduction is held to 0 through 81, so at least 19% of the interval remains: 1000 becomes
    // 700 at 30 and 190 at 95.
    return Saturate((100 - static_cast<int64_t>(std::clamp(model.skillCoolTime.value(), 0, 81))) * interval / 100);
}

int32_t GetSkillTime(const UserData& userData, const BattleModel& model, const TowerStatus& tower) {
    int32_t t = AtRarity(tower.skillData->time, OwnedRarity(userData, tower.towerId));
    ForEachFullPowerFor(model, userData, tower.towerId, [&](const TowerFullPowerData& row, int32_t fullTowerId) {
        if (row.type == 17) {
            const auto addition =
                static_cast<float>(AtRarity(row.skill_time_addition, OwnedRarity(userData, fullTowerId)));
            // Each matching row extends the time already extended, so additions compound: 1000
            // with two rows of 50 goes to 1500 and then 2250.
            t = Add(t, static_cast<int32_t>(addition / 100.0F * static_cast<float>(t)));
        }
    });
    return t;
}

int32_t GetPowerupCost(const BattleModel& model, const UserData& userData, const TowerData& towerData,
                       int32_t currentPowerUp, bool bonusArea) {
    // The step is priced from the tower's cost: 150% for the first, 200% for the second and 300%
    // from there on. A cost of 100 gives 150, 200 and 300.
    const int32_t f = currentPowerUp == 0 ? 150 : currentPowerUp == 1 ? 200 : 300;
    const int32_t base = Percent(TowerDataLogic::GetCost(towerData.id, OwnedRarity(userData, towerData.id)), f);
    int32_t c = model.powerUpCost.value();
    if (IsRankingBonusTower(model, userData, towerData.id)) {
        c = Add(c, BonusCostSaving);
    }
    if (bonusArea) {
        c = Add(c, BonusCostSaving);
    }
    // A discount sum of zero or less leaves the base price, so a negative model value cannot raise
    // it.
    if (c <= 0) {
        return base;
    }
    // Discounts add up and stop at 90%. A base of 150 with 10 from the model, 30 for ranking and
    // 30 for the bonus area pays 30%, which is 45.
    c = std::min(c, 90);
    return Percent(base, 100 - c);
}

void PowerUp(BattleModel& model, const UserData& userData, const TowerStatus& tower) {
    auto& count = model.powerUp.at(static_cast<size_t>(tower.groupIndex));
    // The price depends on the current count, so it must be worked out before the count is raised;
    // the other way round, the first power-up would be charged at the second step's rate.
    const int32_t cost = GetPowerupCost(model, userData, *tower.towerData, count.value(), tower.bonusArea);
    model.energy.SetValue(model.energy.value() - cost);
    count.SetValue(count.value() + 1);
}

// Clears the slot's count, so the next tower there starts at the first price step and any
// full-power bonus from the slot ends. Energy is not touched.
void UnDeply(BattleModel& model, const UserData& /*userData*/, const TowerStatus& tower) {
    model.powerUp.at(static_cast<size_t>(tower.groupIndex)).SetValue(0);
}

// Ranking data with id 0 counts as no ranking, the same as a null record.
bool IsRankingBonusTower(const BattleModel& model, const UserData& userData, int32_t towerId) {
    if (!model.isRankingBattle || userData.rankingBattleData == nullptr || userData.rankingBattleData->id == 0) {
        return false;
    }
    const auto ranking = userData.rankingBattleData->GetRankingData();
    return ranking != nullptr && TowerDataLogic::IsRankingBonus(*ranking, towerId);
}

int32_t GetRankingBonusCount(const BattleModel& model, const UserData& userData, TowerList covering) {
    const auto stage = StageDataHolder::Instance().Find(model.stageId, nullptr);
    // The stage's own row decides here, not the model's isRankingBattle flag. The null default
    // lets an unknown stage id end in 0.
    if (stage == nullptr || !stage->IsRankingStage() || userData.rankingBattleData == nullptr) {
        return 0;
    }
    const auto ranking = userData.rankingBattleData->GetRankingData();
    if (ranking == nullptr) {
        return 0;
    }
    return static_cast<int32_t>(std::count_if(covering.begin(), covering.end(), [&](const TowerStatus* tower) {
        return TowerDataLogic::IsRankingBonus(*ranking, tower->towerId);
    }));
}

std::pair<int32_t, int32_t> GetEnemyStatus(const EnemyData& enemy, EnemyStatus::BuffType buffType, int32_t enemyLv,
                                           const BattleModel& model, int32_t hpBuffValuePercent) {
    int32_t hp = enemy.hp;
    int32_t armour = enemy.armour;
    // Only enemies with armour below TOTEMO_KATAI gain hp by level: 6% per level above the first,
    // so 100 hp at level 11 becomes 160. The armour growth further down applies to all of them.
    if (armour < TOTEMO_KATAI) {
        hp = Add(hp, Percent(hp, Saturate(6LL * enemyLv - 6)));
    }
    if (model.isCoinRush && enemy.boss) {
        const auto rush = CoinRushDataHolder::Instance().FindByStageId(model.stageId);
        const int32_t base = hp;
        // The coin-rush factor is a whole multiplier, not a percentage, and comes before the buff:
        // 160 times 3 is 480, and a 50% buff then makes it 720.
        hp = Saturate(static_cast<int64_t>(hp) * (enemy.id == ENEMY_ID_CAP ? rush->hp_cap : rush->hp_boss));
        Log::Debug(fmt::format("コインラッシュはボス強化:ベースhp={}, hp={}", base, hp));
    }
    if (buffType == EnemyStatus::BuffType::HP_UP) {
        hp = Add(hp, Percent(hp, hpBuffValuePercent));
    }
    // Armour grows by 2% per level above the first, so 50 at level 11 becomes 60.
    armour = Add(armour, Percent(armour, Saturate(2LL * enemyLv - 2)));
    return {hp, armour};
}

int32_t AddCoin(BattleModel& model, int32_t coin) {
    const auto rush = CoinRushDataHolder::Instance().FindByStageId(model.stageId);
    // The total stops at the stage's max_coin: 95 plus 10 under a cap of 100 stores and returns
    // 100.
    model.coin.SetValue(std::min(Add(model.coin.value(), coin), rush->max_coin));
    return model.coin.value();
}

int32_t GetBattleStartEneregy(const UserData& userData) {
    return Add(UserDataLogic::GetStartEnergy(userData.playerLv.value()), TowerDataLogic::GetSkillEnergy(userData));
}

// Returns the number of owned towers at rarity 6, one for each; null entries are skipped.
int32_t GetRare6AttackBonus(const UserData& userData) {
    int32_t count = 0;
    for (const auto& [id, tower] : userData.tower) {
        if (tower != nullptr && tower->rarity.value() == 6) {
            ++count;
        }
    }
    return count;
}

}  // namespace Vesk::BattleLogic
