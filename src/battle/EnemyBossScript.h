#pragma once

// A boss's skills. Each fixed step it counts time and, when the boss stands well inside the field and far enough from
// both ends of its route, casts the skill its row names: a summon, a seal of the energy accrual, a shield, a rush or a
// buffed summon. Skill routines run on this component and end with the boss's node. At most 50 skills a boss.

#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace Vesk {

class EnemyScript;
class SpriteRenderer;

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
    Routine<> FixedSkill1Coro();
    Routine<> FixedSkill2Coro();
    Routine<> FixedSkill3Coro();
    Routine<> FixedSkill4Coro();
    Routine<> FixedSkill5Coro();

    Ref<EnemyScript> _enemyScript;
    float _intervalTime = 0.0F;
    int32_t _summonSkillCount = 0;
    float _runTime = 0.0F;
    bool _casting = false;
};

/// The small HP bar above an enemy: hidden at full hp without debuffs, a fill of the hp's share, and an icon for a
/// running stop (before a slow). A boss's bar is the larger frame; near the top of the screen it moves down to the
/// boss's feet, and back once the boss is well below, so it is never cut off. The numbers work without any drawing;
/// the parts are the field view's, handed over by `Attach`.
class EnemyHpMeterScript : public Component {
public:
    enum class Debuff { None = 0, Slow = 1, Stop = 2 };
    enum class HpPosition { Up = 0, Bottom = 1 };
    /// A boss's bar goes down when it would stand this high on the screen, and up again below the lower mark.
    inline static constexpr float _bossHpChangePosYMax = 300.0F;
    inline static constexpr float _bossHpChangePosYMin = 250.0F;

    void Init(EnemyScript& enemy);
    void UpdateMeter();
    void SetDebuffIcon(Debuff d);
    void ChangePosition();
    /// Takes the bar's parts (found by name under `meter`) and draws them as the numbers stand.
    void Attach(Node& meter);

    bool meterShown = false;
    int32_t fillWidth = 0;
    Debuff debuff() const { return _debuff; }
    HpPosition hpPosition() const { return _hpPos; }
    int32_t maxSize() const { return _maxSize; }

    Ref<Node> _meter;
    Ref<Node> _normalRoot;
    Ref<Node> _bossRoot;
    Ref<SpriteRenderer> _normalHpImage;
    Ref<SpriteRenderer> _bossHpImage;
    Ref<SpriteRenderer> _normalDebuffIcon;
    Ref<SpriteRenderer> _bossDebuffIcon;
    std::string _slowSprite = "Battle/icon_slow";
    std::string _stopSprite = "Battle/icon_stop";
    std::string _normalHpBuffSprite = "Battle/hp_buff";
    std::string _bossHpBuffSprite = "Battle/hp_buff";

protected:
    void OnFrame() override;

private:
    void ChooseFrame();
    void DrawFill();

    Ref<EnemyScript> _enemyscript;
    Ref<SpriteRenderer> _currentHpImage;
    Ref<SpriteRenderer> _currentDebuffIcon;
    int32_t _maxSize = 52;
    int32_t _displayHp = -1;
    Debuff _debuff = Debuff::None;
    HpPosition _hpPos = HpPosition::Up;
    float _defaultHpPosY = 0.0F;
    /// The fill's width in its own sprite at scale 1.
    float _fillSpriteWidth = 1.0F;
};

}  // namespace Vesk
