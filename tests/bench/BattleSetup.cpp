/*
 * Sets up a real battle on the shipped content for the bench cases. The steps share state through
 * singletons, so their order matters: the content is installed first, then a BattleRun gives the
 * engine its renderer, and only while that run lives can StartBattle step the engine. The battle
 * comes back with its towers placed and its first wave started, or as an empty Ref if it never
 * reached that wave.
 */
#include "bench/BattleSetup.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/BattleModel.h"
#include "battle/BattleScene.h"
#include "battle/BattleSpeedManager.h"
#include "battle/StageData.h"
#include "battle/TowerManager.h"
#include "bench/BenchCase.h"
#include "core/Random.h"
#include "core/TextTable.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterText.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Engine.h"
#include "engine/Template.h"
#include "engine/input/Pointer.h"
#include "engine/render/IRenderer.h"
#include "engine/ui/SceneDrawing.h"
#include "engine/ui/UiContext.h"

namespace Vesk::Bench {
namespace {

constexpr std::array<int32_t, 8> FORMATION{1, 2, 3, 4, 5, 6, 7, 8};

void UseShippedTexts(const std::filesystem::path& content) {
    auto table = std::make_shared<TextTable>();
    std::ifstream file(content / "Local/StaticData/localize.json");
    std::stringstream bytes;
    bytes << file.rdbuf();
    table->Load(bytes.str());
    // The lambda holds the table by shared_ptr, which keeps it alive after this function returns.
    MasterText::SetProvider([table](std::string_view key) { return table->Get(key, TextLanguage::En); });
}

}  // namespace

bool UseShippedBattleContent(const Context& context) {
    if (!InstallContentKeys(context)) {
        // Without the keys it stops before any root, text or random state is touched.
        return false;
    }
    SetContentRoot(context.content.string());
    MasterContent::SetRoot(context.content);
    UseShippedTexts(context.content);
    // A fixed seed makes each run draw the same sequence from the shared generator.
    Random::Shared() = Random(20260401);
    return true;
}

// Engine and UI context are handed the renderer's address, so the renderer must outlive this
// object.
BattleRun::BattleRun(IRenderer& renderer) {
    Engine::Options options;
    options.renderer = &renderer;
    options.input = &Input::HandleEvent;
    options.draw = [](IRenderer& each) { (void)SceneDrawing::Draw(each); };
    Engine::Instance().Reset(std::move(options));
    UiContext::SetRenderer(&renderer);
}

BattleRun::~BattleRun() {
    Engine::Instance().Reset({});
    UiContext::Reset();
}

Ref<BattleManager> StartBattle() {
    auto user = std::make_shared<UserData>();
    UserData::Load(user);
    user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*user,
                                                static_cast<int32_t>(StoryId::BATTLE_CHARA_SIGNBOARD_DESCRIPTION));
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*user, static_cast<int32_t>(StoryId::BATTLE_ENEMY_ROUTE_DESCRIPTION));
    // Slots without a tower stay -1. The loop writes by index, so SLOT_COUNT must not be below the
    // size of FORMATION.
    std::vector<int32_t> formation(BattleModel::SLOT_COUNT, -1);
    for (size_t i = 0; i < FORMATION.size(); ++i) {
        formation[i] = FORMATION[i];
        const auto row = TowerDataHolder::Instance().Find(FORMATION[i]);
        // A tower without a master row counts as rarity 1.
        auto tower = std::make_shared<UserDataTower>(FORMATION[i], row != nullptr ? row->rarity : 1);
        tower->towerLv.SetValue(30);
        user->tower[FORMATION[i]] = tower;
    }
    user->groupings[0] = std::make_shared<GroupingInfo>("", formation);
    SessionData::Instance().selectedStageId = BATTLE_STAGE;

    Ref<BattleManager> battle(BattleScene::Build({.checkRootObject = false}));
    // Gives up after 600 frames, or sooner if the battle goes away while stepping.
    for (int i = 0; i < 600 && battle && battle->mode != BattleManager::WaveWait; ++i) {
        Engine::Instance().Step(BATTLE_FRAME_SECONDS);
    }
    if (!battle || battle->mode != BattleManager::WaveWait) {
        std::printf("  the battle did not come to its first wave\n");
        return {};
    }
    // The battle clamps energy to 9999, so this fills it to the top.
    battle->AddEnergy(100000);
    auto* towers = battle->towerManager();
    const auto& slots = battle->stageDataScript()->towerButtons;
    // The shorter list decides: with six slots, only the first six towers would be placed.
    for (size_t i = 0; i < FORMATION.size() && i < slots.size(); ++i) {
        towers->OnNewTowerButtonClick(*slots[i]->GetComponent<TowerPositionButtonScript>(), static_cast<int32_t>(i),
                                      FORMATION[i]);
    }
    battle->battleSpeedManager()->SetBattleSpeed(BATTLE_SPEED);
    // Callers start only the later waves themselves.
    battle->stageDataScript()->OnWaveStart();
    return battle;
}

}  // namespace Vesk::Bench
