/*
 * Runs a battle from scene start to its end. OnStart prepares the model and the HUD, then
 * SetupRoutine builds the stage's nodes from the layout, initialises the companion managers in
 * turn and moves the mode from Preparing to WaveWait. After that, fixed steps advance energy and
 * timers, frames watch for a cleared field, and the after-frame pass orders the field's depth.
 * Hits go through Damage to the enemy manager, and skills reach it through SkillRoutine. The flag
 * _isClearFlag is shared by the endings so that a battle decided one way is not decided again.
 */
#include "battle/BattleManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "battle/BattleDamageInfo.h"
#include "battle/BattleLogic.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneScript.h"
#include "battle/BattleServices.h"
#include "battle/BattleSpeedManager.h"
#include "battle/EnemyScript.h"
#include "battle/SafeSort.h"
#include "battle/SplashScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "battle/TutorialHandScript.h"
#include "core/Fault.h"
#include "core/Log.h"
#include "data/api/BattleStageInfo.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/FixedStepWaitUtil.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/world/WorldSprites.h"
#include "framework/GameManager.h"

namespace Vesk {

namespace {

constexpr float STEP = static_cast<float>(Time::FIXED_STEP);
// The current controller, not owned here. OnCreate and OnStart set it, and OnDestroy clears it.
BattleManager* g_instance = nullptr;

const UserData& User() {
    return *UserData::Instance();
}

}  // namespace

// --- The layout object -----------------------------------------------------------------------------------------

void StageDataScript::ShowEnemyRouteAndButton(const NewWaveData& wave) {
    // Builds one flag per route, starting from all hidden. With three routes and enemy groups on 0
    // and 2 the result is shown, hidden, shown; a group whose route index is outside the layout is
    // ignored.
    startButtonShown.assign(layout->routes.size(), false);
    for (const auto& group : wave.enemy) {
        if (group.routeIndex >= 0 && group.routeIndex < static_cast<int32_t>(startButtonShown.size())) {
            startButtonShown[static_cast<size_t>(group.routeIndex)] = true;
        }
    }
}

void StageDataScript::HideEnemyRouteAndButton() {
    startButtonShown.assign(layout->routes.size(), false);
}

void StageDataScript::OnWaveStart() {
    const auto user = UserData::Instance();
    if (user != nullptr && !TutorialManager::HasFinishedTutorial(*user)) {
        const auto phase = user->tutorialPhase.value();
        // Until the tutorial is finished, only these two phases accept the start tap; in any other
        // phase the tap is dropped before anything changes.
        if (phase != TutorialPhase::_25_PLAYER_START_WAVE_1 && phase != TutorialPhase::_65_PLAYER_START_LAST_WAVE) {
            Log::Debug("ウェーブ進めるフェーズではないため押されても無視");
            return;
        }
        // The lesson advances before the wave starts, so whatever reacts to the wave already finds
        // the new phase.
        const auto next = TutorialManager::ProceedTutorialPhase(*user);
        Log::Debug(fmt::format("進捗進める:{}", static_cast<int32_t>(next)));
    }
    Log::Debug("Wave開始");
    HideEnemyRouteAndButton();
    if (auto* battle = BattleManager::Instance()) {
        battle->enemyManager()->StartWave();
    }
}

void RoadDataScript::Init(StageDataScript& parent) {
    // Hands the slots' parent on to the stage, so _towerButtonParent must be set before this is
    // called.
    _stageData = &parent;
    parent.towerButtonParent = _towerButtonParent;
}

void RoadDataScript::OnWaveStartButton() {
    if (StageDataScript* stage = _stageData.Get()) {
        stage->OnWaveStart();
    }
}

// --- Sources ---------------------------------------------------------------------------------------------------

std::function<std::shared_ptr<const StageLayout>(const std::string& address)>& BattleManager::StageLayoutSource() {
    // One function object serves the whole program and is returned by reference, so an assignment
    // to it replaces the loader for later battles too. The default reads the file under the
    // content folder and gives null when it cannot be opened.
    static std::function<std::shared_ptr<const StageLayout>(const std::string&)> source =
        [](const std::string& address) -> std::shared_ptr<const StageLayout> {
        const auto path = Assets::ContentFolderOfProgram() / (address + std::string(StageLayout::SUFFIX));
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            return nullptr;
        }
        std::ostringstream text;
        text << file.rdbuf();
        return StageLayout::Parse(text.str());
    };
    return source;
}

