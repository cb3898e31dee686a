// Towers: deployment by dragging a formation icon through the real hit test, the attack cycle and its accumulators,
// the seven flights, the splash, skills and power-ups, removal refunds, and whole battles won, lost and repeated.

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/BattleLogic.h"
#include "battle/BattleSceneScript.h"
#include "battle/BattleSpeedManager.h"
#include "battle/BulletScript.h"
#include "battle/CutInScript.h"
#include "battle/EnemyScript.h"
#include "battle/SplashScript.h"
#include "battle/TowerDeployNote.h"
#include "battle/TowerEffects.h"
#include "battle/TowerIconScript.h"
#include "battle/TowerMenuButtons.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Label.h"

namespace Vesk::Testing {
namespace {

/// The formation's five towers; `extra` replaces the fields of the tower it names.
void LoadTowers(const std::map<int, std::string>& extra = {}) {
    const std::map<int, std::string> base = {
        {1, R"("id": 1, "rarity": 1, "type": 1, "cost": 100, "attack": 100, "range": 200, "multi_target": 1,
               "interval": 1000, "attack_start_time": 300, "skill_id": 11, "full_power_id": 1, "wimb": true)"},
        {2, R"("id": 2, "rarity": 1, "type": 10, "cost": 80, "attack": 200, "range": 300, "multi_target": 1,
               "skill_id": 12, "full_power_id": 2, "chdw": true)"},
        {3, R"("id": 3, "rarity": 1, "type": 3, "cost": 60, "attack": 80, "range": 250, "multi_target": 1,
               "interval": 1200, "attack_start_time": 300, "skill_id": 300, "full_power_id": 3, "pomb": true)"},
        {4, R"("id": 4, "rarity": 1, "type": 2, "cost": 40, "attack": 50, "range": 220, "multi_target": 2,
               "interval": 1000, "attack_start_time": 200, "skill_id": 40, "full_power_id": 4, "brnt": true)"},
        {5, R"("id": 5, "rarity": 1, "type": 1, "cost": 40, "attack": 50, "range": 220, "multi_target": 1,
               "interval": 1000, "attack_start_time": 300, "skill_id": 11, "full_power_id": 4)"},
    };
    std::string text = R"({"rows": [)";
    for (const auto& [id, row] : base) {
        const auto found = extra.find(id);
        text += (id == 1 ? "" : ",") + std::string(R"({"enabled": true, )") +
                (found != extra.end() ? found->second : row) + "}";
    }
    ASSERT_TRUE(TowerDataHolder::Instance().Load(text + "]}"));
}

class TowerTest : public BattleSceneTest {
protected:
    TowerTest() {
        // 4 stands still, 1 walks; both hard to kill unless a case says otherwise.
        LoadTable<EnemyDataHolder>({R"("id": 1, "speed": 50, "attack": 3, "hp": 100000, "energy": 5)",
                                    R"("id": 4, "speed": 0, "attack": 3, "hp": 100000, "energy": 5)",
                                    R"("id": 5, "speed": 50, "attack": 3, "hp": 100, "energy": 5)"});
    }

    void Begin() {
        _battle = Start();
        _battle->enemyManager()->LoadTemplate(1);
        _battle->enemyManager()->LoadTemplate(4);
    }

    EnemyScript& Spawn(int32_t enemyId, float distance, int32_t sub = 0) {
        _battle->enemyManager()->LoadTemplate(enemyId);
        return *_battle->enemyManager()->SummonEnemy(enemyId, 0, sub, 1, distance, 0, std::nullopt);
    }
    TowerScript& Place(int32_t towerId, int32_t slot) {
        auto& slotNode = *_battle->stageDataScript()->towerButtons.at(static_cast<size_t>(slot));
        EXPECT_TRUE(_battle->towerManager()->OnNewTowerButtonClick(
            *slotNode.GetComponent<TowerPositionButtonScript>(),
            _battle->model.currentGroupingInfo->GetGroupIndex(towerId), towerId));
        return *_battle->towerManager()->allTower().back();
    }
    /// Runs steps until `done` holds (at most `limit`); the number of steps it took.
    int StepsUntil(const std::function<bool()>& done, int limit = 500) {
        int steps = 0;
        while (!done() && steps < limit) {
            Steps(1);
            ++steps;
        }
        return steps;
    }
    size_t Bullets() const { return _battle->towerManager()->_BulletParent->ChildCount(); }
    /// The oldest projectile in flight, held so that it stays readable once it has gone.
    std::shared_ptr<BulletScript> FirstBullet() const {
        auto* bullet = _battle->towerManager()->_BulletParent->Children().front()->GetComponent<BulletScript>();
        return std::static_pointer_cast<BulletScript>(bullet->shared_from_this());
    }

    std::shared_ptr<BattleManager> _battle;
};

TEST_F(TowerTest, AFormationIconDraggedOntoAFreeSlotDeploysItsTowerAndPaysItsCost) {
    Begin();
    const int32_t energy = _battle->model.energy.value();
    // The second finger cannot start a drag; a drop exactly 50 from a slot does not snap.
    Drag(Icon(0), {500.0F, 380.0F}, 2);
    Drag(Icon(0), {550.0F, 380.0F});
    EXPECT_TRUE(_battle->towerManager()->allTower().empty());
    EXPECT_EQ(_battle->model.energy.value(), energy);
    // While dragging the battle runs at half speed.
    Push(InputEventType::PointerDown, Icon(0));
    Push(InputEventType::PointerMove, Icon(0) + glm::vec2(0.0F, 30.0F));
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.5);
    Push(InputEventType::PointerUp, Icon(0) + glm::vec2(0.0F, 30.0F));
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 1.0);

