// The world map and the way into a battle: every world's map in both difficulties, the stage popup in its modes,
// the enemy balloon, and the stamina heal. Each stands in a whole game session, for a player far into the campaign
// whose last world, hard world 6, is half played.

#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "data/api/KeptRecords.h"
#include "data/master/StageTables.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "framework/GameManager.h"
#include "framework/IBalloonTipManager.h"
#include "framework/IPopupManager.h"
#include "framework/StaticRoutineRunner.h"
#include "framework/blocker/Overlays.h"
#include "framework/popup/PopupScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/FrontPopup.h"
#include "harness/GameSession.h"
#include "stage/BattleStagePopupScript.h"
#include "stage/EnemyPreview.h"
#include "stage/StaminaHealConfirmPopupScript.h"
#include "stage/world/WorldPageScript.h"

namespace Vesk {
namespace {

using nlohmann::json;

json Cleared(int32_t stageId, int32_t rank, int32_t ex = 0) {
    return {{"id", stageId}, {"clearCount", 0}, {"clearEvaluation", rank}, {"ex", ex}, {"clearLastTime", 0}};
}

/// Signs up a player past the tutorial at level 12 with 42 stamina and 1350 jewels, far into the campaign (EX is
/// open), who has seen the stories the map would tell first.
bool Play(Testing::GameSession& session) {
    if (!session.StartFromSplash() || !session.SignUp() || !session.FinishTutorial()) {
        return false;
    }
    return session.EditAccount([](const std::string& text) {
        json state = json::parse(text);
        json& show = state["show"];
        show["coreData"]["level"] = 12;
        show["coreData"]["stamina"] = 42;
        show["coreData"]["staminaRecoveryBaseTime"] = Testing::ServerTest::START_TIME;
        show["coreData"]["jewelFree"] = 1350;
        // Played in order: every normal stage of worlds 1 to 6 and every hard stage of worlds 1 to 5 cleared, with
        // 3, 3, 2 and 1 stars on the first four of each world; hard world 6 cleared up to its fourth stage.
        json stages = json::array();
        static constexpr int RANKS[] = {3, 3, 2, 1, 3, 3, 3};
        for (int world = 1; world <= 6; ++world) {
            for (int difficulty = 0; difficulty <= 1; ++difficulty) {
                const int last = world == 6 && difficulty == 1 ? 4 : 7;
                for (int no = 1; no <= last; ++no) {
                    // The first stage of each normal world has its EX form cleared too, for the gold crown.
                    const int ex = difficulty == 0 && no == 1 ? 1 : 0;
                    stages.push_back(Cleared(world * 1000 + difficulty * 100 + no, RANKS[no - 1], ex));
                }
            }
        }
        show["stageStatusList"] = stages;
        for (const StoryId story :
             {StoryId::FIRST_SHOW_WORLD_3, StoryId::FIRST_SHOW_WORLD_5, StoryId::EX_STAGE_UNLOCKED,
              StoryId::ENEMY_ICON_DESCRIPTION, StoryId::HARD_WORLD_FIRST_SHOW}) {
            show["storyLog"].push_back(static_cast<int32_t>(story));
        }
        return state.dump();
    });
}

void Open(Component& popup) {
    StaticRoutineRunner::StartStaticRoutine(
        GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
}

/// The World tab on a world and difficulty, as coming back from one of its stages shows it.
bool BuildWorld(Testing::GameSession& session, int world, int difficulty) {
    if (!Play(session)) {
        return false;
    }
    const auto first =
        StageDataHolder::Instance().FindByStageInfo(world, static_cast<StageData::StageDifficulty>(difficulty), 1);
    auto& stored = SessionData::Instance();
    stored.lastSelectedNormalStageId = first != nullptr ? first->id : 1001;
    stored.wasLastSelectedNormalStageClearedBeforeBattle = true;
    Driver& driver = session.driver();
    if (!session.OpenMainScene() || !Testing::ReadThroughStartUp(driver)) {
        session.faults.emplace_back("the main scene did not settle");
        return false;
    }
    if (!driver.Tap("tab2")) {
        session.faults.emplace_back("the world tab took no tap");
        return false;
    }
    driver.StepSeconds(0.6);
    return true;
}

/// The stage popup over the map, as the map or another opener shows it.
BattleStagePopupScript* OpenPopup(Testing::GameSession& session, int world, int difficulty, int stageId,
                                  Constants::ChallengeMode mode = Constants::ChallengeMode::OFF,
                                  bool isCoinRush = false) {
    if (!BuildWorld(session, world, difficulty)) {
        return nullptr;
    }
    auto& popup = Instantiate<BattleStagePopupScript>(WorldPageScript::BATTLE_POPUP_TEMPLATE);
    const auto event = mode != Constants::ChallengeMode::OFF ? std::make_shared<Api::EventData>() : nullptr;
    popup.Init(nullptr, stageId, nullptr, event, mode, isCoinRush);
    Open(popup);
    session.driver().StepSeconds(0.6);
    return &popup;
}

void BuildEnemyBalloon(Testing::GameSession& session) {
    BattleStagePopupScript* popup = OpenPopup(session, 1, 0, 1003);
    if (popup == nullptr || popup->EnemyIcons().empty()) {
        return;
    }
    // The balloon as a held icon shows it; a picture cannot hold the press, so it is opened where the press would.
    const auto& icon = *popup->EnemyIcons().front();
    auto& tip = Instantiate<EnemyIconBallonTip>(EnemyIconScript::BALLOON_TEMPLATE);
    tip.Init(icon.enemyId(), icon.enemyLv());
    auto* content = tip.GetComponent<BalloonTipContent>();
    if (content == nullptr) {
        content = &tip.GetNode().AddComponent<BalloonTipContent>();
    }
    GameManager::Instance()->balloonTipManager()->Show(content, icon.GetNode().WorldPosition());
}

void BuildStaminaHeal(Testing::GameSession& session, bool shortOfStamina) {
    if (!BuildWorld(session, 1, 0)) {
        return;
    }
    auto& heal = Instantiate<StaminaHealConfirmPopupScript>(BattleStagePopupScript::STAMINA_HEAL_POPUP_TEMPLATE);
    heal.calledWhenStaminaShort = shortOfStamina;
    Open(heal);
    session.driver().StepSeconds(0.6);
}

const bool REGISTERED = [] {
    for (int world = 1; world <= 6; ++world) {
        for (int difficulty = 0; difficulty <= 1; ++difficulty) {
            RegisterGalleryGameScreen(
                fmt::format("world-{}{}", world, difficulty == 1 ? "-hard" : ""),
                [world, difficulty](Testing::GameSession& session) { BuildWorld(session, world, difficulty); });
        }
    }
    RegisterGalleryGameScreen("stage-popup", [](Testing::GameSession& session) { OpenPopup(session, 1, 0, 1003); });
    RegisterGalleryGameScreen("stage-popup-ex", [](Testing::GameSession& session) {
        if (OpenPopup(session, 1, 0, 1002) != nullptr) {
            GalleryTap(session.driver(), "exButton");
            session.driver().StepSeconds(0.3);
        }
    });
    RegisterGalleryGameScreen("stage-popup-hard",
                              [](Testing::GameSession& session) { OpenPopup(session, 1, 1, 1102); });
    RegisterGalleryGameScreen("stage-popup-challenge", [](Testing::GameSession& session) {
        OpenPopup(session, 1, 0, 10001, Constants::ChallengeMode::WIMB);
    });
    RegisterGalleryGameScreen("stage-popup-coin-rush", [](Testing::GameSession& session) {
        OpenPopup(session, 1, 0, 18001, Constants::ChallengeMode::OFF, true);
    });
    RegisterGalleryGameScreen("enemy-balloon", &BuildEnemyBalloon);
    RegisterGalleryGameScreen("stamina-heal", [](Testing::GameSession& session) { BuildStaminaHeal(session, false); });
    RegisterGalleryGameScreen("stamina-heal-short",
                              [](Testing::GameSession& session) { BuildStaminaHeal(session, true); });
    return true;
}();

}  // namespace
}  // namespace Vesk