std::function<std::optional<EnemyTemplate>(const std::string& address, int32_t enemyId)>&
BattleManager::EnemyTemplateSource() {
    // The default ignores the address and builds the template from the enemy's master row. An
    // unknown id gives an empty optional instead of a fault.
    static std::function<std::optional<EnemyTemplate>(const std::string&, int32_t)> source =
        [](const std::string& /*address*/, int32_t enemyId) -> std::optional<EnemyTemplate> {
        const auto row = EnemyDataHolder::Instance().Find(enemyId, nullptr);
        if (row == nullptr) {
            return std::nullopt;
        }
        return EnemyTemplate{enemyId, row->boss};
    };
    return source;
}

// --- Controller --------------------------------------------------------------------------------------------------

BattleManager* BattleManager::Instance() {
    return g_instance;
}

EnemyManager* BattleManager::enemyManager() const {
    return GetComponent<EnemyManager>();
}
TowerManager* BattleManager::towerManager() const {
    return GetComponent<TowerManager>();
}
BattleSpeedManager* BattleManager::battleSpeedManager() const {
    return GetComponent<BattleSpeedManager>();
}

// Before the stage is built, or without its wave component, callers get a static empty list, so
// the returned reference stays valid either way. newWaveRoute follows the same pattern.
const std::vector<NewWaveData>& BattleManager::newWaveData() const {
    static const std::vector<NewWaveData> none;
    auto* layout = stageDataScript();
    auto* waves = layout != nullptr ? layout->waveDataScript.Get() : nullptr;
    return waves != nullptr ? waves->wave() : none;
}

const std::vector<NewWaveRoute>& BattleManager::newWaveRoute() const {
    static const std::vector<NewWaveRoute> none;
    auto* layout = stageDataScript();
    auto* roads = layout != nullptr ? layout->roadDataScript.Get() : nullptr;
    return roads != nullptr ? roads->routes() : none;
}

void BattleManager::OnCreate() {
    g_instance = this;
}

void BattleManager::OnStart() {
    // With checkRootObject set, a battle entered before the game manager is ready goes to the
    // title scene and none of the setup below runs. With it off, the scene can run without that
    // manager.
    if (checkRootObject && !GameManager::IsInitDone()) {
        Engine::Instance().LoadScene("TitleScene");
        return;
    }
    g_instance = this;
    mode = Preparing;
    auto& session = SessionData::Instance();
    stageId = session.selectedStageId;
    // The forced level is written into the session, not just used locally, so other readers of the
    // session see it as well. Values below 1 leave the selected level alone.
    if (_forceExLevel >= 1) {
        session.selectedExLevel = _forceExLevel;
    }
    Log::Debug(fmt::format("exLevel ={}", session.selectedExLevel));
    const int64_t startTime = session.battleStageInfo != nullptr ? session.battleStageInfo->startTime : 0;
    // The ranking and coin-rush flags tested below belong to the model, so this has to come first.
    model.Init(*UserData::Instance(), stageId, session.selectedExLevel,
               session.selectedChallengeMode != Constants::ChallengeMode::OFF, false, startTime);
    energyMax = 9999;
    // Both timed modes count down on the same rankingTimer. Ranking gets 600 seconds, shown as
    // 10:00; coin rush takes its time from the stage's row.
    if (model.isRankingBattle) {
        useTimer = true;
        model.rankingTimer.SetValue(600.0F);
    }
    if (model.isCoinRush) {
        useTimer = true;
        model.rankingTimer.SetValue(
            static_cast<float>(CoinRushDataHolder::Instance().FindByStageId(stageId)->battle_time));
    }
    // Called only after useTimer and stageId are settled, because it decides from them what to
    // show and which listeners to add.
    RegisterHud();
    if (auto* blocker = BattleServices::Blocker()) {
        blocker->BlackOutImmediate(true);
    }
    StartRoutine(SetupRoutine());
}

