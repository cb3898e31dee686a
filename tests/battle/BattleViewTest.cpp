// What the player sees of a battle and the controls on it: the display's texts, the speed button, the pause and its
// popup, the effects' timing and rules, the figures that follow the simulation, and a tower figure through a pause.

#include <gtest/gtest.h>

#include "BattleSceneFixture.h"
#include "battle/BattleEffects.h"
#include "battle/BattleFieldView.h"
#include "battle/BattleLogic.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneScript.h"
#include "battle/BattleSpeedManager.h"
#include "battle/DragTowerObjectScript.h"
#include "battle/EnemyBossScript.h"
#include "battle/EnemyScript.h"
#include "battle/TowerIconScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "engine/Template.h"
#include "engine/animation/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiContext.h"
#include "engine/world/WorldSprites.h"
#include "widgets/TowerAnimeRoot.h"

namespace Vesk::Testing {
namespace {

class BattleViewTest : public BattleSceneTest {
protected:
    void Begin() {
        _battle = Start();
        _battle->enemyManager()->LoadTemplate(1);
    }
    BattleSceneScript& Scene() const { return *_battle->GetComponent<BattleSceneScript>(); }
    static Node& Named(std::string_view name) {
        Node* found = nullptr;
        for (const auto& root : Engine::Instance().ActiveScene().Roots()) {
            if (found == nullptr) {
                found = root->Name() == name ? root.get() : root->FindDeep(name);
            }
        }
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static glm::vec2 Centre(const Node& node) {
        const Rect rect = UiLayout::WorldRect(node);
        return {rect.x + rect.width / 2.0F, rect.y + rect.height / 2.0F};
    }
    static std::string Text(std::string_view name) { return Named(name).GetComponent<Label>()->Text(); }
    EnemyScript& Spawn(int32_t enemyId, float distance, int32_t sub = 0) {
        _battle->enemyManager()->LoadTemplate(enemyId);
        return *_battle->enemyManager()->SummonEnemy(enemyId, 0, sub, 1, distance, 0, std::nullopt);
    }
    /// The open pause popups of the scene.
    static std::vector<PausePopupScript*> Popups() {
        std::vector<PausePopupScript*> found;
        for (const auto& root : Engine::Instance().ActiveScene().Roots()) {
            for (auto* each : root->GetComponentsInChildren<PausePopupScript>()) {
                found.push_back(each);
            }
        }
        return found;
    }

    std::shared_ptr<BattleManager> _battle;
};

TEST_F(BattleViewTest, TheDisplaysTextsReadAsTheBattleKindWants) {
    BattleModel model;
    model.currentWave.SetValue(2);
    model.maxWave.SetValue(5);
    EXPECT_EQ(BattleManager::WaveText(model), "2<size=80%>/5</size>");
    model.isRankingBattle = true;
    EXPECT_EQ(BattleManager::WaveText(model), "2");
    const std::pair<float, const char*> timers[] = {
        {600.0F, "10:00"}, {59.9F, "00:59"}, {-3.0F, "00:00"}, {61.5F, "01:01"}};
    for (const auto& [seconds, text] : timers) {
        EXPECT_EQ(BattleManager::TimerText(seconds), text) << seconds;
    }
    EXPECT_EQ(BattleManager::CoinText(12345, 100000), "12,345/<size=80%>100,000</size>");

    Begin();
    EXPECT_EQ(Text("lifeText"), std::to_string(_battle->model.hp.value()));
    _battle->model.hp.SetValue(7);
    _battle->model.energy.SetValue(142);
    EXPECT_EQ(Text("lifeText"), "7");
    EXPECT_EQ(Text("energyText"), "142");
    EXPECT_EQ(Text("waveText"), BattleManager::WaveText(_battle->model));
    // A normal battle has no score and no countdown; a coin rush has no hit points to show.
    EXPECT_FALSE(Named("scoreArea").ActiveSelf());
    EXPECT_FALSE(Named("rankingArea").ActiveSelf());
    _battle->model.isCoinRush = true;
    _battle->RefreshHp(7);
    EXPECT_EQ(Text("lifeText"), "-");
}

TEST_F(BattleViewTest, TheSpeedButtonCyclesAsFarAsTheUserMayGo) {
    Begin();
    const glm::vec2 button = Centre(Named("speedButton"));
    // A free user toggles x1 and x2; a value past the cycle goes back to x1.
    Tap(button);
    EXPECT_EQ(_battle->model.gameSpeed.value(), 1);
    EXPECT_EQ(Text("speedText"), "x2");
    Tap(button);
    EXPECT_EQ(_battle->model.gameSpeed.value(), 0);
    EXPECT_EQ(Text("speedText"), "x1");
    _battle->model.gameSpeed.SetValue(3);
    EXPECT_EQ(Text("speedText"), "x4");
    Tap(button);
    EXPECT_EQ(_battle->model.gameSpeed.value(), 0);
    // A paid user goes x1, x2, x3, x1.
    _user->paidUser.SetValue(true);
    std::vector<int32_t> seen;
    for (int i = 0; i < 3; ++i) {
        Tap(button);
        seen.push_back(_battle->model.gameSpeed.value());
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 0}));
}

TEST_F(BattleViewTest, ThePauseOpensOnceAtTheFramesEndAndClosingLiftsOnlyItsOwnPause) {
    Begin();
    EXPECT_TRUE(Named("pauseButton").ActiveSelf());
    // Two requests in one frame open one popup.
    Scene().OnBack();
    Scene().OnBack();
    Frames(1);
    ASSERT_EQ(Popups().size(), 1U);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.0);
    _battle->battleSpeedManager()->Pause(BattleSpeedManager::PauseType::Tutorial);
    Popups().front()->OnCancel();
    Frames(2);
    EXPECT_TRUE(Popups().empty());
    EXPECT_FALSE(_battle->battleSpeedManager()->IsPaused(BattleSpeedManager::PauseType::PausePopup));
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 0.0);
    _battle->battleSpeedManager()->Resume(BattleSpeedManager::PauseType::Tutorial);
    Frames(1);
    EXPECT_DOUBLE_EQ(Time::TimeScale(), 1.0);

    // Going away opens nothing in the boon choice; between waves it opens the popup at once.
    _battle->mode = BattleManager::BoonChoice;
    Push(InputEventType::Minimise, {});
    Push(InputEventType::Restore, {});
    EXPECT_TRUE(Popups().empty());
    _battle->mode = BattleManager::WaveWait;
    Push(InputEventType::Minimise, {});
    Push(InputEventType::Restore, {});
    ASSERT_EQ(Popups().size(), 1U);

    // A confirmed give-up leaves for the main scene when the popup goes.
    auto* popup = Popups().front();
    popup->result = true;
    popup->OnCancel();
    Frames(2);
    EXPECT_EQ(Engine::Instance().ActiveScene().Name(), "MainScene");
}

