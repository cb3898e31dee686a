/*
 * Implements lookups and texts for towers, their skills and affection levels. A tower row points
 * to its skill and full-power rows by id, and those are fetched from the other holders on each
 * call. Unlock checks combine a tower row with the user state passed in. Values that vary by
 * rarity go through AtRarity, so skill texts can be built even where a row leaves arrays out.
 */
#include "data/master/TowerTables.h"

#include <string>

#include "core/Format.h"
#include "data/master/AbstractDataHolderImpl.h"
#include "data/master/MasterText.h"
#include "data/user/StageProgress.h"
#include "data/user/UserData.h"

namespace Vesk {

VESK_DEFINE_MASTER_TABLE(TowerDataHolder, TowerData, "tower.json")
VESK_DEFINE_MASTER_TABLE(RarityDataHolder, RarityData, "rarity.json")
VESK_DEFINE_MASTER_TABLE(LevelDataHolder, LevelData, "level.json")
VESK_DEFINE_MASTER_TABLE(TowerLoveDataHolder, TowerLoveData, "tower_love.json")
VESK_DEFINE_MASTER_TABLE(TowerBattleSkillDataHolder, TowerBattleSkillData, "tower_battle_skill.json")
VESK_DEFINE_MASTER_TABLE(TowerFullPowerDataHolder, TowerFullPowerData, "tower_full_power.json")
VESK_DEFINE_MASTER_TABLE(EnemyDataHolder, EnemyData, "enemy.json")
VESK_DEFINE_MASTER_TABLE(SenninDataHolder, SenninData, "sennin.json")

int32_t AtRarity(const RarityArray& values, int32_t rarity) {
    // Rarity is 1-based: rarity 3 reads index 2, and rarity 0 gives -1, which the bounds check
    // turns into 0.
    const int32_t index = rarity - 1;
    if (!values || index < 0 || index >= static_cast<int32_t>(values->size())) {
        return 0;
    }
    return (*values)[static_cast<size_t>(index)];
}

namespace {

// The effect values of skill texts show at most one decimal and no zero before or after it: 0.5 as ".5", 2 as "2",
// and 0 as nothing at all.
std::string OneDecimalText(float value) {
    return Format::Number(value, "#.#");
}

}  // namespace

bool TowerData::IsUnlocked(const UserData& userData) const {
    // A condition of 0 or less means the tower is open from the start, so the user's progress is
    // not consulted.
    return unlock_condition_stage <= 0 || UserDataLogic::HasClearedStage(userData, unlock_condition_stage);
}

std::shared_ptr<const TowerFullPowerData> TowerData::fullPowerData() const {
    return TowerFullPowerDataHolder::Instance().Find(full_power_id);
}

std::shared_ptr<const TowerBattleSkillData> TowerData::battleSkillData() const {
    return TowerBattleSkillDataHolder::Instance().Find(skill_id);
}

std::string TowerData::name() const {
    return MasterText::Get("tower_" + std::to_string(id));
}
std::string TowerData::note() const {
    return MasterText::Get("tower_note_" + std::to_string(id));
}

bool TowerData::IsChallengeEnabled(Constants::ChallengeMode challengeMode) const {
    switch (challengeMode) {
        case Constants::ChallengeMode::WIMB:
            return wimb;
        case Constants::ChallengeMode::CHDW:
            return chdw;
        case Constants::ChallengeMode::POMB:
            return pomb;
        case Constants::ChallengeMode::BRNT:
            return brnt;
        default:
            // Modes without a flag of their own, such as ALL, admit every tower.
            return true;
    }
}

bool TowerData::IsMultiType() const {
    // Each flag counts as 0 or 1, so pomb and wimb together give 2 and pass, while a single flag
    // gives 1 and does not.
    return static_cast<int32_t>(pomb) + static_cast<int32_t>(chdw) + static_cast<int32_t>(wimb) +
               static_cast<int32_t>(brnt) >
           1;
}

std::string TowerBattleSkillData::GetInterval(int32_t rarity) const {
    return std::to_string(AtRarity(interval, rarity));
}

// Picks the arguments of the skill's text by which arrays the row carries, then by its type. The
// order of the checks matters, since the first match decides both the number of arguments and
// their meaning, and the text under the key must have placeholders to suit.
std::string TowerBattleSkillData::GetNoteText(int32_t rarity) const {
    const std::string key = "tower_skill_" + std::to_string(id);
    const std::string skillTime = std::to_string(AtRarity(time, rarity));
    // The first array present wins. With time 8 and range 20 at this rarity the arguments are "8"
    // and "20". Presence is tested on the array, not the value, so one too short for the rarity
    // still matches and shows 0.
    for (const RarityArray* values : {&attack, &range, &multi, &damage_up_to_slow, &damage_up_to_stop}) {
        if (values->has_value()) {
            return MasterText::Format(key, {skillTime, std::to_string(AtRarity(*values, rarity))});
        }
    }
    // Reached only when none of the five arrays above is present; here damage takes the first
    // place instead of time.
    if (type == 9) {
        const std::string damageText = std::to_string(AtRarity(damage, rarity));
        if (slow) {
            // Stored in thousandths: 1500 shows as "1.5" and 500 as ".5".
            return MasterText::Format(key, {damageText, OneDecimalText(AtRarity(slow, rarity) / 1000.0f)});
        }
        if (kb) {
            // Unlike slow and stop, kb is not divided by 1000, so 2 shows as "2".
            return MasterText::Format(key, {damageText, OneDecimalText(static_cast<float>(AtRarity(kb, rarity)))});
        }
        if (stop) {
            return MasterText::Format(key, {damageText, OneDecimalText(AtRarity(stop, rarity) / 1000.0f)});
        }
        return MasterText::Format(key, {damageText});
    }
    if (type == 2) {
        return MasterText::Format(key, {skillTime});
    }
    return MasterText::Get(key);
}

std::vector<TowerDataHolder::Row> TowerDataHolder::FindUnlockedTowers(const UserData& userData) {
    std::vector<Row> towers;
    for (const Row& tower : FindAll()) {
        if (tower->IsUnlocked(userData)) {
            towers.push_back(tower);
        }
    }
    return towers;
}

TowerDataHolder::Row TowerDataHolder::FindByUnlockConditionStageId(int32_t stageId) {
    for (const Row& tower : FindAll()) {
        // Compares for equality only, so the first tower in id order wins when several share a
        // stage.
        if (tower->unlock_condition_stage == stageId) {
            return tower;
        }
    }
    return nullptr;
}

TowerLoveDataHolder::Row TowerLoveDataHolder::FindLevel(int32_t lovePoint) {
    Row level;
    for (const Row& row : FindAll()) {
        if (row->love > lovePoint) {
            // Stopping here relies on ascending love. With rows at 0, 10 and 30, 10 points give
            // the second row; points below the first row leave level null.
            break;
        }
        level = row;
    }
    return level;
}

}  // namespace Vesk
