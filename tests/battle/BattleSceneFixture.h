#pragma once

// A battle scene run on the engine's fixed step with the real pointer dispatch, on master rows written small (see
// BattleFixture.h) and a stage layout given as text. Enemies: 1 walker (hp 100, speed 50), 2 armoured, 3 quick, 101 a
// boss that calls two enemy 1 after a 1 s cast, 102 a summoner placed as a second-lane enemy, 103 a walker that
// resists every stop.

#include <cmath>
#include <functional>
#include <string>

#include "BattleFixture.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/EnemyManager.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/TutorialManager.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/input/Pointer.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/Sprite.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/UiContext.h"

namespace Vesk::Testing {

/// One straight road along y = 300 from x = 0 to x = 1000, and slots beside it.
inline const char* const ROAD_LAYOUT = R"({
  "stageId": 1001,
  "routes": [
    {"lines": [[[0, 300], [1000, 300]], [[0, 340], [1000, 340]], [[0, 260], [1000, 260]]],
     "startButton": {"position": [60, 420], "target": [200, 300]}},
    {"lines": [[[0, 600], [1000, 600]]], "startButton": {"position": [60, 650], "target": [200, 600]}}
  ],
  "slots": [{"position": [500, 380], "areaType": 0}, {"position": [300, 380], "areaType": 3},
            {"position": [700, 380], "areaType": 1}],
  "waves": [{"pomberlyn": false, "enemy": [{"routeIndex": 0, "enemyId0": 1, "startTime": 0, "count": 1}]}]
})";

/// Takes the tutorial's progress reports and keeps them nowhere.
class QuietTutorialReport : public ITutorialProgressReport {
public:
    int32_t ReadReportedPhase() override { return 0; }
    void WriteReportedPhase(int32_t /*phase*/) override {}
    void SendTutorialProgressEvent(TutorialPhase /*phase*/) override {}
};

class BattleSceneTest : public BattleRulesTest {
public:
    BattleSceneTest() {
        LoadTable<LevelDataHolder>({R"("id": 1, "shield": 10, "energy": 500)"});
        LoadTable<EnemyDataHolder>({
            R"("id": 1, "speed": 50, "attack": 3, "hp": 100, "energy": 5)",
            R"("id": 2, "speed": 50, "attack": 3, "hp": 100, "energy": 5, "armour": 30)",
            R"("id": 3, "speed": 100, "attack": 1, "hp": 50, "energy": 2, "resist_slow": 100, "resist_stop": 50)",
            R"("id": 101, "boss": true, "speed": 50, "attack": 5, "hp": 100000, "energy": 50, "skill_type": 1,
               "skill_interval": 1000, "skill_anime": 1000, "summon_enemy_id": 1, "summon_count": 2,
               "summon_interval": 500)",
            R"("id": 102, "boss": true, "speed": 50, "attack": 5, "hp": 1000, "skill_type": 1, "summon_enemy_id": 3)",
            R"("id": 103, "speed": 50, "attack": 1, "hp": 100, "resist_stop": 100)",
        });
        LoadSettings({{"chara_signboard_desc_stage_id", 1002}, {"enemy_route_desc_stage_id", 1003}});
        _user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
        _user->groupings[0] = std::make_shared<GroupingInfo>("", std::vector<int32_t>{1, 2, 3, 4, 5, -1, -1, -1});
        SessionData::Instance().selectedStageId = 1001;
        layoutText = ROAD_LAYOUT;
        // The source reads this fixture's fields, so it is put back when the fixture goes.
        _shippedLayouts = BattleManager::StageLayoutSource();
        BattleManager::StageLayoutSource() = [this](const std::string& address) {
            addresses.push_back(address);
            return StageLayout::Parse(layoutText);
        };
        UiContext::Reset();
        // The scene's templates and figures are the shipped ones; their sprites are plain, as nothing is drawn.
        SetContentRoot(Assets::ContentFolderOfProgram().string());
        UiContext::SetSpriteResolver([](std::string_view) { return std::make_shared<const Sprite>(); });
        MasterText::SetProvider([](std::string_view key) { return std::string(key); });
        Input::Reset();
        ResetEngine();
    }

    /// Resets the engine as the fixture starts it: the layouts are kept up to date and nothing is drawn.
    static void ResetEngine() {
        Engine::Options options;
        SceneDrawing::Wire(options);
        options.draw = nullptr;
        Engine::Instance().Reset(options);
    }

    ~BattleSceneTest() override {
        Engine::Instance().Reset({});
        BattleManager::StageLayoutSource() = _shippedLayouts;
        MasterText::SetProvider(nullptr);
        Input::Reset();
        UiContext::Reset();
    }

    /// Builds the scene and runs frames until the set-up has reached the first wave wait. The controller is held
    /// so that a test can read it after the battle has gone back to the main scene.
    std::shared_ptr<BattleManager> Start() {
        auto battle = Ref<BattleManager>(BattleScene::Build({.checkRootObject = false})).Keep();
        for (int i = 0; i < 10 && battle->mode != BattleManager::WaveWait; ++i) {
            Frames(1);
        }
        return battle;
    }

    static void Frames(int count, double seconds = Time::FIXED_STEP) {
        for (int i = 0; i < count; ++i) {
            Engine::Instance().Step(seconds);
        }
    }
    /// Runs fixed steps one frame each at time scale 1.
    static void Steps(int count) { Frames(count); }
    static void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / Time::FIXED_STEP))); }

    static void Push(InputEventType type, glm::vec2 at, int pointer = 0) {
        InputEvent event;
        event.type = type;
        event.position = at;
        event.pointerId = pointer;
        Engine::Instance().PushInput(event);
        Frames(1);
    }
    static void Tap(glm::vec2 at) {
        Push(InputEventType::PointerDown, at);
        Push(InputEventType::PointerUp, at);
    }
    /// Drags from a screen point to a point of the field, in a few moves, through the real hit test.
    static void Drag(glm::vec2 from, glm::vec2 fieldTo, int pointer = 0) {
        const glm::vec2 to = BattleScene::FieldToScreen(fieldTo - glm::vec2(0.0F, 40.0F));
        Push(InputEventType::PointerDown, from, pointer);
        for (int i = 1; i <= 4; ++i) {
            Push(InputEventType::PointerMove, from + (to - from) * (static_cast<float>(i) / 4.0F), pointer);
        }
        Push(InputEventType::PointerUp, to, pointer);
    }
    static glm::vec2 Icon(int slot) { return BattleScene::IconPlace(slot); }
    /// Taps the start button of a route.
    void StartWave(const std::shared_ptr<BattleManager>& battle, int route = 0) {
        Tap(BattleScene::FieldToScreen(battle->newWaveRoute()[static_cast<size_t>(route)].startButton.position));
    }

    std::string layoutText;
    std::vector<std::string> addresses;

private:
    std::function<std::shared_ptr<const StageLayout>(const std::string& address)> _shippedLayouts;
};

}  // namespace Vesk::Testing