TEST_F(BattleViewTest, InTheTutorialThePauseStaysHiddenAndTheBackKeyIsIgnored) {
    Begin();
    _user->tutorialPhase.SetValue(TutorialPhase::_23_PLAYER_PLACE_TOWER);
    Scene().InitTutorial();
    Frames(3);
    EXPECT_FALSE(Named("pauseButton").ActiveSelf());
    EXPECT_FALSE(Named("speedButton").ActiveSelf());
    Scene().OnBack();
    Push(InputEventType::Minimise, {});
    Push(InputEventType::Restore, {});
    EXPECT_TRUE(Popups().empty());
}

TEST_F(BattleViewTest, TheEnergySealsMarkerStandsExactlyWhileTheSealLasts) {
    Begin();
    StartWave(_battle);
    Node& mark = Named("energyStop");
    Frames(1);
    EXPECT_FALSE(mark.ActiveSelf());
    // The seal as the sealing boss casts it.
    _battle->model.energyRecoveryStop.SetValue(1.0F);
    _battle->ShowEnergyStopDebuff();
    Frames(1);
    EXPECT_TRUE(mark.ActiveSelf());
    // The seal counts down between waves too; the marker goes in the frame it runs out.
    _battle->mode = BattleManager::WaveWait;
    while (_battle->model.energyRecoveryStop.value() > 0.0F) {
        EXPECT_TRUE(mark.ActiveSelf());
        Frames(1);
    }
    EXPECT_FALSE(mark.ActiveSelf());
}