Routine<> BattleManager::SetupRoutine() {
    co_await NextFrame();
    const std::string address = StageLayout::Address(stageId);
    Log::Debug(address);
    std::shared_ptr<const StageLayout> layout;
    try {
        layout = StageLayoutSource()(address);
    } catch (const std::exception& error) {
        ReportFault(fmt::format("the stage layout {} is broken: {}", address, error.what()));
    }
    // Without a layout the setup stops here. The mode stays Preparing and _stageDataScript stays
    // null, which makes OnFixedStep return at once.
    if (layout == nullptr) {
        ReportFault("no stage layout at " + address);
        co_return;
    }
    Node& layoutNode = Node::Create("StageData", gameArea.Get());
    auto& stageData = layoutNode.AddComponent<StageDataScript>();
    stageData.layout = layout;
    auto& roads = layoutNode.AddComponent<RoadDataScript>();
    roads.layout = layout;
    auto& waves = layoutNode.AddComponent<WaveDataScript>();
    waves.layout = layout;
    stageData.roadDataScript = &roads;
    stageData.waveDataScript = &waves;
    Node& slots = Node::Create("TowerButtons", &layoutNode);
    // Set before Init, which copies it to the stage; the slot loop below then takes its parent
    // from there.
    roads._towerButtonParent = &slots;
    roads.Init(stageData);
    for (size_t i = 0; i < layout->slots.size(); ++i) {
        Node& slotNode = Node::Create(fmt::format("Slot{}", i), stageData.towerButtonParent.Get());
        // CollectDepth recognises slots by this tag; without it a slot would get no place in the
        // depth order.
        slotNode.tag = "TowerPosition";
        slotNode.transform.position = {layout->slots[i].position, 0.0F};
        auto& slot = slotNode.AddComponent<TowerPositionButtonScript>();
        // The index is the slot's position in the layout's list, and so is the index in the
        // towerButtons entry added below.
        slot.index = static_cast<int32_t>(i);
        slot.areaType = layout->slots[i].areaType;
        slot.SetShow(true);
        auto& collider = slotNode.AddComponent<Collider2D>();
        collider.shape = ColliderShape::Circle;
        collider.radius = SLOT_TAP_RADIUS;
        slotNode.AddComponent<FieldTapScript>();
        stageData.towerButtons.emplace_back(&slotNode);
    }
    for (size_t i = 0; i < layout->routes.size(); ++i) {
        Node& button = Node::Create(fmt::format("StartButton{}", i), &layoutNode);
        button.transform.position = {layout->routes[i].startButton.position, 0.0F};
        auto& collider = button.AddComponent<Collider2D>();
        collider.shape = ColliderShape::Circle;
        collider.radius = START_BUTTON_TAP_RADIUS;
        auto& start = button.AddComponent<WaveStartButtonScript>();
        start.routeIndex = static_cast<int32_t>(i);
        start._targetPoint = layout->routes[i].startButton.targetPoint;
    }
    // Also sizes the flags to the number of routes, all hidden, before anything can ask for them.
    stageData.HideEnemyRouteAndButton();
    // Published only once the nodes are complete. From here on newWaveData and newWaveRoute return
    // the stage's lists, so this must stay ahead of the companions' Init calls.
    _stageDataScript = &stageData;

    // The scene's controls first, then the companions, each in turn.
    if (auto* scene = GetComponent<BattleSceneScript>()) {
        co_await scene->Init();
    }
    co_await enemyManager()->Init();
    co_await towerManager()->Init();
    co_await battleSpeedManager()->Init();
    // Added after the speed manager's Init, since the listener passes each change straight on to
    // that manager.
    model.gameSpeed.AddListener(*this, [this](const int32_t& speed) { UpdateSpeed(speed); });
    co_await NextFrame();
    mode = WaveWait;
    if (auto* blocker = BattleServices::Blocker()) {
        co_await blocker->BlackOut(false);
    }
    if (hooks.groupingCutIn) {
        std::vector<int32_t> ids;
        // Ids of zero or less are left out, so the cut-in receives only real towers, in formation
        // order.
        for (const int32_t id : model.currentGroupingInfo->towerIds) {
            if (id > 0) {
                ids.push_back(id);
            }
        }
        co_await CutInRoutine([this, ids] { return hooks.groupingCutIn(ids); });
    }
    const auto user = UserData::Instance();
    // The phase must have reached 20 as well: a player with an unfinished tutorial at an earlier
    // phase gets no lesson here.
    if (!TutorialManager::HasFinishedTutorial(*user) && static_cast<int32_t>(user->tutorialPhase.value()) >= 20) {
        if (auto* scene = GetComponent<BattleSceneScript>()) {
            scene->InitTutorial();
        }
        // The lesson is told through the root object's popups; a battle run without it (the simulation's tests)
        // keeps only the hooks that the lesson's phases switch on in the other parts.
        if (GameManager::Instance() != nullptr) {
            StartRoutine(_tutorial.TutorialRoutine(this));
        }
    }
    // The two stages that introduce the field's signboards and the enemies' routes explain them once a player.
    if (stageId == SettingUtil::Find("chara_signboard_desc_stage_id").int_value) {
        UserDataLogic::RunStoryIfNotComplete(*user, StoryId::BATTLE_CHARA_SIGNBOARD_DESCRIPTION, true);
    } else if (stageId == SettingUtil::Find("enemy_route_desc_stage_id").int_value) {
        UserDataLogic::RunStoryIfNotComplete(*user, StoryId::BATTLE_ENEMY_ROUTE_DESCRIPTION, true);
    }
}

