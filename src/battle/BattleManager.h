#pragma once

// The battle controller. One scene object carries it with its companions: the wave machine and enemy list
// (EnemyManager), the towers (TowerManager) and the time scale (BattleSpeedManager). It brings them up in a fixed
// order, runs the battle clock on the fixed step (energy accrual, the energy seal, the ranking and coin-rush
// countdowns), detects the clear each frame, orders the battle objects' depth after each frame, takes base damage
// and routes every hit.
//
// `Instance` is the controller of the loaded battle scene, from its creation until it is destroyed with the scene.
// The battle's simulation counts fixed steps only, so with the same seed and input a battle repeats exactly.
// The time scale goes back to 1 when the scene ends.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/BattleModel.h"
#include "battle/BattleTutorialManager.h"
#include "battle/EnemyManager.h"
#include "battle/StageData.h"
#include "data/api/BattleApi.h"
#include "engine/Component.h"

namespace Vesk {

class EnemyManager;
class TowerManager;
class BattleSpeedManager;
class DragTowerScript;
class Label;
class EnemyScript;
class TowerScript;
class TutorialHandScript;
class CutInScript;
struct BattleDamageInfo;

/// The battle settings asset.
struct BattleSettingScript {
    int32_t hpBuffValuePercent = 100;
    int32_t HpBuffValuePercent() const { return hpBuffValuePercent; }
};

class StageDataScript;

/// The layout's roads: its routes and the parent of its deploy slots. Every route's start button leads here.
class RoadDataScript : public Component {
public:
    std::shared_ptr<const StageLayout> layout;
    Ref<Node> _towerButtonParent;
    Ref<StageDataScript> _stageData;

    const std::vector<NewWaveRoute>& routes() const { return layout->routes; }
    /// Links the roads to their layout, which takes the deploy slots' parent from them.
    void Init(StageDataScript& parent);
    /// A start button's tap: the layout starts the waiting wave.
    void OnWaveStartButton();
};

/// The layout's waves, in play order: a wave's index is its place in the list.
class WaveDataScript : public Component {
public:
    std::shared_ptr<const StageLayout> layout;

    const std::vector<NewWaveData>& wave() const { return layout->wave; }
};

/// The layout object's component: the parsed layout, its roads and waves, and the deploy slots built from it.
class StageDataScript : public Component {
public:
    std::shared_ptr<const StageLayout> layout;
    Ref<WaveDataScript> waveDataScript;
    Ref<RoadDataScript> roadDataScript;
    std::vector<Ref<Node>> towerButtons;  // the deploy slots, in layout order
    Ref<Node> towerButtonParent;
    /// Which routes' start buttons show (one flag a route).
    std::vector<bool> startButtonShown;

    void ShowEnemyRouteAndButton(const NewWaveData& wave);
    void HideEnemyRouteAndButton();
    /// Starts the waiting wave (reached through the roads' start buttons).
    void OnWaveStart();
};

class BattleManager : public Component {
public:
    enum BattleMode : int32_t { Preparing = -1, WaveWait = 0, WaveRunning = 1, BoonChoice = 2, Finishing = 9 };
    enum class Outcome { None, Clear, GameOver };

    /// What the later parts of the scene hang on the controller: the boon popup, cut-ins and the end flows. Each is
    /// optional; without it the battle goes on at once.
    struct Hooks {
        std::function<Routine<>()> pomberlynPopup;
        std::function<Routine<>(std::vector<int32_t> towerIds)> groupingCutIn;
        std::function<Routine<>(int32_t towerId)> skillCutIn;
        std::function<Routine<>(int32_t towerId)> fullPowerCutIn;
    };

    /// The templates the battle instantiates: its popups, its effects and the tutorial's hand.
    struct Templates {
        std::string pomberlynPopupTemplate = "Battle/PomberlynPopup";
        std::string clearPopupTemplate = "Battle/StageClearPopup";
        std::string gameOverPopupTemplate = "Battle/GameOverPopup";
        std::string rankingResultTemplate = "Battle/RankingResultPopup";
        std::string hitEffectTemplate = "Battle/HitEffect";
        std::string damageTextTemplate = "Battle/DamageText";
        std::string playerDamageEffectTemplate = "Battle/PlayerDamageEffect";
        std::string bossEntryEffectTemplate = "Battle/BossEntryEffect";
        std::string enemyDebuffEffectTemplate = "Battle/EnemyDebuffEffect";
        std::string coinEffectTemplate = "Battle/CoinEffect";
        std::string splashTemplate = "Battle/Splash";
        std::string skillSplashTemplate = "Battle/SkillSplash";
        std::string tutorialHandTemplate = "Battle/TutorialHand";
    };

    static BattleManager* Instance();

    /// Where stage layouts come from; by default the content folder beside the program.
    static std::function<std::shared_ptr<const StageLayout>(const std::string& address)>& StageLayoutSource();
    /// Where enemy templates come from; by default one made from the enemy's master row.
    static std::function<std::optional<EnemyTemplate>(const std::string& address, int32_t enemyId)>&
    EnemyTemplateSource();

    int32_t AddEnergy(int32_t num);
    void DamageLife(int32_t damage, glm::vec3 enemyPos);
    void RecoverLife() {}
    void UpdateSpeed(int32_t speed);
    void Damage(const BattleDamageInfo& info, int32_t attack);
    void ShowSplash(std::vector<std::shared_ptr<EnemyScript>> list, const BattleDamageInfo& info, int32_t damage,
                    int32_t piercingDamage);
    void SkillEffect(TowerScript& tower);
    void FullPowerEffect(TowerScript& tower);
    /// Makes the tutorial's pointing hand at `from` (world positions, no parent), looping towards `to`. The caller
    /// destroys it.
    Ref<TutorialHandScript> ShowTutorialHand(glm::vec2 from, glm::vec2 to);
    /// Shows the boon popup (the hook's, when one is set) and waits until it has closed.
    Routine<> PomberlynPopupCoro();
    Routine<> ShowPomberlynPopup();