TEST_F(BattleViewTest, DamageNumbersTakeTheirColourScaleAndPathFromTheHit) {
    Begin();
    EnemyScript& enemy = Spawn(1, 300.0F);
    _battle->CreateDamageText(enemy.GetNode(), 36, true, true);
    _battle->CreateDamageText(enemy.GetNode(), 128, true, false);
    Frames(1);
    auto texts = Named("DamageTexts").GetComponentsInChildren<DamageTextScript>();
    ASSERT_EQ(texts.size(), 2U);
    // A critical skill hit is a skill's number: cyan, two scale steps, not three.
    EXPECT_EQ(texts[0]->label()->style.colour, (Colour{0, 255, 255, 255}));
    EXPECT_FLOAT_EQ(texts[0]->GetNode().transform.scale.x, 1.3F);
    EXPECT_EQ(texts[1]->label()->style.colour, (Colour{255, 235, 4, 255}));
    EXPECT_FLOAT_EQ(texts[1]->GetNode().transform.scale.x, 1.3F);
    const float skillStart = texts[0]->GetNode().Rect().anchoredPosition.y;
    Seconds(0.5);
    // The skill's number rose for 0.2 s at 260 a second and holds.
    EXPECT_NEAR(texts[0]->GetNode().Rect().anchoredPosition.y - skillStart, 52.0F, 6.0F);
    Seconds(0.6);
    EXPECT_TRUE(Named("DamageTexts").GetComponentsInChildren<DamageTextScript>().empty());

    _battle->ShowDamage = false;
    _battle->CreateDamageText(enemy.GetNode(), 5, false, false);
    EXPECT_TRUE(Named("DamageTexts").GetComponentsInChildren<DamageTextScript>().empty());
}