Ref<TutorialHandScript> BattleManager::ShowTutorialHand(glm::vec2 from, glm::vec2 to) {
    auto& hand = Instantiate<TutorialHandScript>(templates.tutorialHandTemplate);
    hand.GetNode().transform.position = {from, 0.0F};
    hand.Init(from, to);
    return {hand};
}

// Wraps a cut-in so that input is blocked and the battle paused until it ends. The callable is
// taken by value and therefore lives in the coroutine's frame, which keeps its captures alive
// during the wait. Pause and Resume must name the same type, and the blocker is shown and hidden
// under the same key, this object.
Routine<> BattleManager::CutInRoutine(std::function<Routine<>()> play) {
    auto* blocker = BattleServices::Blocker();
    if (blocker != nullptr) {
        blocker->ShowBlocker(static_cast<const void*>(this), false);
    }
    battleSpeedManager()->Pause(BattleSpeedManager::PauseType::CutIn);
    co_await play();
    battleSpeedManager()->Resume(BattleSpeedManager::PauseType::CutIn);
    if (blocker != nullptr) {
        blocker->HideBlocker(static_cast<const void*>(this));
    }
}

void BattleManager::OnFixedStep() {
    if (mode == Preparing && _stageDataScript.Get() == nullptr) {
        return;
    }
    // The seal runs down in every mode, not just during a wave. On the step where it reaches zero,
    // the check below already lets energy recover again.
    if (model.energyRecoveryStop.value() > 0.0F) {
        const float left = model.energyRecoveryStop.value() - STEP;
        if (left <= 0.0F) {
            model.energyRecoveryStop.SetValue(0.0F);
            Log::Debug("エネルギー回復封印スキル-終了");
        } else {
            model.energyRecoveryStop.SetValue(left);
        }
    }
    if (model.energyRecoveryStop.value() <= 0.0F && mode == WaveRunning) {
        EnergyUp();
    }
    if (useTimer && mode == WaveRunning && model.rankingTimer.value() > 0.0F) {
        const float left = model.rankingTimer.value() - STEP;
        if (left <= 0.0F) {
            model.rankingTimer.SetValue(0.0F);
            // Set before either ending starts, so that OnFrame does not also report a clear and
            // DamageLife ignores late arrivals. Running out of time is a win in coin rush and ends
            // a ranking battle as game over.
            _isClearFlag = true;
            if (model.isCoinRush) {
                StartGameClear();
            } else {
                StartGameOver();
            }
        } else {
            model.rankingTimer.SetValue(left);
        }
    }
}

