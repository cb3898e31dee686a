#pragma once

// A boss's skills. Each fixed step it counts time and, when the boss stands well inside the field and far enough from
// both ends of its route, casts the skill its row names: a summon, a seal of the energy accrual, a shield, a rush or a
// buffed summon. Skill routines run on this component and end with the boss's node. At most 50 skills a boss.

#include <cstdint>

#include "engine/Component.h"

namespace Vesk {

class EnemyScript;

class EnemyBossScript : public Component {
public:
    inline static constexpr int32_t MAX_SKILL_COUNT = 50;
    inline static constexpr float ENERGY_RECOVER_STOP = 5.0F;
    inline static constexpr float SKILL4_RUN_TIME = 3.0F;

    int32_t SkillCount() const { return _summonSkillCount; }

protected:
    void OnEnable() override;
    void OnFixedStep() override;

private:
    bool BeginSkill();
    Routine<> CommonEnd();
    Routine<> WaitWhileStopped();
    Routine<> SummonRoutine(int32_t enemyId, int32_t count, float anime, float interval, bool buffed);
    Routine<> FixedSkill2Coro();
    Routine<> FixedSkill3Coro();
    Routine<> FixedSkill4Coro();

    Ref<EnemyScript> _enemyScript;
    float _intervalTime = 0.0F;
    int32_t _summonSkillCount = 0;
    float _runTime = 0.0F;
    bool _casting = false;
};

/// The small HP bar above an enemy: hidden at full hp without debuffs, a fill of the hp's share, and an icon for a
/// running stop (before a slow).
class EnemyHpMeterScript : public Component {
public:
    enum class Debuff { None = 0, Slow = 1, Stop = 2 };

    void Init(const EnemyScript& enemy);
    void UpdateMeter(const EnemyScript& enemy);

    bool meterShown = false;
    int32_t fillWidth = 0;
    int32_t maxSize = 52;
    Debuff debuff = Debuff::None;

private:
    int32_t _displayHp = -1;
};

}  // namespace Vesk