TEST_F(BattleViewTest, EffectsEndByThemselvesAndCoinsFlyOnlyInACoinRush) {
    Begin();
    EnemyScript& enemy = Spawn(1, 300.0F);
    // The hit flash lasts its clip's frames and five fixed steps more.
    _battle->CreateHitEffect(enemy.GetNode());
    auto hits = [] { return Named("Bullets").GetComponentsInChildren<HitEffectScript>().size(); };
    Frames(1);
    ASSERT_EQ(hits(), 1U);
    const int frames = Named("Bullets").GetComponentInChildren<HitEffectScript>()->_effect->Data()->clips[0].frames;
    Steps(frames + 3);
    EXPECT_EQ(hits(), 1U);
    Steps(3);
    EXPECT_EQ(hits(), 0U);

    // An impact without an animation on its first child leaves nothing behind.
    const size_t before = Named("Effects").ChildCount();
    _battle->ShowHitEffect({100.0F, 100.0F, 0.0F}, "Battle/PlayerDamageEffect", true);
    EXPECT_EQ(Named("Effects").ChildCount(), before);

    _battle->CreateCoinEffect({0.0F, 0.0F, 0.0F}, 0.1F);
    _battle->CreateCoinEffectBoss({0.0F, 0.0F, 0.0F});
    EXPECT_TRUE(Named("Effects").GetComponentsInChildren<CoinEffectScript>().empty());
    _battle->model.isCoinRush = true;
    _battle->CreateCoinEffectBoss({0.0F, 0.0F, 0.0F});
    auto coins = Named("Effects").GetComponentsInChildren<CoinEffectScript>();
    ASSERT_EQ(coins.size(), 12U);
    for (size_t i = 0; i < coins.size(); ++i) {
        const float angle = static_cast<float>(i) * 30.0F * std::numbers::pi_v<float> / 180.0F;
        EXPECT_NEAR(coins[i]->_moveVec.x, std::cos(angle) * 150.0F, 1e-3F) << i;
        EXPECT_NEAR(coins[i]->_moveVec.y, std::sin(angle) * 120.0F, 1e-3F) << i;
    }
    // A delayed coin hides for its delay, then flies for 0.75 s.
    for (auto* coin : coins) {
        Destroy(coin->GetNode());
    }
    Frames(1);
    _battle->CreateCoinEffect({0.0F, 0.0F, 0.0F}, 0.1F);
    auto* coin = Named("Effects").GetComponentInChildren<CoinEffectScript>();
    ASSERT_NE(coin, nullptr);
    Seconds(0.06);
    EXPECT_FALSE(coin->_image->GetNode().ActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(coin->_image->GetNode().ActiveSelf());
    Seconds(0.8);
    EXPECT_TRUE(Named("Effects").GetComponentsInChildren<CoinEffectScript>().empty());
}

TEST_F(BattleViewTest, SlotsShowTheirAreaAndPowerUpsAndStartButtonsPointDownTheirRoad) {
    Begin();
    Frames(1);
    auto& slots = _battle->stageDataScript()->towerButtons;
    auto picture = [](const Node& slot) { return slot.Find("SlotButton")->GetComponent<SpriteRenderer>()->sprite; };
    auto button = [&slots](size_t i) { return slots[i]->GetComponent<TowerPositionButtonScript>(); };
    // A free slot is drawn by its area (the fixture's slots are plain, Wimbleroot's and Pomberlyn's), dimples on.
    const std::pair<size_t, const char*> free[] = {
        {0, "Battle/slot_area_0"}, {1, "Battle/slot_area_3"}, {2, "Battle/slot_area_1"}};
    for (const auto& [i, address] : free) {
        EXPECT_EQ(picture(*slots[i]), UiContext::FindSprite(address)) << i;
        EXPECT_TRUE(slots[i]->Find("SlotMark")->ActiveSelf()) << i;
    }
    EXPECT_NE(picture(*slots[1]), picture(*slots[2]));
    // Taken, it shows its tower's power-ups; a count out of range changes nothing; freed, its area again.
    Drag(Icon(0), {300.0F, 380.0F});
    ASSERT_EQ(_battle->towerManager()->allTower().size(), 1U);
    EXPECT_EQ(picture(*slots[1]), UiContext::FindSprite("Battle/slot_power_0"));
    EXPECT_FALSE(slots[1]->Find("SlotMark")->ActiveSelf());
    button(1)->SetPowerUp(2);
    EXPECT_EQ(picture(*slots[1]), UiContext::FindSprite("Battle/slot_power_2"));
    button(1)->SetPowerUp(4);
    EXPECT_EQ(picture(*slots[1]), UiContext::FindSprite("Battle/slot_power_2"));
    // Chosen, the tower shows its reach, and the reach after its next power-up while it can afford one, each circle
    // scaled to its range; a power-up puts both away.
    TowerScript* placed = _battle->towerManager()->allTower()[0].get();
    Node& range = *placed->_rangeImage;
    Node& next = *placed->_powerupRangeImage;
    EXPECT_FALSE(range.ActiveSelf());
    _battle->towerManager()->SelectTower(placed);
    _battle->model.energy.SetValue(0);
    Frames(1);
    EXPECT_TRUE(range.ActiveSelf());
    EXPECT_FALSE(next.ActiveSelf());
    const auto radius = [&](const Node& circle) { return circle.transform.scale.x * RANGE_SPRITE_RADIUS; };
    EXPECT_NEAR(radius(range), static_cast<float>(placed->BattleRange()), 0.01F);
    _battle->model.energy.SetValue(5000);
    Frames(1);
    EXPECT_TRUE(next.ActiveSelf());
    EXPECT_NEAR(radius(next), static_cast<float>(BattleLogic::GetBattleTowerRange(_battle->model, *_user, *placed, 1)),
                0.01F);
    EXPECT_GT(radius(next), radius(range));
    _battle->towerManager()->SelectTower(nullptr);
    Frames(1);
    EXPECT_FALSE(range.ActiveSelf());
    EXPECT_FALSE(next.ActiveSelf());
    _battle->towerManager()->SelectTower(placed);
    Frames(1);
    ASSERT_TRUE(next.ActiveSelf());
    _battle->towerManager()->OnPowerUpTowerButtonClick();
    Frames(1);
    EXPECT_FALSE(range.ActiveSelf());
    EXPECT_FALSE(next.ActiveSelf());
    EXPECT_NEAR(radius(range), static_cast<float>(placed->BattleRange()), 0.01F);  // the new range
    EXPECT_EQ(picture(*slots[1]), UiContext::FindSprite("Battle/slot_power_1"));
    _battle->towerManager()->SelectTower(placed);
    _battle->towerManager()->OnRemoveSelectedTower();
    button(1)->SetShow(true);
    EXPECT_EQ(picture(*slots[1]), UiContext::FindSprite("Battle/slot_area_3"));

    // The marked slot blinks red and back on real time; the mark moves away with its blink.
    Scene().ShowNewTowerArea(true, button(0));
    auto* area = slots[0]->Find("SlotButton")->GetComponent<SpriteRenderer>();
    Seconds(0.5);
    EXPECT_LT(area->colour.g, 30);
    EXPECT_EQ(area->colour.r, 255);
    Seconds(0.5);
    EXPECT_GT(area->colour.g, 225);
    Seconds(0.25);
    Scene().ShowNewTowerArea(false, nullptr);
    EXPECT_EQ(area->colour, Colour::White());
    EXPECT_FALSE(button(0)->_seq.IsActive());

    // The start buttons of the waiting wave: the arrow turns to the road's target, and the face pulses.
    EXPECT_NEAR(WaveStartButtonScript::ArrowRotation({0.0F, 0.0F}, {0.0F, 10.0F}), 0.0F, 1e-4F);
    EXPECT_NEAR(WaveStartButtonScript::ArrowRotation({0.0F, 0.0F}, {10.0F, 0.0F}), -90.0F, 1e-4F);
    Node& start = *_battle->stageDataScript()->GetNode().Find("StartButton0");
    Node& face = *start.Find("StartButtonFace");
    ASSERT_TRUE(face.ActiveSelf());
    EXPECT_NEAR(face.Find("Arrow")->transform.rotation, -130.6F, 0.1F);  // from (60, 420) to (200, 300)
    EXPECT_FALSE(_battle->stageDataScript()->GetNode().Find("StartButton1")->Find("StartButtonFace")->ActiveSelf());
    float smallest = 2.0F;
    float largest = 0.0F;
    for (int i = 0; i < 40; ++i) {
        Seconds(0.05);
        smallest = std::min(smallest, face.transform.scale.x);
        largest = std::max(largest, face.transform.scale.x);
    }
    EXPECT_NEAR(smallest, 0.8F, 0.03F);
    EXPECT_NEAR(largest, 1.0F, 0.03F);
    StartWave(_battle);
    EXPECT_FALSE(face.ActiveSelf());
}

TEST_F(BattleViewTest, FiguresFollowTheSimulationAndNearerOnesDrawAbove) {
    Begin();
    // A held toy follows the pointer with its range around it, and goes when it is let go.
    Push(InputEventType::PointerDown, Icon(0));
    Push(InputEventType::PointerMove, BattleScene::FieldToScreen({700.0F, 500.0F}));
    Frames(1);
    DragTowerObjectScript* held = _battle->formationIcons[0]->DragObject();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetNode().Parent(), _battle->gameArea.Get());
    EXPECT_EQ(glm::vec2(held->GetNode().transform.position), glm::vec2(700.0F, 540.0F));
    EXPECT_NE(held->GetNode().Find("DragFigure"), nullptr);
    // Away from every slot the reach shows the refusing tint.
    EXPECT_EQ(held->_range->colour, held->_dragNgColor);
    // The tray's icons step aside while a tower is held, and come back when it is let go.
    auto* other = Named("TowerIcon1").GetComponent<TowerIconScript>();
    EXPECT_FALSE(other->_displayObject->ActiveSelf());
    Push(InputEventType::PointerUp, BattleScene::FieldToScreen({700.0F, 500.0F}));
    Frames(1);
    EXPECT_TRUE(other->_displayObject->ActiveSelf());
    EXPECT_EQ(_battle->formationIcons[0]->DragObject(), nullptr);
    EXPECT_TRUE(_battle->gameArea->GetComponentsInChildren<DragTowerObjectScript>().empty());
    Drag(Icon(0), {500.0F, 380.0F});
    ASSERT_EQ(_battle->towerManager()->allTower().size(), 1U);
    TowerScript& tower = *_battle->towerManager()->allTower()[0];
    AnimationPlayer& idle = *tower._idleAnimRoot;
    AnimationPlayer& attack = *tower._attackAnimRoot;
    ASSERT_NE(attack.Data(), nullptr);
    // At rest it breathes on its idle animation; the attack one is away.
    EXPECT_TRUE(idle.GetNode().ActiveSelf());
    EXPECT_FALSE(attack.GetNode().ActiveSelf());
    StartWave(_battle);
    // Two lanes (a tough enemy below): the lower one (y 260) nearer the player's eye than the upper one (y 340).
    EnemyScript& near = Spawn(102, 470.0F, 2);
    EnemyScript& far = Spawn(1, 100.0F, 1);
    Frames(2);
    // The tower strikes the enemy in reach with the clip of its side on its attack animation, the idle one put away,
    // then breathes again.
    bool struck = false;
    for (int i = 0; i < 200 && !struck; ++i) {
        Steps(1);
        struck = tower.currentAnime != TowerScript::AnimeNameIdle && attack.GetNode().ActiveSelf() &&
                 !idle.GetNode().ActiveSelf() && attack.CurrentClip() == attack.Data()->ClipIndex(tower.currentAnime);
    }
    EXPECT_TRUE(struck);
    // The first hit brings the hurt enemy's bar out.
    for (int i = 0; i < 100 && near.hp == near.maxHp; ++i) {
        Steps(1);
    }
    Frames(1);
    ASSERT_GT(near.hp, 0);
    ASSERT_LT(near.hp, near.maxHp);
    EXPECT_TRUE(near.GetNode().Find("HpBar")->ActiveSelf());
    EXPECT_LT(near.GetNode().FindDeep(near.enemyData->boss ? "BossFill" : "NormalFill")->transform.scale.x, 1.0F);
    bool breathing = false;
    for (int i = 0; i < 200 && !breathing; ++i) {
        Steps(1);
        breathing = idle.GetNode().ActiveSelf() && !attack.GetNode().ActiveSelf() &&
                    idle.CurrentClip() == idle.Data()->ClipIndex("front");
    }
    EXPECT_TRUE(breathing);
    // Hurt enemies show their bar; the one nearer the bottom of the field draws above the other.
    auto* nearView = near.GetComponent<EnemyFigureView>();
    auto* farView = far.GetComponent<EnemyFigureView>();
    ASSERT_NE(nearView, nullptr);
    ASSERT_NE(farView, nullptr);
    EXPECT_FALSE(far.GetNode().Find("HpBar")->ActiveSelf());
    ASSERT_LT(near.GetNode().transform.position.y, far.GetNode().transform.position.y);
    EXPECT_GT(nearView->Player()->sortingOrder, farView->Player()->sortingOrder);
}