void BattleManager::EnergyUp() {
    // The counter gains 100 per step and 3000 make one energy, so energy rises every 30 steps
    // without bonuses. A tower adding 50 brings that to 20 steps.
    _energyUpCount += 100;
    for (const auto& tower : towerManager()->allTower()) {
        if (tower->towerData->energy_up_auto >= 1) {
            _energyUpCount += tower->towerData->energy_up_auto;
        }
        // At full power, rows of type 18 and 19 add their own amount, read at the tower's rarity,
        // on top of the tower's ordinary one.
        if (tower->powerUpCount() >= 3) {
            const auto full = tower->towerData->fullPowerData();
            if (full->type == 18 || full->type == 19) {
                _energyUpCount += AtRarity(full->energy_up_auto, tower->Rarity());
            }
        }
    }
    if (_energyUpCount >= 3000) {
        AddEnergy(1);
        // Subtracting instead of resetting keeps the remainder: a count of 3050 leaves 50 towards
        // the next point.
        _energyUpCount -= 3000;
    }
}

// A negative amount spends energy. The sum is formed in 64 bits and held between 0 and energyMax,
// and the value actually stored is returned.
int32_t BattleManager::AddEnergy(int32_t num) {
    const int64_t value = static_cast<int64_t>(model.energy.value()) + num;
    model.energy.SetValue(static_cast<int32_t>(std::clamp<int64_t>(value, 0, energyMax)));
    return model.energy.value();
}

void BattleManager::OnFrame() {
    // Remaining life is required, so a field that empties after the base has fallen does not count
    // as a win. The flag keeps the clear from starting again on the next frame.
    if (mode >= 0 && !_isClearFlag && model.hp.value() > 0 && enemyManager() != nullptr && enemyManager()->IsClear()) {
        _isClearFlag = true;
        StartGameClear();
    }
}

void BattleManager::OnAfterFrame() {
    SortDepth();
    // The seal's marker stands over the energy exactly while the seal lasts.
    if (Node* mark = _energyStop.Get()) {
        mark->SetActive(model.energyRecoveryStop.value() > 0.0F);
    }
}

void BattleManager::CollectDepth(Node& node) {
    for (const auto& child : node.Children()) {
        // An inactive node is skipped with everything below it. An untagged one gets no entry of
        // its own but is still searched for tagged children.
        if (!child->ActiveInHierarchy()) {
            continue;
        }
        const std::string& tag = child->tag;
        int kind = -1;
        if (tag == "Enemy") {
            kind = 0;
        } else if (tag == "Tower") {
            kind = 1;
        } else if (tag == "TowerPosition") {
            kind = 2;
        } else if (tag == "BattleObject") {
            kind = 3;
        }
        if (kind >= 0) {
            float distance = 0.0F;
            // Only enemies carry a distance; the others keep 0, and the comparison in SortDepth
            // reads it only between two enemies.
            if (kind == 0) {
                if (auto* enemy = child->GetComponent<EnemyScript>()) {
                    distance = enemy->distance;
                }
            }
            _depth.push_back({child.get(), child->transform.position.y, kind, distance});
            // Below an enemy or a tower are only its own figure and marks, never another battle object.
            if (kind <= 1) {
                continue;
            }
        }
        CollectDepth(*child);
    }
}

void BattleManager::SortDepth() {
    // The battle's objects all stand on the field; walking it allocates nothing once the lists have grown.
    _depth.clear();
    if (Node* field = gameArea.Get()) {
        CollectDepth(*field);
    }
    // Rows less than a unit apart compare as one, which is no strict weak order: sort them safely.
    SafeSort(_depth, _depthScratch, [](const DepthEntry& a, const DepthEntry& b) {
        // The difference is cut to a whole number, so 10.9 and 10.2 tie while 12.5 and 10.2 do
        // not. Apart from ties, the smaller y comes first.
        const auto dy = static_cast<int32_t>(a.y - b.y);
        if (dy != 0) {
            return dy < 0;
        }
        // Between tied enemies the one at least a whole unit further along comes first: distance
        // 50 goes before 40.
        if (a.kind == 0 && b.kind == 0) {
            return static_cast<int32_t>(b.distance - a.distance) < 0;
        }
        // A tower tied with an enemy comes before it. Other tied pairs have no preference.
        return a.kind == 1 && b.kind == 0;
    });
    // Depths are handed out as 0, 2, 4 and so on in sorted order, replacing any z set earlier; x
    // and y stay as they were.
    float z = 0.0F;
    for (const auto& entry : _depth) {
        entry.node->transform.position.z = z;
        z += 2.0F;
    }
}

