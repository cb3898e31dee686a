#pragma once

// The wave machine and the enemies. It preloads every enemy template that the stage can need, waits for a start
// button, spawns each wave's groups on the fixed step, waits for the field to empty and moves to the next wave; after
// the last listed wave it reports clear (a ranking battle repeats the list with rising levels instead). It keeps the
// living enemies in spawn order, answers the towers' target queries, takes every hit's damage and pays the kill
// rewards. Its routines end with the battle scene.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/StageData.h"
#include "engine/Component.h"

namespace Vesk {

class BattleManager;
class EnemyScript;
struct BattleDamageInfo;

/// What the battle needs of an enemy's template: which enemy it makes and whether it carries the boss component.
struct EnemyTemplate {
    int32_t enemyId = 0;
    bool bossComponent = false;
};

class EnemyManager : public Component {
public:
    inline static constexpr int32_t DAMAGE_COIN = 800;

    struct EnemyGroupState {
        int32_t waveIndex = 0;
        int32_t index = 0;
        int32_t count = 0;
        int32_t max = 0;
        const NewWaveEnemyGroup* group = nullptr;
    };

    /// One step: preloads the templates and enters the first wave wait.
    Routine<> Init();
    void StartWave();
    void WaveWaitMode();
    bool IsClear() const { return _isEnemyFinish && _enemyList.empty(); }
    Routine<> PemberlynPower();

    bool EnemyGroupLogic(EnemyGroupState& state, double time);
    void CreateEnemy(EnemyGroupState& state);
    std::shared_ptr<EnemyScript> SummonEnemy(int32_t enemyId, int32_t routeIndex, int32_t subRouteIndex,
                                             int32_t enemyLv, float distance, int32_t buffType,
                                             std::optional<EnemySummonData> summonData);

    /// Living enemies strictly within `range` of a point, in spawn order, written into `out` (emptied first).
    void FindAttackableEnemy(glm::vec2 localPos, int32_t range, std::vector<std::shared_ptr<EnemyScript>>& out) const;
    std::vector<std::shared_ptr<EnemyScript>> FindAttackableEnemy(glm::vec2 localPos, int32_t range) const;
    std::vector<std::shared_ptr<EnemyScript>> FindAllEnemy() const;
    size_t LivingEnemyCount() const;
    const std::vector<std::shared_ptr<EnemyScript>>& Enemies() const { return _enemyList; }

    void DamageReceive(const BattleDamageInfo& info, int32_t damage, int32_t piercingDamage);
    void DestroyEnemy(int32_t towerId, EnemyScript& enemy, glm::vec2 fromLocalPos, int32_t energyUp);
    void EscapeEnemy(EnemyScript& enemy);

    /// Loads an enemy's template unless it is loaded; a missing one is a fault.
    void LoadTemplate(int32_t enemyId);

    int32_t currentWaveIndex = 0;
    /// The layout's wave list, taken at set-up; it lives with the layout, as long as the battle.
    const std::vector<NewWaveData>* _newWaveData = nullptr;
    std::map<int32_t, EnemyTemplate> enemyTemplates;
    Ref<Node> _enemyParent;
    int32_t _enemyNo = 1;

private:
    Routine<> EnemyCreate(int32_t waveIndex);
    const std::vector<NewWaveData>& Waves() const;
    int32_t WaveCount() const;
    Routine<> TutorialFirstKill();

    bool _isEnemyFinish = false;
    bool _waveRunning = false;
    std::vector<std::shared_ptr<EnemyScript>> _enemyList;
};

}  // namespace Vesk
