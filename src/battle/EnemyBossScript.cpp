/*
 * Runs a boss's skills and an enemy's HP bar, two components that meet only in the EnemyScript
 * they work on. OnFixedStep keeps the boss's timers and starts a skill routine when the conditions
 * hold; BeginSkill then blocks further casts until the routine restores the state and restarts the
 * interval. For the bar, Init sets the enemy and Attach the drawn parts, UpdateMeter turns hp and
 * debuff times into numbers and drawing, and OnFrame only moves a boss's bar.
 */
#include "battle/EnemyBossScript.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/BattleManager.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyScript.h"
#include "core/Log.h"
#include "data/master/TowerTables.h"
#include "engine/Engine.h"
#include "engine/FixedStepWaitUtil.h"
#include "engine/Node.h"
#include "engine/render/Sprite.h"
#include "engine/world/WorldSprites.h"

namespace Vesk {

namespace {

constexpr float STEP = static_cast<float>(Time::FIXED_STEP);

}  // namespace

void EnemyBossScript::OnEnable() {
    if (!_enemyScript) {
        _enemyScript = GetComponent<EnemyScript>();
        Log::Debug("ボス登場");
    }
}

void EnemyBossScript::OnFixedStep() {
    EnemyScript* boss = _enemyScript.Get();
    if (boss == nullptr || boss->enemyData == nullptr) {
        return;
    }
    // Also counts during a cast, but the end of a skill sets it back to 0, so the interval runs
    // from there to the next cast.
    _intervalTime += STEP;
    if (boss->hp <= 0) {
        return;
    }
    if (boss->shieldTime > 0.0F) {
        boss->shieldTime -= STEP;
        if (boss->shieldTime <= 0.0F) {
            boss->shieldTime = -1.0F;
        }
    }
    if (_runTime > 0.0F) {
        _runTime -= STEP;
        // Switches the run off once, in the step that reaches zero; after that the block is
        // skipped.
        if (_runTime <= 0.0F) {
            boss->SetRun(false);
        }
    }
    const auto& row = *boss->enemyData;
    const glm::vec2 pos = boss->LocalPos();
    const bool inBox = pos.x >= 40.0F && pos.x < 1240.0F && pos.y >= 60.0F && pos.y < 660.0F;
    // The row's interval is in milliseconds, so 8000 means 8 s. On a route of length 2000 the boss
    // casts from distance 200 to 1500, both included, because at least 500 must remain. The box
    // includes its lower edges and excludes its upper ones.
    if (_casting || boss->state() != EnemyScript::State::NORMAL ||
        _intervalTime < static_cast<float>(row.skill_interval) / 1000.0F || !inBox || boss->distance < 200.0F ||
        boss->enemyRoute->maxDistance - boss->distance < 500.0F) {
        return;
    }
    switch (row.skill_type) {
        case 1:
            StartRoutine(FixedSkill1Coro());
            break;
        case 2:
            StartRoutine(FixedSkill2Coro());
            break;
        case 3:
            StartRoutine(FixedSkill3Coro());
            break;
        case 4:
            StartRoutine(FixedSkill4Coro());
            break;
        case 5:
            // FixedSkill5Coro dereferences the summon data, so it may start only when there is
            // some.
            if (boss->enemySummonData) {
                StartRoutine(FixedSkill5Coro());
            }
            break;
        default:
            break;
    }
}

// After true the caller owes the matching end: NORMAL state, interval at 0 and _casting off;
// otherwise OnFixedStep starts no further skill. After false nothing has changed and the caller
// has to leave.
bool EnemyBossScript::BeginSkill() {
    if (_summonSkillCount >= MAX_SKILL_COUNT) {
        return false;
    }
    ++_summonSkillCount;
    _casting = true;
    _enemyScript->SetState(EnemyScript::State::SKILL);
    return true;
}

// Holds a cast between its stages while the boss is stopped; the timed waits themselves run on
// regardless. The Ref is tested again at each step, as the boss may go away meanwhile.
Routine<> EnemyBossScript::WaitWhileStopped() {
    while (_enemyScript && _enemyScript->stopTime > 0.0F) {
        co_await FixedStepWaitUtil::WaitForFixedStep();
    }
}

Routine<> EnemyBossScript::CommonEnd() {
    co_await WaitWhileStopped();
    if (_enemyScript) {
        _enemyScript->SetState(EnemyScript::State::NORMAL);
    }
    _intervalTime = 0.0F;
    _casting = false;
}

Routine<> EnemyBossScript::FixedSkill1Coro() {
    const auto& row = *_enemyScript->enemyData;
    // The row's times are milliseconds and SummonRoutine takes seconds, so 1500 becomes 1.5. With
    // buffed off, the minions take over the boss's own buff type.
    co_await SummonRoutine(row.summon_enemy_id, row.summon_count, static_cast<float>(row.skill_anime) / 1000.0F,
                           static_cast<float>(row.summon_interval) / 1000.0F, false);
}

Routine<> EnemyBossScript::FixedSkill5Coro() {
    // The spawn's own summon data: its minions come buffed.
    const EnemySummonData data = *_enemyScript->enemySummonData;
    // These times are passed on undivided, unlike the row's in FixedSkill1Coro.
    co_await SummonRoutine(data.summonEnemyId, data.summonCount, data.skillAnime, data.summonInterval, true);
}

Routine<> EnemyBossScript::SummonRoutine(int32_t enemyId, int32_t count, float anime, float interval, bool buffed) {
    if (!BeginSkill()) {
        co_return;
    }
    const int32_t skillNo = _summonSkillCount;
    Log::Debug(fmt::format("雑魚召喚-開始({}回目)", skillNo));
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(anime);
    // Read once, after the animation, so the minions of one cast all start at the same distance,
    // 50 further along the route than the boss was then.
    const float d = _enemyScript->distance + 50.0F;
    for (int32_t i = 0; i < count; ++i) {
        // The pause stands only between minions: three at an interval of 0.5 s come 0, 0.5 and 1 s
        // after the animation, if no stop delays them.
        if (i > 0) {
            co_await FixedStepWaitUtil::WaitForFixedStepSeconds(interval);
        }
        co_await WaitWhileStopped();
        // Death cancels the minions still to come. CommonEnd is left out, so the dead boss is not
        // put back to NORMAL, and OnFixedStep starts no skill at 0 hp anyway.
        if (_enemyScript->hp <= 0) {
            Log::Debug(fmt::format("雑魚召喚-{}/{} をキャンセルした", i + 1, count));
            co_return;
        }
        Log::Debug(fmt::format("雑魚召喚-{}/{}", i + 1, count));
        if (auto* battle = BattleManager::Instance()) {
            const auto buff = buffed ? EnemyStatus::BuffType::HP_UP : _enemyScript->buffType;
            battle->enemyManager()->SummonEnemy(enemyId, _enemyScript->routeIndex, 0, _enemyScript->enemyLv, d,
                                                static_cast<int32_t>(buff), _enemyScript->enemySummonData);
        }
    }
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(1.0);
    co_await CommonEnd();
    Log::Debug(fmt::format("雑魚召喚-終了({}回目)", skillNo));
}

Routine<> EnemyBossScript::FixedSkill2Coro() {
    if (!BeginSkill()) {
        co_return;
    }
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(static_cast<float>(_enemyScript->enemyData->skill_anime) /
                                                        1000.0F);
    auto* battle = BattleManager::Instance();
    // Refreshes the seal without adding to it: 2 s left become 5, not 7. A seal already at 5 or
    // more is left alone, and the cast ends without its last second.
    if (battle != nullptr && battle->model.energyRecoveryStop.value() < ENERGY_RECOVER_STOP) {
        co_await WaitWhileStopped();
        Log::Debug(fmt::format("エネルギー回復封印スキル-開始({}回目)", _summonSkillCount));
        battle->model.energyRecoveryStop.SetValue(ENERGY_RECOVER_STOP);
        battle->ShowEnergyStopDebuff();
        co_await FixedStepWaitUtil::WaitForFixedStepSeconds(1.0);
    }
    co_await CommonEnd();
}

Routine<> EnemyBossScript::FixedSkill3Coro() {
    if (!BeginSkill()) {
        co_return;
    }
    const float anime = static_cast<float>(_enemyScript->enemyData->skill_anime) / 1000.0F;
    _enemyScript->slowTime = -1.0F;
    // Covers the animation and the closing second: 1.5 s of animation give 2.5 s. A stop lengthens
    // the cast but not the shield, which OnFixedStep keeps counting down.
    _enemyScript->shieldTime = anime + 1.0F;
    Log::Debug(fmt::format("とてもかたいスキル-開始({}回目)", _summonSkillCount));
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(anime);
    co_await WaitWhileStopped();
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(1.0);
    co_await CommonEnd();
}

Routine<> EnemyBossScript::FixedSkill4Coro() {
    if (!BeginSkill()) {
        co_return;
    }
    // At -1 the countdown is off, so OnFixedStep leaves the run alone during the cast.
    _runTime = -1.0F;
    Log::Debug(fmt::format("突進スキル-開始({}回目)", _summonSkillCount));
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(static_cast<float>(_enemyScript->enemyData->skill_anime) /
                                                        1000.0F);
    co_await WaitWhileStopped();
    co_await FixedStepWaitUtil::WaitForFixedStepSeconds(1.0);
    // Catches a stop that began during the second just waited, so the rush does not start while
    // the boss is held.
    co_await WaitWhileStopped();
    _enemyScript->slowTime = -1.0F;
    _runTime = SKILL4_RUN_TIME;
    _enemyScript->SetRun(true);
    // Ends the cast here without CommonEnd, as the stop is already waited out. The run is switched
    // on before the boss returns to NORMAL, and the new interval counts through the 3 s of the
    // rush.
    _enemyScript->SetState(EnemyScript::State::NORMAL);
    _intervalTime = 0.0F;
    _casting = false;
}

void EnemyHpMeterScript::Init(EnemyScript& enemy) {
    _enemyscript = &enemy;
    _maxSize = enemy.enemyData->boss ? 104 : 52;
    // Stands for nothing drawn yet, so that the first update is not skipped as unchanged.
    _displayHp = -1;
    ChooseFrame();
    UpdateMeter();
}

void EnemyHpMeterScript::Attach(Node& meter) {
    _meter = &meter;
    // The position the node arrives with is taken as the upper one, so it has to be handed over
    // unmoved.
    _defaultHpPosY = meter.transform.position.y;
    _hpPos = HpPosition::Up;
    const auto part = [&meter](const char* name) { return meter.FindDeep(name); };
    _normalRoot = part("NormalRoot");
    _bossRoot = part("BossRoot");
    const auto sprite = [&part](const char* name) {
        Node* node = part(name);
        return Ref<SpriteRenderer>(node != nullptr ? node->GetComponent<SpriteRenderer>() : nullptr);
    };
    _normalHpImage = sprite("NormalFill");
    _bossHpImage = sprite("BossFill");
    _normalDebuffIcon = sprite("NormalDebuffIcon");
    _bossDebuffIcon = sprite("BossDebuffIcon");
    ChooseFrame();
    // Draw the numbers as they stand now, the icon too.
    const Debuff shown = _debuff;
    // SetDebuffIcon skips an unchanged value. Without this reset and the hiding below, new parts
    // would keep whatever icon state they came with.
    _debuff = Debuff::None;
    if (SpriteRenderer* icon = _currentDebuffIcon.Get()) {
        icon->GetNode().SetActive(false);
    }
    SetDebuffIcon(shown);
    meter.SetActive(meterShown);
    DrawFill();
}

void EnemyHpMeterScript::ChooseFrame() {
    const EnemyScript* enemy = _enemyscript.Get();
    if (enemy == nullptr) {
        return;
    }
    const bool boss = enemy->enemyData->boss;
    if (Node* root = _bossRoot.Get()) {
        root->SetActive(boss);
    }
    if (Node* root = _normalRoot.Get()) {
        root->SetActive(!boss);
    }
    _currentHpImage = boss ? _bossHpImage : _normalHpImage;
    _currentDebuffIcon = boss ? _bossDebuffIcon : _normalDebuffIcon;
    if (SpriteRenderer* fill = _currentHpImage.Get()) {
        if (enemy->buffType == EnemyStatus::BuffType::HP_UP) {
            fill->SetSprite(boss ? _bossHpBuffSprite : _normalHpBuffSprite);
            fill->colour = Colour::White();
        }
        // Measured after a possible sprite change, because DrawFill shifts the fill by this width.
        _fillSpriteWidth = fill->sprite != nullptr ? fill->sprite->size.x : 1.0F;
    }
}

void EnemyHpMeterScript::UpdateMeter() {
    const EnemyScript* enemy = _enemyscript.Get();
    if (enemy == nullptr) {
        return;
    }
    const bool stopped = enemy->stopTime > 0.0F;
    const bool slowed = enemy->slowTime > 0.0F;
    // False whenever no debuff runs, so the update then goes on even at unchanged hp; that is how
    // the end of a stop or slow is noticed.
    const bool iconCurrent = (stopped && _debuff == Debuff::Stop) || (!stopped && slowed && _debuff == Debuff::Slow);
    if (enemy->hp == _displayHp && iconCurrent) {
        return;
    }
    _displayHp = enemy->hp;
    if (enemy->hp <= 0 || (enemy->hp == enemy->maxHp && !stopped && !slowed)) {
        meterShown = false;
        if (Node* meter = _meter.Get()) {
            meter->SetActive(false);
        }
        return;
    }
    meterShown = true;
    if (Node* meter = _meter.Get()) {
        meter->SetActive(true);
    }
    // Rounds down: 30 of 100 hp on a 52 bar gives 15. The product is taken in 64 bits, as 52 times
    // 50 million no longer fits in 32. A maxHp of 0 counts as 1, and hp above the maximum is
    // clamped to a full bar.
    fillWidth = std::clamp(static_cast<int32_t>(static_cast<int64_t>(_maxSize) * enemy->hp / std::max(enemy->maxHp, 1)),
                           0, _maxSize);
    DrawFill();
    SetDebuffIcon(stopped ? Debuff::Stop : slowed ? Debuff::Slow : Debuff::None);
}

void EnemyHpMeterScript::DrawFill() {
    SpriteRenderer* fill = _currentHpImage.Get();
    if (fill == nullptr) {
        return;
    }
    // The fill keeps its left end and its height; its width is the hp's share of the meter.
    const float share = _maxSize > 0 ? static_cast<float>(fillWidth) / static_cast<float>(_maxSize) : 0.0F;
    Node& node = fill->GetNode();
    node.transform.scale = {share, 1.0F};
    // For a sprite centred on its node, 100 wide at a share of 0.25, x becomes -37.5: the fill
    // spans -50 to -25 and its left end stays put.
    node.transform.position.x = -(1.0F - share) * _fillSpriteWidth / 2.0F;
}

void EnemyHpMeterScript::SetDebuffIcon(Debuff d) {
    if (d == _debuff) {
        return;
    }
    // Stored before the icon is looked up, so debuff() is right without drawn parts too.
    _debuff = d;
    SpriteRenderer* icon = _currentDebuffIcon.Get();
    if (icon == nullptr) {
        return;
    }
    if (d == Debuff::None) {
        icon->GetNode().SetActive(false);
        return;
    }
    icon->SetSprite(d == Debuff::Slow ? _slowSprite : _stopSprite);
    icon->GetNode().SetActive(true);
}

void EnemyHpMeterScript::OnFrame() {
    ChangePosition();
}

void EnemyHpMeterScript::ChangePosition() {
    const EnemyScript* enemy = _enemyscript.Get();
    Node* meter = _meter.Get();
    if (enemy == nullptr || meter == nullptr || !enemy->enemyData->boss || meter->Parent() == nullptr) {
        return;
    }
    // Measured from the parent and the upper offset, not from where the bar is now, so moving the
    // bar does not affect the test. The gap between the marks stops flicker: at an offset of 60
    // the bar goes down at parent height 240 and returns only at 190.
    const float y = meter->Parent()->WorldPosition().y + _defaultHpPosY;
    if (_hpPos == HpPosition::Up && y >= _bossHpChangePosYMax) {
        _hpPos = HpPosition::Bottom;
        meter->transform.position = {0.0F, 0.0F, 0.0F};
    } else if (_hpPos == HpPosition::Bottom && y <= _bossHpChangePosYMin) {
        _hpPos = HpPosition::Up;
        meter->transform.position.y = _defaultHpPosY;
    }
}

}  // namespace Vesk