void BattleManager::DamageLife(int32_t damage, glm::vec3 enemyPos) {
    if (model.isCoinRush) {
        Log::Debug("コインラッシュモードなのでノーダメージ");
        return;
    }
    // Once the battle is decided or the life is gone, further enemies change nothing, so game over
    // starts only on the hit that reaches zero.
    if (_isClearFlag || model.hp.value() <= 0) {
        return;
    }
    // Life stops at zero: 3 left and 5 damage gives 0, which the exact comparison below relies on.
    model.hp.SetValue(std::max(model.hp.value() - damage, 0));
    BattleServices::PlaySe(ISoundManager::Se::Battle_BaseDamage);
    ShowPlayerDamageEffect(enemyPos);
    if (model.hp.value() == 0) {
        StartGameOver();
    }
}

void BattleManager::UpdateSpeed(int32_t speed) {
    // Settings 0, 1, 2 and 3 mean speeds of 1, 2, 3 and 4. Any other value falls back to 2.
    const float base = speed == 0 ? 1.0F : speed == 2 ? 3.0F : speed == 3 ? 4.0F : 2.0F;
    battleSpeedManager()->SetBattleSpeed(base);
}

Routine<> BattleManager::PomberlynPopupCoro() {
    // The hook takes precedence over the built-in popup. With neither a hook nor a game manager
    // the routine simply finishes, so a caller can await it in any setup.
    if (hooks.pomberlynPopup) {
        co_await hooks.pomberlynPopup();
    } else if (GameManager::Instance() != nullptr) {
        co_await ShowPomberlynPopup();
    }
}

void BattleManager::Damage(const BattleDamageInfo& info, int32_t attack) {
    // Computed once per call, so the direct target and the enemies in the splash receive the same
    // amount before their own armour and shield.
    const auto [damage, piercing] = BattleLogic::GetDamage(model, attack, info);
    if (info.targetEnemy != nullptr) {
        enemyManager()->DamageReceive(info, damage, piercing);
    }
    if (info.splash > 0) {
        // The list is fixed now: the splash lands later on these enemies, wherever they walk meanwhile.
        auto list = enemyManager()->FindAttackableEnemy({info.bombPos.x, info.bombPos.y}, info.splash);
        // The direct target has already been hit above; leaving it in the list would damage it
        // twice.
        std::erase_if(list, [&](const auto& e) { return e == info.targetEnemy; });
        ShowSplash(std::move(list), info, damage, piercing);
    }
}

void BattleManager::ShowSplash(std::vector<std::shared_ptr<EnemyScript>> list, const BattleDamageInfo& info,
                               int32_t damage, int32_t piercingDamage) {
    auto& splash = Instantiate<SplashScript>(templates.splashTemplate, _effectParent.Get());
    splash.GetNode().transform.position = {info.bombPos.x, info.bombPos.y, 0.0F};
    // The list is moved into the splash; its shared pointers own the enemies together with their
    // other holders.
    splash.Init(info, std::move(list), damage, piercingDamage);
    BattleServices::PlaySe(ISoundManager::Se::Battle_Splash);
}

// Counts the use in the session's formation, in the first entry with this tower's id, and then
// starts the routine. The count rises at the tap, before the cut-in has played and the cost is
// paid.
void BattleManager::SkillEffect(TowerScript& tower) {
    Log::Debug(fmt::format("スキル発動:towerId={}/type={}", tower.towerId, tower.SkillId()));
    auto& session = SessionData::Instance();
    if (session.battleStageInfo != nullptr) {
        for (auto& entry : session.battleStageInfo->formation) {
            if (entry.towerId == tower.towerId) {
                ++entry.skil;
                break;
            }
        }
    }
    StartRoutine(SkillRoutine(&tower));
}