TEST_F(BattleViewTest, AnEnemysBarFloatsJustOverItsHeadHoweverTallItIsDrawn) {
    Begin();
    StartWave(_battle);
    EnemyScript& small = Spawn(1, 100.0F, 1);
    EnemyScript& boss = Spawn(102, 300.0F, 2);
    Frames(2);
    // The top of the highest sprite of the enemy's figure, in the enemy's own units.
    const auto headOf = [](EnemyScript& enemy) {
        const Node& figure = enemy._animRoot->GetNode();
        float top = 0.0F;
        for (const auto& part : figure.Children()) {
            const auto* renderer = part->GetComponent<SpriteRenderer>();
            if (renderer != nullptr && renderer->sprite != nullptr) {
                const float above =
                    (1.0F - renderer->sprite->pivot.y) * renderer->sprite->size.y * part->transform.scale.y;
                top = std::max(top, part->transform.position.y + above);
            }
        }
        return top * figure.transform.scale.y;
    };
    for (EnemyScript* enemy : {&small, &boss}) {
        const float bar = enemy->GetNode().Find("HpBar")->transform.position.y;
        EXPECT_GT(bar, headOf(*enemy)) << enemy->enemyData->id;
        EXPECT_LT(bar, headOf(*enemy) + 30.0F) << enemy->enemyData->id;
    }
    EXPECT_GT(headOf(boss), headOf(small));
}