    /// The end flows: each starts its routine once the outcome is decided. A battle run without the root object
    /// (the simulation's tests, the benchmark) has no server to report to: it goes back to "MainScene" at once.
    /// The clear flow ends in `callback`, by default the load of "MainScene".
    void StartGameClear(std::function<void()> callback = {});
    void StartGameOver();
    /// The won battle: record the run, report it, show the result and the mission toast, then `callback`.
    Routine<> GameClearRoutine(std::function<void()> callback);
    /// The lost battle: record the run, report it (a ranking battle only while its schedule is held), show the
    /// result and go back to "MainScene".
    Routine<> GameOverRoutine();
    /// The server side of a win, also run by the stage popup outside a battle. The queue holds the win's answer once
    /// the routine has ended, and stays empty when a call failed (the network-error screen has taken over then).
    using WinQueue = std::shared_ptr<std::deque<Api::BattleWinApiRes>>;
    static std::pair<Routine<>, WinQueue> BattleWinDataApply(int64_t now, int32_t stageId);

    int32_t mode = Preparing;
    BattleModel model;
    int32_t stageId = 1101;
    int32_t energyMax = 9999;
    bool useTimer = false;
    int32_t _forceExLevel = -1;
    bool ShowDamage = true;
    bool ShowSkillOk = true;
    bool ShowPowerUp = true;
    /// Battle scenes built without the root object (tests, tools) switch this off.
    bool checkRootObject = true;
    BattleSettingScript _battleSetting;
    const BattleSettingScript& battleSetting() const { return _battleSetting; }
    Hooks hooks;
    Templates templates;
    Outcome outcome = Outcome::None;

    Ref<Node> gameArea;
    Ref<Node> _effectParent;
    /// The formation's drag icons, in slot order.
    std::vector<Ref<DragTowerScript>> formationIcons;

    // The head-up display, bound by the scene's script; each label follows the model from `RegisterHud` on.
    Ref<Label> _energyText;
    Ref<Label> _lifeText;
    Ref<Node> _lifeArea;
    Ref<Label> _waveText;
    Ref<Label> _scoreText;
    Ref<Node> _scoreLabel;
    Ref<Node> _scoreArea;
    Ref<Node> _coinCountIcon;
    Ref<Label> _timerText;
    Ref<Node> _rankingArea;
    /// Chooses the HUD's groups for the battle's kind and listens to the model; each text is set at once.
    void RegisterHud();
    void RefreshEnergy(int32_t energy);
    void RefreshHp(int32_t hp);
    void RefreshWave(const BattleModel& model);
    /// The HUD's texts, as they read for a value.
    static std::string WaveText(const BattleModel& model);
    static std::string TimerText(float seconds);
    static std::string CoinText(int32_t coin, int32_t maxCoin);

    // Effects: each is made from its template under its parent, plays by itself and removes itself.
    Ref<Node> _damageTextParent;
    /// The scene's cut-ins: the formation's at the start, the skills' and the full powers'.
    Ref<CutInScript> _skillCutIn;
    Ref<Node> _energyStop;
    void CreateHitEffect(Node& target);
    void ShowHitEffect(glm::vec3 pos, const std::string& impactTemplate, bool isLeft);
    void CreateDamageText(Node& target, int32_t damage, bool isCritical, bool isSkill);
    void ShowBossEntryEffect(glm::vec3 localPosition);
    void CreateCoinEffect(glm::vec3 worldPos, float delay);
    void CreateCoinEffectBoss(glm::vec3 worldPos);
    void ShowEnergyStopDebuff();
    void ShowPlayerDamageEffect(glm::vec3 localPosition);
    EnemyManager* enemyManager() const;
    TowerManager* towerManager() const;
    BattleSpeedManager* battleSpeedManager() const;
    StageDataScript* stageDataScript() const { return _stageDataScript.Get(); }
    const std::vector<NewWaveData>& newWaveData() const;
    const std::vector<NewWaveRoute>& newWaveRoute() const;
    bool IsClearFlag() const { return _isClearFlag; }
    int32_t EnergyUpCount() const { return _energyUpCount; }

    inline static constexpr float SLOT_TAP_RADIUS = 40.0F;
    inline static constexpr float START_BUTTON_TAP_RADIUS = 40.0F;
    inline static constexpr float TOWER_TAP_RADIUS = 40.0F;
    /// The skill splash's radius for a skill that strikes the whole field.
    inline static constexpr int32_t SKILL_SPLASH_WHOLE_FIELD = 640;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedStep() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    Routine<> SetupRoutine();
    Routine<> BossBgmRoutine();
    Routine<> CutInRoutine(std::function<Routine<>()> play);
    Routine<> SkillRoutine(Ref<TowerScript> tower);
    void EnergyUp();
    /// Writes the battle's end into the run record; the clear writes the coins too.
    void RecordRun(int64_t now, bool withCoin);
    void SortDepth();
    void CollectDepth(Node& node);

    Ref<StageDataScript> _stageDataScript;
    BattleTutorialManager _tutorial;
    int32_t _energyUpCount = 0;
    bool _isClearFlag = false;
    struct DepthEntry {
        Node* node;
        float y;
        int kind;  // 0 enemy, 1 tower, 2 slot, 3 other
        float distance;
    };
    std::vector<DepthEntry> _depth;
    std::vector<DepthEntry> _depthScratch;
};

}  // namespace Vesk