    Drag(Icon(0), {520.0F, 400.0F});
    ASSERT_EQ(_battle->towerManager()->allTower().size(), 1U);
    const auto& tower = *_battle->towerManager()->allTower()[0];
    EXPECT_EQ(tower.towerId, 1);
    EXPECT_EQ(tower.localPos, glm::vec2(500.0F, 380.0F));
    EXPECT_EQ(_battle->model.energy.value(), energy - 100);
    EXPECT_TRUE(_battle->model.used[0].value());
    // The same tower cannot go out twice; the next icon onto the taken slot does not snap.
    Drag(Icon(0), {300.0F, 380.0F});
    Drag(Icon(4), {500.0F, 380.0F});
    EXPECT_EQ(_battle->towerManager()->allTower().size(), 1U);
    // Tower 1 is Wimbleroot's: on slot 1, a Wimbleroot area, it stands on a bonus area.
    Drag(Icon(4), {300.0F, 380.0F});
    Drag(Icon(0), {700.0F, 380.0F});
    EXPECT_FALSE(_battle->towerManager()->allTower()[1]->bonusArea);  // tower 5 has no character flag
}

TEST_F(TowerTest, RemovingBeforeTheFirstWaveRefundsEverythingPaidAndAfterItNothing) {
    Begin();
    const int32_t energy = _battle->model.energy.value();
    auto& tower = Place(1, 0);
    _battle->towerManager()->SelectTower(&tower);
    _battle->towerManager()->OnPowerUpTowerButtonClick();  // 150
    _battle->towerManager()->SelectTower(&tower);
    _battle->towerManager()->OnPowerUpTowerButtonClick();  // 200
    EXPECT_EQ(_battle->model.energy.value(), energy - 450);
    EXPECT_EQ(_battle->model.powerUp[0].value(), 2);
    _battle->towerManager()->SelectTower(&tower);
    _battle->towerManager()->OnRemoveSelectedTower();
    EXPECT_EQ(_battle->model.energy.value(), energy);
    EXPECT_EQ(_battle->model.powerUp[0].value(), 0);
    EXPECT_FALSE(_battle->model.used[0].value());
    Frames(1);

    auto& again = Place(1, 0);
    StartWave(_battle);
    _battle->towerManager()->SelectTower(&again);
    _battle->towerManager()->OnRemoveSelectedTower();
    EXPECT_EQ(_battle->model.energy.value(), energy - 100);
}