TEST_F(BattleViewTest, TheMeterShowsItsFrameAndDebuffIconAndABossBarDropsBelowNearTheTop) {
    Begin();
    StartWave(_battle);
    EnemyScript& walker = Spawn(1, 100.0F, 1);
    EnemyScript& boss = Spawn(102, 300.0F, 2);
    Frames(2);
    auto& meter = *walker.GetComponent<EnemyHpMeterScript>();
    Node& bar = *walker.GetNode().Find("HpBar");
    EXPECT_TRUE(bar.FindDeep("NormalRoot")->ActiveSelf());
    EXPECT_FALSE(bar.FindDeep("BossRoot")->ActiveSelf());
    EXPECT_TRUE(boss.GetNode().Find("HpBar")->FindDeep("BossRoot")->ActiveSelf());
    EXPECT_FALSE(bar.ActiveSelf());  // full hp, no debuff
    // The icon follows the running debuff, a stop before a slow; the fill keeps the hp's share.
    Node& icon = *bar.FindDeep("NormalDebuffIcon");
    walker.hp = 50;
    walker.slowTime = 5.0F;
    Frames(1);
    EXPECT_TRUE(bar.ActiveSelf());
    EXPECT_TRUE(icon.ActiveSelf());
    EXPECT_EQ(meter.debuff(), EnemyHpMeterScript::Debuff::Slow);
    EXPECT_FLOAT_EQ(bar.FindDeep("NormalFill")->transform.scale.x, 0.5F);
    walker.stopTime = 1.0F;
    Frames(1);
    EXPECT_EQ(meter.debuff(), EnemyHpMeterScript::Debuff::Stop);
    walker.stopTime = -1.0F;
    walker.slowTime = -1.0F;
    Frames(1);
    EXPECT_EQ(meter.debuff(), EnemyHpMeterScript::Debuff::None);
    EXPECT_FALSE(icon.ActiveSelf());
    EXPECT_TRUE(bar.ActiveSelf());  // still hurt

    // A boss's bar goes to its feet at 300 on the screen and comes back up only below 250.
    auto& bossMeter = *boss.GetComponent<EnemyHpMeterScript>();
    Node& bossBar = *boss.GetNode().Find("HpBar");
    const float above = bossBar.transform.position.y;
    ASSERT_GT(above, 0.0F);
    struct Case {
        float barY;
        EnemyHpMeterScript::HpPosition expected;
    };
    for (const Case& each :
         {Case{200.0F, EnemyHpMeterScript::HpPosition::Up}, Case{299.0F, EnemyHpMeterScript::HpPosition::Up},
          Case{300.0F, EnemyHpMeterScript::HpPosition::Bottom}, Case{260.0F, EnemyHpMeterScript::HpPosition::Bottom},
          Case{249.5F, EnemyHpMeterScript::HpPosition::Up}}) {
        boss.GetNode().transform.position.y = each.barY - above - BattleScene::FIELD_ORIGIN.y;
        bossMeter.ChangePosition();
        EXPECT_EQ(bossMeter.hpPosition(), each.expected) << each.barY;
        EXPECT_FLOAT_EQ(bossBar.transform.position.y,
                        each.expected == EnemyHpMeterScript::HpPosition::Up ? above : 0.0F)
            << each.barY;
    }
}

