#pragma once

// One enemy on the field. Each fixed step it walks its sub-route towards the base, slowed, stopped or knocked back by
// hits; it dies and flies off the screen, or reaches the base and hurts it. Its position is in the battle field's
// space (its parent stands at the field's origin). It lives in the enemy manager's list from its creation to its kill
// or escape; after a kill it flies off for at most 5 s of game time and is then destroyed. Destroy callbacks run once,
// in registration order, when its node is destroyed.
//
// Its figure (the walk and cast animation players, the shadow and the root that spins in the fly-off) is made by the
// field's view before `Init` and handed over with `SetAnimRoot` and `SetSkillAnimRoot`; the enemy then plays it as
// its state and facing change. An enemy without a figure fights the same battle: nothing it draws feeds the rules.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "battle/BattleUnits.h"
#include "battle/StageData.h"
#include "engine/Component.h"

namespace Vesk {

class AnimationPlayer;
class BattleManager;
class EnemyHpMeterScript;
class SpriteRenderer;

class EnemyScript : public Component, public EnemyStatus {
public:
    enum class State : int32_t { NORMAL = 0, SKILL = 1, STOP_NORMAL = 2, STOP_SKILL = 3 };
    inline static constexpr const char* AnimeRight = "r";
    inline static constexpr const char* AnimeLeft = "l";

    void Init(int32_t enemyId, int32_t enemyNo, std::shared_ptr<const StageLayout> layout, int32_t routeIndex,
              int32_t subRouteIndex, int32_t level, float startDistance, BuffType buff,
              std::optional<EnemySummonData> summonData);

    void Slow(float attackSlow);
    void Stop(float time, bool isSkill);
    void Knockback(int32_t knockback);
    /// Starts the fly-off away from a point of the field.
    void DestroyEnemy(glm::vec2 fromLocalPos);
    /// The remaining route of this enemy less the other's, truncated: the enemy nearer the base first.
    int32_t CompareTo(const EnemyScript& other) const;
    void AddDestroyCallback(std::function<void(EnemyScript&)> action);
    /// The marks: the buff from the set-up on (under `_buffAnimParent`), a debuff when one takes hold.
    void ShowBuffEffect();
    void ShowDebuffEffect();
    /// The shield shows exactly while the enemy lives and its shield holds.
    void UpdateShield();
    /// Takes the walk's player: it goes on the enemy's drawing layer and walks the way the enemy faces.
    void SetAnimRoot(AnimationPlayer* player);
    /// Takes the cast's player, hidden until a cast.
    void SetSkillAnimRoot(AnimationPlayer* player);
    /// After a move from `oldX` to `newX`: a sideways move turns the walk to that side.
    void SetImageDirection(float oldX, float newX);
    /// The name of the facing clip now playing ("r" or "l"); empty before the first sideways move.
    std::string_view CurrentAnimeName() const;

    State state() const { return _state; }
    void SetState(State state);
    bool isRun() const { return _isRun; }
    void SetRun(bool run);
    glm::vec2 LocalPos() const;
    bool IsFlyingOff() const { return _flyingOff; }

    const NewWaveRoute* waveRoute = nullptr;
    const EnemyRoute* enemyRoute = nullptr;
    int32_t routeIndex = 0;
    std::optional<EnemySummonData> enemySummonData;
    int32_t damageCoin = 0;
    /// The index of the facing clip in the walk's animation: -1 before the first sideways move.
    int32_t _currentAnimeNo = -1;
    Ref<AnimationPlayer> _animRoot;
    Ref<AnimationPlayer> _skillAnimRoot;
    /// What spins as the fallen enemy flies off, and its shadow, which stays on the ground (it goes at once).
    Ref<Node> _rotationRoot;
    Ref<Node> _shadow;
    /// The drawing layer of the figure's players.
    std::string _sortingLayername = "BattleGround";
    /// The marks the enemy makes of itself.
    std::string _enemyDebuffEffectTemplate = "Battle/EnemyDebuffEffect";
    std::string _enemyBuffEffectTemplate = "Battle/EnemyBuffEffect";
    Ref<EnemyHpMeterScript> _hpMeter;
    /// The shield's picture, made by the field's view; none where nothing is drawn.
    Ref<Node> _shieldEffectObject;
    /// Where the buff mark hangs; it swaps sides when the enemy turns, so the mark stays behind its head.
    Ref<Node> _buffAnimParent;
    float _destroyTime = 0.0F;
    glm::vec2 _destroyVelocity{0.0F};

protected:
    void OnFixedStep() override;
    void OnDestroy() override;

private:
    void RefreshAnime(State state, State oldState);
    void RunCallback(bool oldValue, bool newValue);
    void ResumeAnime();
    void EndSkillAnime();
    void Place();
    Routine<> FlyOffRoutine();
    float ResistedValue(float value, int32_t resistance) const;

    std::shared_ptr<const StageLayout> _layout;
    State _state = State::NORMAL;
    bool _isRun = false;
    float _knockback = 0.0F;
    bool _flyingOff = false;
    std::vector<std::function<void(EnemyScript&)>> _callbacks;
};

/// A boss's shield bubble: it pulses, fully seen once every 2 s and half seen between.
class EnemyShield : public Component {
public:
    Ref<SpriteRenderer> _image;
    float _time = 0.0F;

protected:
    void OnFrame() override;
};

}  // namespace Vesk