TEST_F(TowerTest, AccumulatorsFireAt100OnceAnAttackAndTheIntervalRunsFromTheLockOn) {
    LoadTowers({{5, R"("id": 5, "rarity": 1, "type": 1, "cost": 40, "attack": 50, "range": 220, "multi_target": 3,
                      "interval": 1000, "attack_start_time": 300, "critical": 30, "kb": 5, "skill_id": 11,
                      "full_power_id": 4)"}});
    Begin();
    auto& near = Spawn(4, 500.0F);  // x 500: 80 below the slot
    auto& other = Spawn(4, 480.0F);
    auto& tower = Place(5, 0);
    std::vector<int32_t> hits;
    std::vector<int> lockSteps;
    int32_t hp = near.hp;
    int32_t otherHp = other.hp;
    for (int step = 0; step < 520; ++step) {
        const auto before = tower.State();
        Steps(1);
        if (before != TowerAttackState::Charging && tower.State() == TowerAttackState::Charging) {
            lockSteps.push_back(step);
            // Both are locked where they stood, and only they.
            const auto locked = tower.FindLockon(&near);
            ASSERT_NE(locked, nullptr);
            EXPECT_EQ(locked->localPos, near.LocalPos());
            EXPECT_NE(tower.FindLockon(&other), nullptr);
            EXPECT_EQ(tower.FindLockon(nullptr), nullptr);
        }
        if (before == TowerAttackState::Charging && tower.State() == TowerAttackState::Resting) {
            EXPECT_EQ(tower.FindLockon(&near), nullptr);  // the hit is made: nothing stays locked
        }
        if (near.hp != hp) {
            hits.push_back(hp - near.hp);
            EXPECT_EQ(otherHp - other.hp, hp - near.hp) << "both targets share the attack's critical";
            hp = near.hp;
            otherHp = other.hp;
        }
    }
    ASSERT_GE(hits.size(), 10U);
    // 30 a time: the 4th, 7th and 10th attacks are critical (50 + 25).
    const std::vector<int32_t> expected{50, 50, 50, 75, 50, 50, 75, 50, 50, 75};
    EXPECT_EQ(std::vector<int32_t>(hits.begin(), hits.begin() + 10), expected);
    // Locks 1 s apart: the interval runs from the lock-on, not from the hit. The attack animation is over by then,
    // so the tower is already searching and locks on the step its float clock reaches 1 s, the 51st.
    for (size_t i = 1; i < lockSteps.size(); ++i) {
        EXPECT_EQ(lockSteps[i] - lockSteps[i - 1], 51) << i;
    }
    EXPECT_EQ(tower.kbCount(), (35 * static_cast<int32_t>(hits.size())) % 100);
}

TEST_F(TowerTest, EnemiesAreInReachOnlyBelowTheRangeWhileTowersCoverAtTheRange) {
    Begin();
    auto& tower = Place(5, 0);  // range 220 at (500, 380)
    // An enemy on the road at exactly 220: 80 below and sqrt(220^2 - 80^2) = 204.94 aside.
    auto& edge = Spawn(4, 500.0F + std::sqrt(220.0F * 220.0F - 80.0F * 80.0F) + 0.01F);
    Steps(30);
    EXPECT_EQ(edge.hp, edge.maxHp);
    EXPECT_TRUE(tower.IsRange({500.0F + 220.0F, 380.0F}));
    EXPECT_FALSE(tower.IsRange({500.0F + 220.5F, 380.0F}));
}

TEST_F(TowerTest, EachProjectileTypeFliesItsOwnWay) {
    struct Case {
        int32_t type;
        int expectedSteps;  // from the launch to the hit
    };
    // The enemy stands 80 below the tower; the shots leave 22 across (83 from it). Homing shots move 10 a step after
    // a first step; the straight shot 12 and hits within 45; the arc takes 1 s; the leap waits 0.3 s first; the strike
    // lands in 0.5 s. Each wait is the fewest steps that reach it on a float clock, so 1 s takes 51 steps and 0.3 s 16.
    const Case cases[] = {{2, 5}, {3, 51}, {4, 68}, {5, 68}, {6, 9}, {7, 26}, {8, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        LoadTowers({{3, R"("id": 3, "rarity": 1, "type": )" + std::to_string(c.type) +
                            R"(, "cost": 60, "attack": 80, "range": 250, "multi_target": 1, "interval": 3000,
                               "attack_start_time": 300, "skill_id": 300, "full_power_id": 3, "pomb": true)"}});
        ResetEngine();
        Begin();
        auto& target = Spawn(4, 500.0F);
        auto& tower = Place(3, 0);
        const int launch = StepsUntil([&] { return Bullets() > 0; });
        ASSERT_LT(launch, 500);
        const auto bullet = FirstBullet();
        if (c.type == 4 || c.type == 5) {
            EXPECT_FALSE(tower.IsTowerShown());  // the tower itself leaps
        }
        const int flight = StepsUntil([&] { return target.hp < target.maxHp; });
        EXPECT_NEAR(flight, c.expectedSteps, 1);
        EXPECT_EQ(target.maxHp - target.hp, 80);
        Seconds(1.5);
        EXPECT_TRUE(tower.IsTowerShown());
        EXPECT_EQ(target.maxHp - target.hp, 80) << "one projectile, one hit";
        // Without a splash only the strike shows an impact, once, where it lands.
        EXPECT_EQ(bullet->impactEffects, c.type == 7 ? 1 : 0);
    }
}

/// A projectile tower's row: `id` of attack type `type`, in reach of an enemy on the road below its slot.
std::string ShooterRow(int32_t id, int32_t type) {
    return "\"id\": " + std::to_string(id) + R"(, "rarity": 1, "type": )" + std::to_string(type) +
           R"(, "cost": 60, "attack": 80, "range": 250, "multi_target": 1, "interval": 3000, "attack_start_time": 300,
               "skill_id": 300, "full_power_id": 3)";
}

TEST_F(TowerTest, AProjectileLeavesFromTheLaunchPointOfTheSideItFacesAndWearsThatSidesLook) {
    // Tower 3's shot is an animation and tower 1's a picture, as their looks ship. The launch points are set 22
    // across and 40 up from the tower at (500, 380); the enemy waits on the road at y 300, left (x 300) or right
    // (x 700).
    struct Case {
        int32_t towerId;
        int32_t type;
        float enemyX;
        glm::vec2 start;
        const char* look;  // the clip played, or the picture shown
    };
    const Case cases[] = {
        {3, 2, 300.0F, {478.0F, 420.0F}, "l"},  // animated straight and homing shots leave at the point's height
        {3, 2, 700.0F, {522.0F, 420.0F}, "r"},
        {3, 6, 700.0F, {522.0F, 420.0F}, "r"},
        {3, 8, 300.0F, {478.0F, 380.0F}, "l"},  // the other animated ones at the tower's
        {3, 7, 700.0F, {522.0F, 380.0F}, "r"},
        {1, 3, 300.0F, {478.0F, 380.0F}, "Bullet/shot1_l"},  // a picture leaves low, its picture raised
        {1, 3, 700.0F, {522.0F, 380.0F}, "Bullet/shot1"},
        {1, 4, 300.0F, {478.0F, 380.0F}, "Bullet/shot1_l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.towerId) + " type " + std::to_string(c.type) + " at " + std::to_string(c.enemyX));
        LoadTowers({{c.towerId, ShooterRow(c.towerId, c.type)}});
        ResetEngine();
        Begin();
        Spawn(4, c.enemyX);
        auto& tower = Place(c.towerId, 0);
        tower.shotPositionL->transform.position = {-22.0F, 40.0F, 0.0F};
        tower.shotPositionR->transform.position = {22.0F, 40.0F, 0.0F};
        ASSERT_LT(StepsUntil([&] { return Bullets() > 0; }), 500);
        const auto bullet = FirstBullet();
        EXPECT_EQ(bullet->StartLocalPos(), c.start);
        EXPECT_FLOAT_EQ(bullet->TowerOffsetY(), 40.0F);
        if (bullet->IsAnimated()) {
            const AnimationPlayer& anim = *bullet->_animRoot;
            EXPECT_EQ(anim.CurrentClip(), anim.Data()->ClipIndex(c.look));
            EXPECT_TRUE(anim.GetNode().ActiveSelf());
            EXPECT_FALSE(bullet->_buffAnimRoot->GetNode().ActiveSelf());  // no hit-size skill runs
        } else {
            ASSERT_NE(bullet->_offsetImage.Get(), nullptr);
            EXPECT_EQ(bullet->_offsetImage->GetComponent<SpriteRenderer>()->sprite, UiContext::FindSprite(c.look));
            EXPECT_FLOAT_EQ(bullet->_offsetImage->transform.position.y, 40.0F);
        }
    }
}

TEST_F(TowerTest, APictureShotRisesAndFallsAlongItsArcAndTheDivingTowerTurnsTheWaysItFaces) {
    struct Case {
        int32_t type;
        float enemyX;
        int turn;  // the sign of the picture's turn at its height: none, left (clockwise) or right
    };
    const Case cases[] = {{3, 700.0F, 0}, {4, 300.0F, -1}, {4, 700.0F, 1}, {5, 700.0F, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + std::to_string(c.enemyX));
        LoadTowers({{1, ShooterRow(1, c.type)}});
        ResetEngine();
        Begin();
        auto& target = Spawn(4, c.enemyX);
        auto& tower = Place(1, 0);
        ASSERT_LT(StepsUntil([&] { return Bullets() > 0; }), 500);
        const auto bullet = FirstBullet();
        // The picture goes with the projectile at its hit, so it is read before each step.
        const Ref<Node> image = bullet->_offsetImage;
        float highest = 0.0F;
        float last = 0.0F;
        float turned = 0.0F;
        while (target.hp == target.maxHp) {
            ASSERT_NE(image.Get(), nullptr);
            last = image->transform.position.y;
            highest = std::max(highest, last);
            if (std::abs(image->transform.rotation) > std::abs(turned)) {
                turned = image->transform.rotation;
            }
            Steps(1);
        }
        // It climbs well above its launch height and is back near it as it lands.
        EXPECT_GT(highest - bullet->TowerOffsetY(), 100.0F);
        EXPECT_NEAR(last, bullet->TowerOffsetY(), 25.0F);
        if (c.turn == 0) {
            EXPECT_EQ(turned, 0.0F);
        } else {
            EXPECT_GT(turned * static_cast<float>(c.turn), 90.0F);  // 4 degrees a step while it rises
        }
        if (c.type != 3) {
            // The tower flew hidden, and its attack clip ran on meanwhile: it is back at rest when it shows again.
            ASSERT_LT(StepsUntil([&] { return tower.IsTowerShown(); }), 200);
            EXPECT_TRUE(tower._idleAnimRoot->GetNode().ActiveSelf());
            EXPECT_EQ(tower.State(), TowerAttackState::Searching);
        }
    }
}

TEST_F(TowerTest, TheAttackAnimationIsGameplayItsEndEndsTheAttackAndAHitItDoesNotReachIsLost) {
    std::string error;
    const auto clips = AnimationData::Load("Tower/5", error);
    ASSERT_NE(clips, nullptr) << error;
    const double clipSeconds = clips->clips[static_cast<size_t>(clips->ClipIndex("r"))].frames / clips->fps;
    ASSERT_GT(clipSeconds, 0.4);
    const auto closeRow = [](int startMs) {
        return R"("id": 5, "rarity": 1, "type": 1, "cost": 40, "attack": 50, "range": 220, "multi_target": 1,
                  "interval": 3000, "attack_move": 30, "skill_id": 11, "full_power_id": 4, "attack_start_time": )" +
               std::to_string(startMs);
    };
    // The hit at 300 ms lies well inside the clip: the tower lunges 30 at the enemy below, hits, and rests only when
    // its clip has played out.
    LoadTowers({{5, closeRow(300)}});
    Begin();
    auto& target = Spawn(4, 500.0F);
    auto& tower = Place(5, 0);
    AnimationPlayer& idle = *tower._idleAnimRoot;
    AnimationPlayer& attack = *tower._attackAnimRoot;
    ASSERT_LT(StepsUntil([&] { return tower.State() == TowerAttackState::Charging; }), 500);
    EXPECT_FALSE(idle.GetNode().ActiveSelf());
    EXPECT_TRUE(attack.GetNode().ActiveSelf());
    EXPECT_EQ(attack.CurrentClip(), clips->ClipIndex("r"));
    const int toHit = StepsUntil([&] { return target.hp < target.maxHp; });
    EXPECT_NEAR(toHit, 15, 1);
    EXPECT_NEAR(tower._rootScale->transform.position.y, -30.0F, 0.01F);
    const int toRest = StepsUntil([&] { return idle.GetNode().ActiveSelf(); });
    EXPECT_NEAR((toHit + toRest) * Time::FIXED_STEP, clipSeconds, 0.05);
    EXPECT_FALSE(attack.GetNode().ActiveSelf());
    EXPECT_EQ(idle.CurrentClip(), clips->ClipIndex("front"));
    EXPECT_EQ(tower.State(), TowerAttackState::Searching);
    EXPECT_EQ(glm::vec2(tower._rootScale->transform.position), glm::vec2(0.0F));
    // It still waits out its interval from the lock-on before it strikes again.
    const int hp = target.hp;
    Seconds(2.0);
    EXPECT_EQ(target.hp, hp);

    // A thrower whose hit is set after its clip's end never throws: the end of the animation ends the attack. (A
    // lunging tower's attack lasts at least as long as its lunge, so there the hit always lands.)
    std::string throwError;
    const auto throwClips = AnimationData::Load("Tower/3", throwError);
    ASSERT_NE(throwClips, nullptr) << throwError;
    const double throwSeconds =
        throwClips->clips[static_cast<size_t>(throwClips->ClipIndex("r"))].frames / throwClips->fps;
    LoadTowers({{3, R"("id": 3, "rarity": 1, "type": 3, "attack_start_time": )" +
                        std::to_string(static_cast<int>(throwSeconds * 1000.0) + 200) +
                        R"(, "cost": 60, "attack": 80, "range": 250, "multi_target": 1, "interval": 3000,
                           "skill_id": 300, "full_power_id": 3)"}});
    ResetEngine();
    Begin();
    auto& untouched = Spawn(4, 500.0F);
    auto& late = Place(3, 0);
    int lockOns = 0;
    size_t thrown = 0;
    for (int i = 0; i < 400; ++i) {
        const auto before = late.State();
        Steps(1);
        lockOns += before != TowerAttackState::Charging && late.State() == TowerAttackState::Charging ? 1 : 0;
        thrown += Bullets();
    }
    EXPECT_GE(lockOns, 2);
    EXPECT_EQ(thrown, 0U);
    EXPECT_EQ(untouched.hp, untouched.maxHp);
}

TEST_F(TowerTest, AStraightShotPiercesEveryEnemyOnItsWayOnceAndASplashHurtsTheListedOnesLater) {
    LoadTowers({{3, R"("id": 3, "rarity": 1, "type": 2, "cost": 60, "attack": 80, "range": 250, "multi_target": 1,
                      "interval": 5000, "attack_start_time": 300, "skill_id": 300, "full_power_id": 3)"}});
    Begin();
    // Three enemies in a line down from the tower, on the three lanes of route 0 (y 340, 300, 260).
    auto& first = Spawn(4, 500.0F, 1);
    auto& second = Spawn(4, 500.0F, 0);
    auto& third = Spawn(4, 500.0F, 2);
    Place(3, 0);
    Seconds(2.5);
    for (const EnemyScript* enemy : {&first, &second, &third}) {
        EXPECT_EQ(enemy->maxHp - enemy->hp, 80);
    }

    // An arc with a splash of 100: the aimed enemy takes 101, the other listed one 75 of it, 22 steps later.
    LoadTowers({{3, R"("id": 3, "rarity": 1, "type": 3, "cost": 60, "attack": 101, "range": 400, "multi_target": 1,
                      "interval": 9000, "attack_start_time": 300, "splash": 100, "skill_id": 300,
                      "full_power_id": 3)"}});
    ResetEngine();
    Begin();
    auto& aimed = Spawn(4, 520.0F);
    auto& beside = Spawn(4, 450.0F);
    Place(3, 0);
    StepsUntil([&] { return Bullets() > 0; });
    const auto bullet = FirstBullet();
    StepsUntil([&] { return aimed.hp < aimed.maxHp || beside.hp < beside.maxHp; });
    auto& hitFirst = aimed.hp < aimed.maxHp ? aimed : beside;
    auto& splashed = &hitFirst == &aimed ? beside : aimed;
    EXPECT_EQ(hitFirst.maxHp - hitFirst.hp, 101);
    EXPECT_EQ(splashed.hp, splashed.maxHp);
    const int delay = StepsUntil([&] { return splashed.hp < splashed.maxHp; });
    // Five steps before the splash's animation, then its 12 frames.
    EXPECT_EQ(delay, SplashScript::effectFrameStart + 12);
    EXPECT_EQ(splashed.maxHp - splashed.hp, 75);
    // A hit with a splash shows its impact where it landed.
    EXPECT_EQ(bullet->impactEffects, 1);
}

TEST_F(TowerTest, AWiderShotSkillAlsoHitsTheEnemyBesideTheShotsWay) {
    // Two enemies on the far lane of route 0 (y 260), 60 apart: the straight shot aimed at one passes the other at
    // about 54 to 60, beyond its own reach of 45 but within 45 + the skill's 30.
    for (const int32_t skill : {300, 13}) {
        SCOPED_TRACE(skill);
        LoadTowers({{3, R"("id": 3, "rarity": 1, "type": 2, "cost": 60, "attack": 80, "range": 250,
                          "multi_target": 1, "interval": 9000, "attack_start_time": 300, "full_power_id": 3,
                          "skill_id": )" +
                            std::to_string(skill)}});
        LoadTable<TowerBattleSkillDataHolder>({
            R"("id": 13, "type": 1, "cost": [10], "interval": [20], "time": [30], "bullet_hit_size": [30])",
            R"("id": 300, "type": 1, "cost": [10], "interval": [20], "time": [30])",
        });
        ResetEngine();
        Begin();
        auto& nearer = Spawn(4, 500.0F, 2);
        auto& further = Spawn(4, 560.0F, 2);
        _battle->model.energy.SetValue(5000);
        auto& tower = Place(3, 0);
        tower.UseSkill();
        Steps(1);
        ASSERT_TRUE(tower.IsSkillActive());
        Seconds(2.5);
        const int32_t struck = (nearer.hp < nearer.maxHp ? 1 : 0) + (further.hp < further.maxHp ? 1 : 0);
        EXPECT_EQ(struck, skill == 13 ? 2 : 1);
    }
}

TEST_F(TowerTest, ASkillIsReadyFiveRunningSecondsAfterDeploymentAndIsPaidWhenItsCutInEnds) {
    Begin();
    bool cutInDone = false;
    _battle->hooks.skillCutIn = [&cutInDone](int32_t) -> Routine<> {
        co_await WaitRealSeconds{0.5};
        cutInDone = true;
    };
    auto& tower = Place(1, 0);
    Seconds(6.0);  // between waves nothing counts down
    EXPECT_FLOAT_EQ(tower.skillInterval, 5.0F);
    Spawn(1, 0.0F);
    _battle->model.energy.SetValue(500);
    StartWave(_battle);
    Seconds(4.9);
    EXPECT_GT(tower.skillInterval, 0.0F);
    Seconds(0.2);
    EXPECT_FLOAT_EQ(tower.skillInterval, 0.0F);

    const int32_t energy = _battle->model.energy.value();
    _battle->towerManager()->SelectTower(&tower);
    _battle->towerManager()->OnSkillButtonClick();
    Frames(1);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.0);  // the cut-in pauses the battle
    EXPECT_EQ(_battle->model.energy.value() - energy, 0) << "not paid before the cut-in ends";
    Frames(30);
    EXPECT_TRUE(cutInDone);
    EXPECT_GE(_battle->model.energy.value(), energy - 40);
    EXPECT_LT(_battle->model.energy.value(), energy - 40 + 2);  // paid 40; accrual may add one meanwhile
    EXPECT_GT(tower.skillTime, 9.5F);                           // 10 s, running since the payment
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_battle->model, *_user, tower, 0, {}), 150);
    // The second use plays no cut-in.
    EXPECT_TRUE(_battle->model.usedSkill.contains(1));
}

TEST_F(TowerTest, AnAreaSkillStrikesEveryEnemyOnTheFieldAsSkillHits) {
    LoadTowers({{5, R"("id": 5, "rarity": 1, "type": 1, "cost": 40, "attack": 50, "range": 220, "multi_target": 1,
                      "interval": 1000, "attack_start_time": 300, "skill_id": 92, "full_power_id": 4)"}});
    LoadTable<TowerBattleSkillDataHolder>({
        R"("id": 92, "type": 9, "target": 999, "cost": [10], "interval": [20], "damage": [200], "stop": [2000])",
        R"("id": 11, "type": 1, "cost": [40], "interval": [100], "time": [10], "attack": [50])",
        R"("id": 12, "type": 1, "cost": [30], "interval": [20], "time": [5])",
        R"("id": 300, "type": 1, "cost": [3], "interval": [20], "time": [5])",
        R"("id": 40, "type": 1, "cost": [50], "interval": [20], "time": [5])",
    });
    Begin();
    auto& far = Spawn(4, 50.0F, 1);
    auto& near = Spawn(4, 480.0F);
    auto& tower = Place(5, 0);  // attack 50, skill 92: 200 % of it on everything, with a 2 s stop
    tower.skillInterval = 0.0F;
    tower.skillIntervalCounter = tower._skillBaseWaitTime;
    near.Stop(1.0F, false);
    _battle->towerManager()->SelectTower(&tower);
    _battle->towerManager()->OnSkillButtonClick();
    Frames(2);
    EXPECT_EQ(far.maxHp - far.hp, 100);
    EXPECT_NEAR(far.stopTime, 2.0F, 0.05F);
    EXPECT_NEAR(near.stopTime, 2.0F, 0.05F) << "a skill's stop renews a running one";
    // The struck area is seen: a skill on the whole field spreads its splash over half the screen's width, and the
    // splash goes once its animation has played.
    const auto splashes = _battle->gameArea->GetComponentsInChildren<SkillSplashScript>();
    ASSERT_EQ(splashes.size(), 1U);
    EXPECT_EQ(splashes[0]->_size, 640.0F);
    EXPECT_EQ(splashes[0]->GetNode().transform.scale.x, 6.4F);
    Frames(SkillSplashScript::effectFrameStart + 20 + 1);
    EXPECT_TRUE(_battle->gameArea->GetComponentsInChildren<SkillSplashScript>().empty());
}

TEST_F(TowerTest, TheSameSeedAndInputGiveTheSameBattleTwice) {
    layoutText = R"({"stageId": 1001,
      "routes": [{"lines": [[[0, 300], [600, 300], [600, 500], [1000, 500]]],
                  "startButton": {"position": [60, 420], "target": [200, 300]}}],
      "slots": [{"position": [500, 380], "areaType": 0}, {"position": [300, 380], "areaType": 3},
                {"position": [700, 420], "areaType": 1}],
      "waves": [{"enemy": [{"enemyId0": 5, "count": 12, "interval": 0.7},
                           {"enemyId0": 1, "startTime": 3, "count": 2, "interval": 4}]}]})";
    LoadTable<EnemyDataHolder>({R"("id": 1, "speed": 50, "attack": 3, "hp": 900, "energy": 5, "armour": 10)",
                                R"("id": 5, "speed": 60, "attack": 1, "hp": 120, "energy": 5)"});
    const auto run = [this] {
        ResetEngine();
        auto kept = Start();
        Drag(Icon(0), {500.0F, 380.0F});
        Drag(Icon(2), {300.0F, 380.0F});
        Drag(Icon(3), {700.0F, 420.0F});
        StartWave(kept);
        std::string trace;
        for (int frame = 0; frame < 1500 && BattleManager::Instance() != nullptr; ++frame) {
            Frames(1, frame % 3 == 0 ? 0.016 : 0.021);  // uneven frames: the fixed step decides
            if (BattleManager::Instance() == nullptr) {
                break;  // back in the main scene
            }
            if (frame == 200) {
                kept->model.gameSpeed.SetValue(3);
            }
            trace += std::to_string(kept->model.energy.value()) + ":" + std::to_string(kept->model.hp.value());
            for (const auto& enemy : kept->enemyManager()->Enemies()) {
                trace += "," + std::to_string(enemy->no) + "/" + std::to_string(enemy->hp) + "@" +
                         std::to_string(enemy->distance);
            }
            trace += "\n";
        }
        return std::make_pair(trace, kept->outcome);
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first.second, BattleManager::Outcome::Clear);
    EXPECT_EQ(first.first, second.first);
    EXPECT_GT(first.first.size(), 10000U);
}

TEST_F(TowerTest, ABattleWithNothingPlacedIsLostWhenTheBaseFalls) {
    layoutText = R"({"stageId": 1001,
      "routes": [{"lines": [[[0, 300], [300, 300]]], "startButton": {"position": [60, 420], "target": [200, 300]}}],
      "slots": [{"position": [500, 380]}],
      "waves": [{"enemy": [{"enemyId0": 5, "count": 5, "interval": 0.5}]}]})";
    auto kept = Start();
    StartWave(kept);
    Seconds(12.0);
    EXPECT_EQ(kept->model.hp.value(), 0);  // 10 hp, 3 an escape
    EXPECT_EQ(kept->outcome, BattleManager::Outcome::GameOver);
    EXPECT_EQ(Engine::Instance().ActiveScene().Name(), "MainScene");
}

TEST_F(TowerTest, SlotAreasMatchTheirOwnCharacterCodes) {
    // Slot areas: 1 Pomberlyn, 2 Cheddowick, 3 Wimbleroot, 4 Bramblenut (full-power targets number them otherwise).
    struct Case {
        int32_t towerId;  // 1 wimb, 2 chdw, 3 pomb, 4 brnt
        int32_t areaType;
        bool bonus;
    };
    const Case cases[] = {{3, 1, true},  {2, 2, true},  {1, 3, true},  {4, 4, true},
                          {1, 1, false}, {3, 3, false}, {4, 0, false}, {2, 5, false}};
    Begin();
    for (const Case& c : cases) {
        TowerScript& tower = Place(c.towerId, 0);
        tower.bonusArea = false;
        tower.Init(c.areaType);
        EXPECT_EQ(tower.bonusArea, c.bonus) << "tower " << c.towerId << " area " << c.areaType;
        _battle->towerManager()->SelectTower(&tower);
        _battle->towerManager()->OnRemoveSelectedTower();
        Frames(1);
    }
}

TEST_F(TowerTest, TheThirdPowerUpPlaysTheFullPowerCutInWhileTheBattleIsPaused) {
    Begin();
    int cutIns = 0;
    _battle->hooks.fullPowerCutIn = [&cutIns](int32_t) -> Routine<> {
        ++cutIns;
        co_await WaitRealSeconds{0.2};
    };
    _battle->model.energy.SetValue(2000);
    auto& tower = Place(1, 0);
    for (int i = 0; i < 3; ++i) {
        _battle->towerManager()->SelectTower(&tower);
        _battle->towerManager()->OnPowerUpTowerButtonClick();
    }
    EXPECT_EQ(tower.powerUpCount(), 3);
    EXPECT_EQ(cutIns, 1);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.0);
    Frames(15);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 1.0);
    EXPECT_EQ(_battle->model.energy.value(), 2000 - 100 - 150 - 200 - 300);
    EXPECT_EQ(tower.paidEnergy, 750);
    EXPECT_EQ(_battle->stageDataScript()->towerButtons[0]->GetComponent<TowerPositionButtonScript>()->shownPowerUp, 3);
    // A fourth does nothing; full power lends its flat 40 to every tower, itself included.
    _battle->towerManager()->SelectTower(&tower);
    _battle->towerManager()->OnPowerUpTowerButtonClick();
    EXPECT_EQ(tower.powerUpCount(), 3);
    EXPECT_EQ(BattleLogic::GetBattleTowerAttack(_battle->model, *_user, tower, 3, {}), 200);
}

TEST_F(TowerTest, TheMarksAndTheSkillTimerFollowEnergyCoolDownAndDuration) {
    Begin();
    auto& tower = Place(1, 0);
    _battle->model.energy.SetValue(149);
    EXPECT_FALSE(tower.PowerUpOk());  // the first power-up costs 150
    _battle->model.energy.SetValue(150);
    EXPECT_TRUE(tower.PowerUpOk());
    EXPECT_FALSE(tower.SkillOk());  // still cooling down
    tower.skillInterval = 12.345F;
    EXPECT_EQ(tower.SkillTimerText("on"), "12″<size=75%>34</size>");
    tower.skillInterval = 0.0F;
    EXPECT_TRUE(tower.SkillOk());
    EXPECT_EQ(tower.SkillTimerText("on"), "");
    _battle->ShowSkillOk = false;
    EXPECT_FALSE(tower.SkillOk());
    tower.skillTime = 2.0F;
    EXPECT_EQ(tower.SkillTimerText("on"), "<size=75%>on");

    // The marks over the tower follow within a tenth of a second: the arrow with the energy, the bubble with the
    // skill's readiness, the sparkle with the running skill; a power-up bursts on the tower.
    Frames(6);
    ASSERT_NE(tower._powerUpOk.Get(), nullptr);
    ASSERT_NE(tower._towerSkillEffect.Get(), nullptr);
    EXPECT_TRUE(tower._powerUpOk->ActiveSelf());
    EXPECT_FALSE(tower._skillOk->ActiveSelf());
    EXPECT_TRUE(tower._towerSkillEffect->_animRoot->GetNode().ActiveSelf());
    _battle->model.energy.SetValue(149);
    _battle->ShowSkillOk = true;
    tower.skillTime = 0.0F;
    tower.skillInterval = 0.0F;
    tower.skillIntervalCounter = tower._skillBaseWaitTime;
    Frames(6);
    EXPECT_FALSE(tower._powerUpOk->ActiveSelf());
    EXPECT_EQ(tower._skillOk->ActiveSelf(), tower.SkillOk());
    EXPECT_FALSE(tower._towerSkillEffect->_animRoot->GetNode().ActiveSelf());
    _battle->model.energy.SetValue(1000);
    Frames(6);
    EXPECT_TRUE(tower._skillOk->ActiveSelf());
    tower.PowerUpTower();
    EXPECT_EQ(tower.GetNode().GetComponentsInChildren<TowerBuffEffectScript>().size(), 1U);
    Seconds(1.0);
    EXPECT_TRUE(tower.GetNode().GetComponentsInChildren<TowerBuffEffectScript>().empty());
}

TEST_F(TowerTest, TheTowerMenuOpensOnTheTowerKeptOnScreenAndGrowsInASixthOfASecond) {
    struct Case {
        glm::vec2 tower;
        glm::vec2 expected;
    };
    const glm::vec2 size{330.0F, 200.0F};
    const Case cases[] = {
        {{0.0F, 0.0F}, {0.0F, 0.0F}},
        {{-600.0F, 0.0F}, {-475.0F, 0.0F}},
        {{600.0F, 350.0F}, {475.0F, 260.0F}},
        {{0.0F, -350.0F}, {0.0F, -140.0F}},  // clear of the formation row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TowerManager::MenuPosition(c.tower, size), c.expected);
    }
    Begin();
    auto& tower = Place(1, 0);
    // A real tap on the tower selects it: the menu opens, the battle runs at half speed.
    Tap(BattleScene::FieldToScreen(tower.localPos));
    auto* towers = _battle->towerManager();
    EXPECT_EQ(towers->GetSelectedTower(), &tower);
    EXPECT_TRUE(towers->_towerSelecetButtons->ActiveSelf());
    EXPECT_TRUE(towers->_powerUpButton->GetNode().ActiveSelf());
    EXPECT_EQ(towers->_status->Text(), TowerManager::StatusText(100, 200));
    EXPECT_EQ(towers->_powerup->Text(), TowerManager::PowerUpText(0));
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.5);
    Frames(3);
    EXPECT_LT(towers->_towerSelecetButtons->transform.scale.x, 1.0F);
    Frames(6);
    EXPECT_FLOAT_EQ(towers->_towerSelecetButtons->transform.scale.x, 1.0F);
    // Tapping it again closes the menu.
    Tap(BattleScene::FieldToScreen(tower.localPos));
    EXPECT_EQ(towers->GetSelectedTower(), nullptr);
    EXPECT_FALSE(towers->_towerSelecetButtons->ActiveSelf());
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 1.0);
}