TEST_F(BattleViewTest, TheShieldPulsesWhileItHoldsAndTheBuffMarkSwapsSidesWhenTheEnemyTurns) {
    Begin();
    StartWave(_battle);
    EnemyScript& walker = Spawn(1, 100.0F, 1);
    Frames(2);
    Node& shield = *walker.GetNode().Find("Shield");
    EXPECT_FALSE(shield.ActiveSelf());
    walker.shieldTime = 10.0F;  // no boss script counts it down
    Frames(25);                 // half a second: the pulse at its brightest
    ASSERT_TRUE(shield.ActiveSelf());
    const auto* bubble = shield.GetComponentInChildren<SpriteRenderer>();
    EXPECT_NEAR(bubble->colour.a, 255, 3);
    Frames(50);  // a second later, at its faintest
    EXPECT_NEAR(bubble->colour.a, 0, 3);
    Frames(25);  // half seen between
    EXPECT_NEAR(bubble->colour.a, 128, 3);
    walker.shieldTime = -1.0F;
    Frames(1);
    EXPECT_FALSE(shield.ActiveSelf());
    walker.shieldTime = 10.0F;
    _battle->enemyManager()->DestroyEnemy(0, walker, {0.0F, 0.0F}, 0);
    Frames(1);
    EXPECT_FALSE(shield.ActiveSelf());  // a fallen enemy shows no shield

    // A buffed enemy wears its mark on its anchor, which changes sides at its first sideways move.
    _battle->enemyManager()->LoadTemplate(1);
    EnemyScript& buffed = *_battle->enemyManager()->SummonEnemy(1, 0, 1, 1, 100.0F, 1, std::nullopt);  // buff: more hp
    Node& anchor = *buffed.GetNode().Find("BuffAnimParent");
    EXPECT_FALSE(anchor.Children().empty());
    const float before = anchor.transform.position.x;
    ASSERT_NE(before, 0.0F);
    Steps(1);
    EXPECT_EQ(buffed.CurrentAnimeName(), EnemyScript::AnimeRight);
    EXPECT_FLOAT_EQ(anchor.transform.position.x, -before);
}

