// A battle in full swing: a meadow stage with four toys placed, the first wave walking the road, hits landing and
// numbers flying, one tower chosen so its range shows. The battle is seeded, so the picture is the same every run.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/BattleModel.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneScript.h"
#include "battle/EnemyManager.h"
#include "battle/EnemyScript.h"
#include "battle/PomberlynPopupScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "core/Random.h"
#include "core/TextTable.h"
#include "data/api/KeptRecords.h"
#include "data/master/MasterContent.h"
#include "data/master/MasterText.h"
#include "data/master/RankingTables.h"
#include "data/master/TowerTables.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/assets/Assets.h"
#include "engine/driver/Driver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "framework/FrameworkServices.h"
#include "framework/LocalizeUtil.h"
#include "gallery/GalleryScreen.h"

namespace Vesk {
namespace {

constexpr int32_t STAGE = 1002;
/// The formation, and the slot each of the first three is placed on; the fourth waits in the tray.
constexpr std::array<int32_t, 4> FORMATION{1, 4, 3, 2};
constexpr std::array<int32_t, 3> SLOTS{0, 2, 3};
constexpr double SWING_SECONDS = 8.0;
/// The ranking's stage, and a team holding two of its bonus toys (5 and 9) with one that is not (1).
constexpr int32_t RANKING_STAGE = 16001;
constexpr std::array<int32_t, 4> RANKING_TEAM{5, 9, 1, 4};
constexpr std::array<int32_t, 3> RANKING_SLOTS{0, 2, 3};

void UseShippedTexts() {
    auto table = std::make_shared<TextTable>();
    std::ifstream file(std::filesystem::path(ContentRoot()) / "Local/StaticData/localize.json");
    std::stringstream bytes;
    bytes << file.rdbuf();
    table->Load(bytes.str());
    const TextLanguage language = GalleryTextLanguage();
    MasterText::SetProvider([table, language](std::string_view key) { return table->Get(key, language); });
}

/// A stage with the formation's first towers placed on the given slots, waiting for its first wave.
Ref<BattleManager> PlaceTowers(Driver& driver, int32_t stage, const std::vector<int32_t>& team,
                               const std::vector<int32_t>& slots,
                               const std::function<void(UserData&)>& prepare = nullptr) {
    UseShippedTexts();
    MasterContent::SetRoot(ContentRoot());
    Random::Shared() = Random(20260401);

    auto user = std::make_shared<UserData>();
    UserData::Load(user);
    user->tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    // A player who has been here before: the stage's signboard talk is behind them.
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*user,
                                                static_cast<int32_t>(StoryId::BATTLE_CHARA_SIGNBOARD_DESCRIPTION));
    std::vector<int32_t> formation(BattleModel::SLOT_COUNT, -1);
    for (size_t i = 0; i < team.size(); ++i) {
        formation[i] = team[i];
        user->tower[team[i]] = std::make_shared<UserDataTower>(team[i], 1);
    }
    user->groupings[0] = std::make_shared<GroupingInfo>("", formation);
    if (prepare) {
        prepare(*user);
    }
    SessionData::Instance().selectedStageId = stage;

    BattleManager& made = BattleScene::Build({.checkRootObject = false});
    const auto battle = Ref<BattleManager>(made).Keep();
    driver.StepUntil([&] { return battle->mode == BattleManager::WaveWait; }, 5.0);
    // The first wave wait comes early in the set-up; the rest of it (the black-out lifting) ends in a moment, and a
    // wave started before then would run with the battle still waiting.
    driver.StepSeconds(1.0);