TEST_F(TowerTest, ABackgroundTapClosesTheMenuAndWithNothingSelectedResetsTheSpeed) {
    Begin();
    auto& tower = Place(1, 0);
    _battle->model.gameSpeed.SetValue(2);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 3.0);
    Tap(BattleScene::FieldToScreen(tower.localPos));
    const glm::vec2 empty = BattleScene::FieldToScreen({900.0F, 650.0F});
    Tap(empty);
    EXPECT_EQ(_battle->towerManager()->GetSelectedTower(), nullptr);
    EXPECT_EQ(_battle->model.gameSpeed.value(), 2);  // only the menu closed
    Tap(empty);
    EXPECT_EQ(_battle->model.gameSpeed.value(), 0);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 1.0);
}

TEST_F(TowerTest, AnIconBarredByTheChallengeModeCannotBeDraggedWhateverTheEnergy) {
    SessionData::Instance().selectedChallengeMode = Constants::ChallengeMode::POMB;  // only tower 3 is Pomberlyn's
    Begin();
    _battle->model.energy.SetValue(5000);
    Frames(1);
    auto* icon0 = _battle->GetNode().GetScene().Find("BattleCanvas/TowerIcon0")->GetComponent<TowerIconScript>();
    auto* icon2 = _battle->GetNode().GetScene().Find("BattleCanvas/TowerIcon2")->GetComponent<TowerIconScript>();
    EXPECT_TRUE(icon0->IsBarred());
    EXPECT_TRUE(icon0->_disabledText->ActiveSelf());
    EXPECT_FALSE(icon0->IsEnabled());
    EXPECT_TRUE(icon2->IsEnabled());
    Drag(Icon(0), {500.0F, 380.0F});
    EXPECT_TRUE(_battle->towerManager()->allTower().empty());
    Drag(Icon(2), {500.0F, 380.0F});
    EXPECT_EQ(_battle->towerManager()->allTower().size(), 1U);
    Frames(1);
    EXPECT_FALSE(icon2->GetNode().ActiveSelf());
    // Without the challenge, tower 2's icon is coloured exactly while the energy covers its cost of 80.
    SessionData::Instance().selectedChallengeMode = Constants::ChallengeMode::OFF;
    auto* icon1 = _battle->GetNode().GetScene().Find("BattleCanvas/TowerIcon1")->GetComponent<TowerIconScript>();
    _battle->model.energy.SetValue(79);
    Frames(1);
    EXPECT_FALSE(icon1->IsEnabled());
    EXPECT_EQ(icon1->_costText->colour, icon1->_redColor);
    _battle->model.energy.SetValue(80);
    Frames(1);
    EXPECT_TRUE(icon1->IsEnabled());
    EXPECT_EQ(icon1->_costText->colour, icon1->_baseTextColor);
    EXPECT_FALSE(icon1->IsBarred());
}