TEST_F(BattleViewTest, AnInitialisedTowerFigureMovesThroughAPauseAndAnotherStandsStill) {
    Begin();
    Node& holder = Node::Create("Holder");
    TowerAnimeRoot* moving = TowerAnimeRoot::Create(1, holder);
    TowerAnimeRoot* still = TowerAnimeRoot::Create(1, holder);
    ASSERT_NE(moving, nullptr);
    ASSERT_FALSE(moving->Renderers().empty());
    moving->Init(3);
    // A plain sprite part only changes its layer.
    Node& plain = Node::Create("Plain", &still->GetNode());
    auto& sprite = plain.AddComponent<SpriteRenderer>();
    still->SetRenderer({Ref<Component>(sprite)});
    still->Init(5);
    EXPECT_EQ(sprite.sortingLayer, 5);

    _battle->battleSpeedManager()->Pause(BattleSpeedManager::PauseType::PausePopup);
    Frames(1);
    ASSERT_DOUBLE_EQ(Time::TimeScale(), 0.0);
    auto* movingPlayer = moving->GetNode().GetComponentInChildren<AnimationPlayer>();
    auto* stillPlayer = still->GetNode().GetComponentInChildren<AnimationPlayer>();
    EXPECT_EQ(movingPlayer->sortingLayer, 3);
    const double movingFrom = movingPlayer->CurrentFrame();
    const double stillFrom = stillPlayer->CurrentFrame();
    Frames(10);
    EXPECT_GT(movingPlayer->CurrentFrame(), movingFrom);
    EXPECT_EQ(stillPlayer->CurrentFrame(), stillFrom);
}

}  // namespace
}  // namespace Vesk::Testing
