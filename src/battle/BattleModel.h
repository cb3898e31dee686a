#pragma once

// The observable state of one battle. The battle controller owns one for the length of the scene; a battle skip
// builds one of its own to price its result. Every observable field tells its listeners only of real changes and
// calls a new listener once at once. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

#include "core/ObservableProperty.h"
#include "framework/ISoundManager.h"

namespace Vesk {

class UserData;
class GroupingInfo;

class BattleModel {
public:
    static constexpr int32_t SLOT_COUNT = 8;

    int32_t stageId = 0;
    int32_t exLevel = 0;
    IntProperty gameSpeed{0};
    bool isRankingBattle = false;
    bool isEventBattle = false;
    bool isCoinRush = false;
    IntProperty rankingScore{0};
    FloatProperty rankingTimer{0.0F};
    IntProperty coin{0};
    IntProperty destroyCount{0};
    IntProperty hp{0};
    IntProperty maxHp{0};
    IntProperty energy{0};
    IntProperty currentWave{0};
    IntProperty maxWave{0};
    BoolProperty recoveryEnergy{true};
    IntProperty allTowerDamageRare6{0};
    IntProperty allTowerDamage{0};
    IntProperty allTowerRange{0};
    IntProperty skillCoolTime{0};
    IntProperty energyUp{0};
    IntProperty powerUpCost{0};
    IntProperty formationCriticalDamage{0};
    FloatProperty energyRecoveryStop{0.0F};
    IntProperty RerollCount{-1};
    std::array<IntProperty, SLOT_COUNT> powerUp{};
    std::array<BoolProperty, SLOT_COUNT> used{};
    std::shared_ptr<GroupingInfo> currentGroupingInfo;
    std::set<int32_t> usedSkill;
    std::map<int32_t, int32_t> beforeBattleLove;
    ISoundManager::Bgm battleBgm = ISoundManager::Bgm::Battle;

    /// Fills the model for a stage: hit points, start energy, formation bonuses, the battle kind, the rerolls.
    /// `startTime` is the run record's start (Unix ms), against which the monthly pass is tested.
    void Init(UserData& userData, int32_t stageId, int32_t exLevel, bool isChallenge, bool isSkip, int64_t startTime);

    /// The tower id of a formation slot, or 0 for an empty one or a slot past the formation's end.
    int32_t SlotTowerId(int32_t slot) const;
};

}  // namespace Vesk