    // Enough energy for the three, then the rest back to what a player would hold by now.
    battle->AddEnergy(1000);
    auto* towers = battle->towerManager();
    for (size_t i = 0; i < slots.size(); ++i) {
        auto& slotNode = *battle->stageDataScript()->towerButtons.at(static_cast<size_t>(slots[i]));
        towers->OnNewTowerButtonClick(*slotNode.GetComponent<TowerPositionButtonScript>(), static_cast<int32_t>(i),
                                      team[i]);
    }
    battle->AddEnergy(142 - battle->model.energy.value());
    return {*battle};
}

Ref<BattleManager> PlaceTowers(Driver& driver) {
    return PlaceTowers(driver, STAGE, {FORMATION.begin(), FORMATION.end()}, {SLOTS.begin(), SLOTS.end()});
}

void BuildBattle(Driver& driver) {
    const auto battle = PlaceTowers(driver).Keep();
    auto* towers = battle->towerManager();
    battle->model.gameSpeed.SetValue(1);
    battle->stageDataScript()->OnWaveStart();
    driver.StepSeconds(SWING_SECONDS);
    if (!towers->allTower().empty()) {
        towers->SelectTower(towers->allTower()[1].get());
    }
}

/// Before the first wave: the slots by their areas, one tower powered up twice, the road's start button, and the
/// last toy of the formation held over Cheddowick's free slot, its reach green.
void BuildDeploy(Driver& driver) {
    const auto battle = PlaceTowers(driver).Keep();
    auto* towers = battle->towerManager();
    battle->AddEnergy(1000);
    if (!towers->allTower().empty()) {
        for (int i = 0; i < 2; ++i) {
            towers->SelectTower(towers->allTower()[0].get());
            towers->OnPowerUpTowerButtonClick();
        }
    }
    battle->AddEnergy(142 - battle->model.energy.value());
    DragTowerScript* held = battle->formationIcons.back().Get();
    const glm::vec2 slot{battle->stageDataScript()->towerButtons.at(1)->transform.position};
    auto event = std::make_shared<PointerEvent>();
    event->position = Driver::ScreenPlace(held->GetNode());
    event->dragging = true;
    held->OnBeginDrag(*event);
    event->position = BattleScene::FieldToScreen(slot + glm::vec2(8.0F, -30.0F));
    held->OnDrag(*event);
    driver.StepSeconds(0.5);
}

/// The same battle with the enemies' states in sight: a slowed one and a stopped one with their bar icons, a
/// toughened one with its mark and its bar's fill, and the shell boss under its shield, its bigger bar over it.
void BuildStatus(Driver& driver) {
    const auto battle = PlaceTowers(driver).Keep();
    battle->model.gameSpeed.SetValue(1);
    battle->stageDataScript()->OnWaveStart();
    driver.StepSeconds(SWING_SECONDS);
    auto* enemies = battle->enemyManager();
    enemies->LoadTemplate(102);
    enemies->LoadTemplate(1);
    auto boss = enemies->SummonEnemy(102, 0, 0, 1, 420.0F, 0, std::nullopt);
    auto buffed = enemies->SummonEnemy(1, 0, 0, 1, 240.0F, 1, std::nullopt);
    const auto living = enemies->FindAllEnemy();
    int marked = 0;
    for (const auto& enemy : living) {
        if (enemy == boss || enemy == buffed || marked >= 2) {
            continue;
        }
        enemy->hp = enemy->maxHp * 2 / 3;
        if (marked++ == 0) {
            enemy->slowTime = 30.0F;
        } else {
            enemy->stopTime = 30.0F;
        }
    }
    if (boss != nullptr) {
        boss->hp = boss->maxHp * 3 / 4;
        boss->shieldTime = 30.0F;
    }
    if (buffed != nullptr) {
        buffed->hp = buffed->maxHp / 2;
    }
    driver.StepSeconds(0.5);
}

/// A ranking battle a minute in: the score and the countdown in the display, and the two bonus toys of the ranking
/// each showing the area where their kills score double.
void BuildRanking(Driver& driver) {
    const auto battle = PlaceTowers(driver, RANKING_STAGE, {RANKING_TEAM.begin(), RANKING_TEAM.end()},
                                    {RANKING_SLOTS.begin(), RANKING_SLOTS.end()},
                                    [](UserData& user) {
                                        const auto rankings = RankingDataHolder::Instance().FindAll();
                                        if (rankings.empty()) {
                                            return;
                                        }
                                        user.rankingBattleData = std::make_shared<Api::RankingBattleData>();
                                        user.rankingBattleData->id = 1;
                                        user.rankingBattleData->rankingId = rankings.front()->id;
                                    })
                            .Keep();
    battle->model.gameSpeed.SetValue(1);
    battle->stageDataScript()->OnWaveStart();
    driver.StepSeconds(SWING_SECONDS);
}

/// A dimmed layer over the battle, on a canvas of its own as the popup stack would draw a popup.
Node& PopupLayer() {
    Node& layer = Node::Create("PopupLayer");
    layer.AddComponent<Canvas>().sortingOrder = 0;
    Node& dim = Node::Create("Dim", &layer);
    dim.Rect().anchorMin = {0.0F, 0.0F};
    dim.Rect().anchorMax = {1.0F, 1.0F};
    dim.Rect().sizeDelta = {0.0F, 0.0F};
    dim.AddComponent<Image>().colour = {0x4A, 0x2C, 0x2A, 0x80};
    return layer;
}

/// The same battle, paused: the pause popup over the dimmed field.
void BuildPause(Driver& driver) {
    BuildBattle(driver);
    Instantiate<PausePopupScript>("Battle/PausePopup", &PopupLayer()).Init(STAGE);
}

/// The choice of every kind of boon, laid out in two rows over the battle: each boon's icon, note and values as the
/// boon popup shows them.
void BuildBoons(Driver& driver) {
    BuildBattle(driver);
    // A boon's note is read through the game's localisation, which reads the shipped table through the assets.
    static std::unique_ptr<Assets> assets;
    assets = std::make_unique<Assets>(ContentRoot());
    FrameworkServices::Install({.assets = assets.get()});
    LocalizeUtil::Reset();
    const std::string_view language = GalleryLanguage();
    LocalizeUtil::SetLang(language == "ja"        ? LocalizeUtil::Lang::Ja
                          : language == "zh_hant" ? LocalizeUtil::Lang::Zh_hant
                                                  : LocalizeUtil::Lang::En);
    Node& layer = PopupLayer();
    std::map<int32_t, std::shared_ptr<const SenninData>> oneOfEachType;
    for (const auto& boon : SenninDataHolder::Instance().FindAll()) {
        oneOfEachType.emplace(boon->type, boon);
    }
    // As many to a row as the screen holds at the choice's own size, the rows centred.
    constexpr float GAP = 16.0F;
    std::vector<EffectSelectButtonScript*> choices;
    for (const auto& [type, boon] : oneOfEachType) {
        auto& choice = Instantiate<EffectSelectButtonScript>("Battle/BoonChoice", &layer);
        choice.Init(boon, BattleManager::Instance()->model);
        choices.push_back(&choice);
    }
    if (choices.empty()) {
        return;
    }
    const glm::vec2 size = choices.front()->GetNode().Rect().sizeDelta + glm::vec2(GAP, GAP);
    const int columns = std::max(1, static_cast<int>(1280.0F / size.x));
    const int rows = (static_cast<int>(choices.size()) + columns - 1) / columns;
    for (size_t index = 0; index < choices.size(); ++index) {
        const int column = static_cast<int>(index) % columns;
        const int row = static_cast<int>(index) / columns;
        choices[index]->GetNode().Rect().anchoredPosition = {
            (static_cast<float>(column) - static_cast<float>(columns - 1) / 2.0F) * size.x,
            (static_cast<float>(rows - 1) / 2.0F - static_cast<float>(row)) * size.y};
    }
    driver.StepSeconds(0.5);
}

const bool REGISTERED = RegisterGalleryScreen("battle", &BuildBattle);
const bool REGISTERED_DEPLOY = RegisterGalleryScreen("battle-deploy", &BuildDeploy);
const bool REGISTERED_STATUS = RegisterGalleryScreen("battle-status", &BuildStatus);
const bool REGISTERED_PAUSE = RegisterGalleryScreen("battle-pause", &BuildPause);
const bool REGISTERED_RANKING = RegisterGalleryScreen("battle-ranking", &BuildRanking);
const bool REGISTERED_BOONS = RegisterGalleryScreen("battle-boons", &BuildBoons);

}  // namespace
}  // namespace Vesk