Routine<> BattleManager::SkillRoutine(Ref<TowerScript> towerRef) {
    // The id is copied before the first wait, because the tower may be gone when the routine
    // continues.
    const int32_t towerId = towerRef->towerId;
    // The cut-in plays only for a tower id's first skill in the battle; later uses skip it.
    if (!model.usedSkill.contains(towerId) && hooks.skillCutIn) {
        co_await CutInRoutine([this, towerId] { return hooks.skillCutIn(towerId); });
    } else {
        // Input stays blocked and the battle paused for the moment of the tap, with or without a cut-in.
        co_await CutInRoutine([]() -> Routine<> { co_return; });
    }
    model.usedSkill.insert(towerId);
    // Looked up again after the wait. If the tower has gone, the routine ends without paying or
    // striking, though the skill already counts as used.
    TowerScript* tower = towerRef.Get();
    if (tower == nullptr) {
        co_return;
    }
    // The cost is paid once the cut-in has ended.
    BattleLogic::UseSkill(model, User(), *tower);
    // Skills of type 9 strike immediately in the code below. The others end here with a sound;
    // boosts and slows among them take effect where BattleLogic asks IsSkillActive.
    if (tower->skillData->type != 9) {
        BattleServices::PlaySe(ISoundManager::Se::Battle_Buff);
        co_return;
    }
    const auto& skill = *tower->skillData;
    const int32_t r = tower->Rarity();
    const int32_t id = skill.id;
    BattleDamageInfo info;
    // The id selects one side effect for all hits: slow, knockback, stop or critical. Slow and
    // stop are stored in thousandths, so 1500 becomes 1.5. An id outside these groups gives damage
    // alone.
    if (id == 90 || id == 190 || id == 390) {
        info.slow = static_cast<float>(AtRarity(skill.slow, r)) / 1000.0F;
    } else if (id == 91 || id == 191 || id == 391) {
        info.knockback = AtRarity(skill.kb, r);
    } else if (id == 92 || id == 192 || id == 392) {
        info.stopTime = static_cast<float>(AtRarity(skill.stop, r)) / 1000.0F;
    } else if (id == 93 || id == 193 || id == 393) {
        info.isCritical = true;
    }
    // A target value of 999 means the whole field, reached with a radius larger than any tower's
    // normal need; otherwise the tower's current range applies.
    const int32_t radius = skill.target == 999 ? 9999 : tower->BattleRange();
    const auto enemies = enemyManager()->FindAttackableEnemy(tower->localPos, radius);
    const int32_t attack = tower->BattleAttack();
    const int32_t p = AtRarity(skill.damage, r);
    // Each hit shares ownership of the tower through this pointer, so the tower must itself be
    // held by a shared_ptr.
    const auto self = std::static_pointer_cast<TowerScript>(tower->shared_from_this());
    for (const auto& enemy : enemies) {
        // Every enemy gets its own copy of the prepared info, so the target and position of one
        // hit do not carry over to another.
        BattleDamageInfo hit = info;
        hit.targetEnemy = enemy;
        hit.energyUp = tower->towerData->energy_up;
        hit.towerPos = {tower->localPos, 0.0F};
        hit.bombPos = {enemy->LocalPos(), 0.0F};
        hit.isSkill = true;
        hit.tower = self;
        hit.towerId = tower->towerId;
        hit.towerRarity = r;
        hit.bonusArea = tower->bonusArea;
        // The skill's damage is a percentage of the tower's attack: 400 at 250% gives 1000 per
        // enemy, before criticals and team bonuses.
        Damage(hit, BattleLogic::Percent(attack, p));
    }
    // The area the skill strikes, seen: the whole screen's half width when it strikes the whole field.
    auto& splash = Instantiate<SkillSplashScript>(templates.skillSplashTemplate, _effectParent.Get());
    splash.GetNode().transform.position = {tower->localPos, 0.0F};
    splash.Init(static_cast<float>(skill.target == 999 ? SKILL_SPLASH_WHOLE_FIELD : tower->BattleRange()));
}

void BattleManager::FullPowerEffect(TowerScript& tower) {
    Log::Debug(fmt::format("フルパワー発動:towerId={}", tower.towerId));
    if (hooks.fullPowerCutIn) {
        // The closure takes the id by value rather than the reference, since the tower may be
        // removed while the cut-in plays. Without a hook nothing is shown and the battle is not
        // paused.
        const int32_t towerId = tower.towerId;
        StartRoutine(CutInRoutine([this, towerId] { return hooks.fullPowerCutIn(towerId); }));
    }
}

void BattleManager::OnDestroy() {
    // Cleared only if it still points here, so an old controller destroyed late does not wipe out
    // its successor.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

}  // namespace Vesk
