#pragma once

// The numbers behind towers and battles: towers, rarities, player levels, affection levels, skills, full-power
// effects, enemies and mid-battle boons.
//
// Per-rarity arrays are indexed by the tower's current rarity minus 1. A skill or full-power row leaves out the
// arrays it does not use, so those are optional here; an index outside an array reads as 0.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Constants.h"
#include "data/master/AbstractDataHolder.h"

namespace Vesk {

class UserData;
struct TowerBattleSkillData;
struct TowerFullPowerData;

using RarityArray = std::optional<std::vector<int32_t>>;

/// The value of a per-rarity array at `rarity` (1 to 6); 0 when the array is absent or too short.
int32_t AtRarity(const RarityArray& values, int32_t rarity);

struct TowerData : AbstractData {
    bool sale = false;
    int32_t rarity = 0;
    int32_t rarity_max = 0;
    bool pomb = false;
    bool chdw = false;
    bool wimb = false;
    bool brnt = false;
    int32_t unlock_condition_stage = 0;
    int32_t type = 0;
    int32_t cost = 0;
    int32_t attack = 0;
    int32_t attack_star6 = 0;
    int32_t multi_target = 0;
    int32_t interval = 0;
    int32_t attack_start_time = 0;
    int32_t attack_move = 0;
    int32_t attack_return_time = 0;
    int32_t range = 0;
    int32_t splash = 0;
    int32_t slow = 0;
    int32_t kb = 0;
    int32_t critical = 0;
    int32_t stop = 0;
    int32_t energy_up = 0;
    int32_t energy_up_auto = 0;
    int32_t formation_energy = 0;
    int32_t formation_shield = 0;
    int32_t formation_critical_damage = 0;
    int32_t skill_id = 0;
    int32_t full_power_id = 0;
    VESK_FIELDS_BASE(AbstractData, sale, rarity, rarity_max, pomb, chdw, wimb, brnt, unlock_condition_stage, type, cost,
                     attack, attack_star6, multi_target, interval, attack_start_time, attack_move, attack_return_time,
                     range, splash, slow, kb, critical, stop, energy_up, energy_up_auto, formation_energy,
                     formation_shield, formation_critical_damage, skill_id, full_power_id)
    VESK_MASTER_ROW()

    bool IsUnlocked(const UserData& userData) const;
    /// The full-power and skill rows; raise KeyNotFound when their tables lack them.
    std::shared_ptr<const TowerFullPowerData> fullPowerData() const;
    std::shared_ptr<const TowerBattleSkillData> battleSkillData() const;
    std::string name() const;
    std::string note() const;
    /// Whether the tower may join a battle in that challenge mode.
    bool IsChallengeEnabled(Constants::ChallengeMode challengeMode) const;
    /// More than one of the four character flags is set.
    bool IsMultiType() const;
};

struct RarityData : AbstractData {
    int32_t lvup_coin = 0;
    int32_t price_medal = 0;
    int32_t awake_medal = 0;
    int32_t awake_coin = 0;
    int32_t happy_medal = 0;
    int32_t type1 = 0;
    int32_t type2 = 0;
    int32_t type3 = 0;
    int32_t type4 = 0;
    VESK_FIELDS_BASE(AbstractData, lvup_coin, price_medal, awake_medal, awake_coin, happy_medal, type1, type2, type3,
                     type4)
    VESK_MASTER_ROW()
};

struct LevelData : AbstractData {
    int32_t xp = 0;
    int32_t stamina = 0;
    int32_t shield = 0;
    int32_t energy = 0;
    VESK_FIELDS_BASE(AbstractData, xp, stamina, shield, energy)
    VESK_MASTER_ROW()
};

struct TowerLoveData : AbstractData {
    int32_t love = 0;
    int32_t lv_max = 0;
    VESK_FIELDS_BASE(AbstractData, love, lv_max)
    VESK_MASTER_ROW()
};

struct TowerBattleSkillData : AbstractData {
    int32_t type = 0;
    int32_t target = 0;
    RarityArray cost;
    RarityArray interval;
    RarityArray time;
    RarityArray attack;
    RarityArray range;
    RarityArray multi;
    RarityArray damage;
    RarityArray splash;
    RarityArray slow;
    RarityArray kb;
    RarityArray stop;
    RarityArray critical;
    RarityArray stop_rate;
    RarityArray bullet_hit_size;
    RarityArray damage_up_to_slow;
    RarityArray damage_up_to_stop;
    bool boss_first = false;
    VESK_FIELDS_BASE(AbstractData, type, target, cost, interval, time, attack, range, multi, damage, splash, slow, kb,
                     stop, critical, stop_rate, bullet_hit_size, damage_up_to_slow, damage_up_to_stop, boss_first)
    VESK_MASTER_ROW()