TEST_F(TowerTest, HoldingAFormationIconShowsItsTowersNoteOnceTheLessonHasExplainedTowers) {
    Begin();
    auto& scene = *_battle->GetComponent<BattleSceneScript>();
    TowerDeployNote& note = *scene._towerDeployNote;
    EXPECT_FALSE(note.IsVisible());
    Push(InputEventType::PointerDown, Icon(0));
    ASSERT_TRUE(note.IsVisible());
    EXPECT_EQ(note._name->Text(), "tower_1");
    EXPECT_EQ(note._cost->Text(), "100");
    EXPECT_EQ(note._attack->Text(), "100");
    EXPECT_EQ(note._range->Text(), "200");
    // Tower 1 is a close-range wimb tower of rarity 1: one star, its own mark, the close-range sign.
    EXPECT_TRUE(note._awakeSprites[0]->ActiveSelf());
    EXPECT_FALSE(note._awakeSprites[1]->ActiveSelf());
    EXPECT_TRUE(note._wimbIcon->ActiveSelf());
    EXPECT_FALSE(note._pombIcon->ActiveSelf());
    EXPECT_TRUE(note._closeRangeSprite->ActiveSelf());
    EXPECT_FALSE(note._longRangeSprite->ActiveSelf());
    Push(InputEventType::PointerUp, Icon(0));
    EXPECT_FALSE(note.IsVisible());

    // Until the lesson has explained the towers' properties, holding an icon shows nothing.
    const std::pair<TutorialPhase, bool> phases[] = {{TutorialPhase::_58_GUIDE_TOWER_PROPERTY_2, false},
                                                     {TutorialPhase::_59_GUIDE_TOWER_PROPERTY_3, true}};
    for (const auto& [phase, shown] : phases) {
        _user->tutorialPhase.SetValue(phase);
        Push(InputEventType::PointerDown, Icon(1));
        EXPECT_EQ(note.IsVisible(), shown) << static_cast<int32_t>(phase);
        Push(InputEventType::PointerUp, Icon(1));
    }
}

