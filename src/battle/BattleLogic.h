#pragma once

// The battle's numbers: what a tower hits for, how far it reaches and how many enemies it takes, its slow, the
// prices of power-ups and skills, skill durations and cool times, enemy hp and armour by level, the armour reduction,
// the start energy, coin-rush coins and the ranking bonus.
//
// Every formula is pure 32-bit integer arithmetic on the master tables, the battle model and the towers given; a
// percent term is the product first, then the division, truncated towards zero, each term by itself. Products are
// formed in 64 bits so that no intermediate overflows, and the result is brought back into 32 bits. Nothing here draws
// a random number. Per-rarity arrays are read at rarity - 1; rarity means the player's owned rarity unless a formula
// says base rarity. "Covering" towers are the deployed towers whose range reaches a point (at most the range), the
// tower itself included; callers pass them in placing order.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include <glm/vec2.hpp>

#include "battle/BattleUnits.h"
#include "data/user/BattleMaxHp.h"  // IWYU pragma: export

namespace Vesk {

class BattleModel;
class UserData;
class TowerScript;
struct BattleDamageInfo;
struct TowerBattleSkillData;

namespace BattleLogic {

inline constexpr int32_t ENEMY_ID_CAP = 10001;
inline constexpr int32_t BonusCostSaving = 30;
inline constexpr int32_t MAX_DAMAGE = 49999;
inline constexpr int32_t TOTEMO_KATAI = 9999;

using TowerList = std::span<const TowerStatus* const>;

/// x * p / 100, the product in 64 bits, truncated towards zero, saturated to 32 bits.
int32_t Percent(int32_t x, int32_t p);

/// The owned rarity of a tower (1 to 6).
int32_t OwnedRarity(const UserData& userData, int32_t towerId);

// Skill-id sets.
bool IsAttackBoostSkill(int32_t skillId);
bool IsRangeBoostSkill(int32_t skillId);
bool IsSlowSkill(int32_t skillId);
inline constexpr int32_t SLOW_AURA_SKILL = 300;

/// (damage, piercing damage) of one hit of `baseAttack`; the piercing part is always 0.
std::pair<int32_t, int32_t> GetDamage(const BattleModel& model, int32_t baseAttack, const BattleDamageInfo& info);
/// What a hit does to an enemy after armour and shield; criticals ignore both.
int32_t GetDamageReduction(const EnemyStatus& enemy, int32_t baseDamage, int32_t piercingDamage, bool isCritical);

int32_t GetBattleTowerAttack(const BattleModel& model, const UserData& userData, const TowerStatus& tower,
                             int32_t powerUpCount, TowerList rangeTower);
int32_t GetBattleTowerRange(const BattleModel& model, const UserData& userData, const TowerStatus& tower,
                            int32_t powerUpCount);
int32_t GetBattleTarget(const BattleModel& model, const UserData& userData, const TowerStatus& tower);
float GetBattleAttackSlowTime(const UserData& userData, const TowerStatus& tower, TowerList rangeTower);
bool IsFullPowerTarget(const BattleModel& model, const UserData& userData, int32_t fullTowerId, int32_t towerId);

std::shared_ptr<const TowerBattleSkillData> GetSkillData(int32_t towerId);
/// The skill's price before the bonus-area and full-power savings (the deploy note shows it).
int32_t GetSkillCost(const BattleModel& model, const UserData& userData, int32_t towerId);
/// The price actually paid, with the bonus-area halving and the savings of covering full-power type-60 towers.
int32_t GetSkillCost(const BattleModel& model, const UserData& userData, const TowerStatus& tower, TowerList covering);
int32_t GetSkillCoolTime(const UserData& userData, const BattleModel& model, const TowerStatus& tower);
int32_t GetSkillTime(const UserData& userData, const BattleModel& model, const TowerStatus& tower);
/// Pays the skill and starts its cool-down and, for skills of type 1 and 2, its duration.
void UseSkill(BattleModel& model, const UserData& userData, TowerScript& tower);

int32_t GetPowerupCost(const BattleModel& model, const UserData& userData, const TowerData& towerData,
                       int32_t currentPowerUp, bool bonusArea);
/// Pays the next power-up and raises the count. The caller has checked the energy.
void PowerUp(BattleModel& model, const UserData& userData, const TowerStatus& tower);
void UnDeply(BattleModel& model, const UserData& userData, const TowerStatus& tower);

bool IsRankingBonusTower(const BattleModel& model, const UserData& userData, int32_t towerId);
/// The number of ranking-bonus towers among those covering a point; 0 outside a ranking stage.
int32_t GetRankingBonusCount(const BattleModel& model, const UserData& userData, TowerList covering);

/// (hp, armour) of an enemy at a level, with the coin-rush boss multipliers and the hp buff.
std::pair<int32_t, int32_t> GetEnemyStatus(const EnemyData& enemy, EnemyStatus::BuffType buffType, int32_t enemyLv,
                                           const BattleModel& model, int32_t hpBuffValuePercent);
int32_t AddCoin(BattleModel& model, int32_t coin);
int32_t GetBattleStartEneregy(const UserData& userData);
int32_t GetRare6AttackBonus(const UserData& userData);

}  // namespace BattleLogic

}  // namespace Vesk