    /// `interval` at the rarity, as decimal text.
    std::string GetInterval(int32_t rarity) const;
    /// The skill's description at the rarity.
    std::string GetNoteText(int32_t rarity) const;
};

struct TowerFullPowerData : AbstractData {
    int32_t type = 0;
    int32_t target = 0;
    RarityArray attack;
    RarityArray range;
    RarityArray multi;
    RarityArray splash;
    RarityArray slow;
    RarityArray critical;
    RarityArray stop;
    RarityArray skill_time_addition;
    RarityArray energy;
    RarityArray energy_up_auto;
    VESK_FIELDS_BASE(AbstractData, type, target, attack, range, multi, splash, slow, critical, stop,
                     skill_time_addition, energy, energy_up_auto)
    VESK_MASTER_ROW()
};

struct EnemyData : AbstractData {
    bool boss = false;
    int32_t speed = 0;
    int32_t attack = 0;
    int32_t hp = 0;
    int32_t energy = 0;
    int32_t armour = 0;
    int32_t skill_type = 0;
    int32_t skill_interval = 0;
    int32_t skill_anime = 0;
    int32_t summon_enemy_id = 0;
    int32_t summon_count = 0;
    int32_t summon_interval = 0;
    int32_t resist_slow = 0;
    int32_t resist_stop = 0;
    int32_t resist_kb = 0;
    VESK_FIELDS_BASE(AbstractData, boss, speed, attack, hp, energy, armour, skill_type, skill_interval, skill_anime,
                     summon_enemy_id, summon_count, summon_interval, resist_slow, resist_stop, resist_kb)
    VESK_MASTER_ROW()
};

struct SenninData : AbstractData {
    int32_t type = 0;
    int32_t target = 0;
    int32_t effect = 0;
    int32_t effect_max = 0;
    VESK_FIELDS_BASE(AbstractData, type, target, effect, effect_max)
    VESK_MASTER_ROW()
};

extern template class AbstractDataHolder<TowerData>;
extern template class AbstractDataHolder<RarityData>;
extern template class AbstractDataHolder<LevelData>;
extern template class AbstractDataHolder<TowerLoveData>;
extern template class AbstractDataHolder<TowerBattleSkillData>;
extern template class AbstractDataHolder<TowerFullPowerData>;
extern template class AbstractDataHolder<EnemyData>;
extern template class AbstractDataHolder<SenninData>;

class TowerDataHolder final : public AbstractDataHolder<TowerData> {
public:
    /// The towers, in id order, that the user has unlocked.
    std::vector<Row> FindUnlockedTowers(const UserData& userData);
    Row FindByUnlockConditionStageId(int32_t stageId);

    VESK_MASTER_TABLE(TowerDataHolder)
};

class RarityDataHolder final : public AbstractDataHolder<RarityData> {
    VESK_MASTER_TABLE(RarityDataHolder)
};

class LevelDataHolder final : public AbstractDataHolder<LevelData> {
    VESK_MASTER_TABLE(LevelDataHolder)
};

class TowerLoveDataHolder final : public AbstractDataHolder<TowerLoveData> {
public:
    /// The highest affection level whose `love` is at most `lovePoint` (rows are ascending), or nullptr.
    Row FindLevel(int32_t lovePoint);

    VESK_MASTER_TABLE(TowerLoveDataHolder)
};

class TowerBattleSkillDataHolder final : public AbstractDataHolder<TowerBattleSkillData> {
    VESK_MASTER_TABLE(TowerBattleSkillDataHolder)
};

class TowerFullPowerDataHolder final : public AbstractDataHolder<TowerFullPowerData> {
    VESK_MASTER_TABLE(TowerFullPowerDataHolder)
};

class EnemyDataHolder final : public AbstractDataHolder<EnemyData> {
    VESK_MASTER_TABLE(EnemyDataHolder)
};

class SenninDataHolder final : public AbstractDataHolder<SenninData> {
    VESK_MASTER_TABLE(SenninDataHolder)
};

}  // namespace Vesk