TEST_F(TowerTest, TheFullPowerNoteNamesItsTargetAndTheKindsValueAtTheOwnedRarity) {
    MasterText::SetProvider(
        [](std::string_view key) { return std::string(key) + (key.starts_with("tower_full_type_") ? "={0}" : ""); });
    struct Case {
        int32_t towerId;
        int32_t rarity;
        const char* note;
    };
    const Case cases[] = {
        {2, 1, "tower_status_target: tower_full_target_9\ntower_full_type_17=50"},  // skill time
        {3, 1, "tower_status_target: tower_full_target_0\ntower_full_type_60=30"},  // energy
        {1, 3, "tower_status_target: tower_full_target_9\ntower_full_type_10=0"},   // past the array's end
    };
    for (const auto& each : cases) {
        EXPECT_EQ(CutInScript::FullPowerNote(each.towerId, each.rarity), each.note) << each.towerId;
    }
    const std::pair<int32_t, const char*> banners[] = {
        {1, "battle_skill"}, {3, "battle_skill_zh"}, {2, "battle_skill_en"}, {7, "battle_skill_en"}};
    for (const auto& [lang, clip] : banners) {
        EXPECT_EQ(CutInScript::BannerClip("battle_skill", lang), clip) << lang;
    }
}

}  // namespace
}  // namespace Vesk::Testing
