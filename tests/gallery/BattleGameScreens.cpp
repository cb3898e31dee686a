// The battle's popups, cut-ins and tower menu in a whole game session: a player past the tutorial fights the second
// meadow stage with three toys placed and the first wave walking, and each screen is opened over that battle as the
// battle itself opens it.

#include <string>

#include <fmt/format.h>

#include "battle/BattleEndPopups.h"
#include "battle/BattleManager.h"
#include "battle/BattleScene.h"
#include "battle/BattleSceneScript.h"
#include "battle/CutInScript.h"
#include "battle/TowerManager.h"
#include "battle/TowerScript.h"
#include "data/master/BattleReward.h"
#include "data/user/SessionData.h"
#include "data/user/Stories.h"
#include "data/user/UserData.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/driver/Driver.h"
#include "framework/GameManager.h"
#include "framework/IPopupManager.h"
#include "framework/popup/PopupScript.h"
#include "gallery/GalleryScreen.h"
#include "harness/GameSession.h"
#include "journeys/BattleJourney.h"

namespace Vesk {
namespace {

constexpr int32_t STAGE = 1002;

/// A paid player past the tutorial in a battle on the second meadow stage: three toys placed, the first wave on its
/// way. Null when the session could not get there.
BattleManager* Swing(Testing::GameSession& session, double seconds = 6.0) {
    if (!session.StartFromSplash() || !session.SignUp() || !session.FinishTutorial()) {
        return nullptr;
    }
    auto user = UserData::Instance();
    user->paidUser.SetValue(true);
    UserDataLogic::CheckOnceOnlyStoryAsComplete(*user,
                                                static_cast<int32_t>(StoryId::BATTLE_CHARA_SIGNBOARD_DESCRIPTION));
    BattleManager* battle = Testing::StartBattle(session.driver(), STAGE);
    if (battle == nullptr) {
        return nullptr;
    }
    session.driver().StepSeconds(4.0);
    battle->AddEnergy(1000);
    auto* towers = battle->towerManager();
    const auto& ids = battle->model.currentGroupingInfo->towerIds;
    const int slots[] = {0, 2, 3};
    for (int i = 0; i < 3; ++i) {
        auto& slot = *battle->stageDataScript()->towerButtons.at(static_cast<size_t>(slots[i]));
        towers->OnNewTowerButtonClick(*slot.GetComponent<TowerPositionButtonScript>(), i,
                                      ids.at(static_cast<size_t>(i)));
    }
    battle->AddEnergy(142 - battle->model.energy.value());
    battle->stageDataScript()->OnWaveStart();
    session.driver().StepSeconds(seconds);
    return battle;
}

void Show(BattleManager& battle, Component& popup) {
    battle.StartRoutine(GameManager::Instance()->popupManager()->ShowPopup(popup.GetComponent<PopupScript>()));
}

CutInScript* CutIn() {
    for (const auto& root : Engine::Instance().ActiveScene().Roots()) {
        if (auto* found = root->GetComponent<CutInScript>()) {
            return found;
        }
    }
    return nullptr;
}

BattleReward Reward() {
    BattleReward reward;
    reward.stageId = STAGE;
    reward.xp = 120;
    reward.coin = 450;
    reward.jewel = 5;
    reward.eventPoint = 30;
    return reward;
}

const bool REGISTERED = [] {
    RegisterGalleryGameScreen("BattleTowerMenu", [](Testing::GameSession& session) {
        if (BattleManager* battle = Swing(session)) {
            auto* towers = battle->towerManager();
            towers->SelectTower(towers->allTower().at(0).get());
            session.driver().StepSeconds(0.5);
        }
    });
    RegisterGalleryGameScreen("BattleDeployNote", [](Testing::GameSession& session) {
        if (BattleManager* battle = Swing(session)) {
            // The note of a held formation icon, as it shows while the finger is down.
            battle->GetComponent<BattleSceneScript>()->ShowTowerDetailNote(
                battle->model.currentGroupingInfo->towerIds.at(3));
            session.driver().StepSeconds(0.5);
        }
    });
    RegisterGalleryGameScreen("BattleEnergySeal", [](Testing::GameSession& session) {
        if (BattleManager* battle = Swing(session)) {
            // As the sealing boss leaves it: the energy stands still for five seconds, and its marker says so.
            battle->model.energyRecoveryStop.SetValue(5.0F);
            battle->ShowEnergyStopDebuff();
            session.driver().StepSeconds(0.3);
        }
    });
    RegisterGalleryGameScreen("BattleBoons", [](Testing::GameSession& session) {
        if (BattleManager* battle = Swing(session, 1.0)) {
            battle->StartRoutine(battle->PomberlynPopupCoro());
            session.driver().StepSeconds(4.0);
        }
    });
    for (const char* kind : {"Skill", "FullPower", "Formation"}) {
        RegisterGalleryGameScreen(std::string("BattleCutIn") + kind, [kind](Testing::GameSession& session) {
            BattleManager* battle = Swing(session);
            CutInScript* cutIn = CutIn();
            if (battle == nullptr || cutIn == nullptr) {
                return;
            }
            const int32_t towerId = battle->model.currentGroupingInfo->towerIds.at(0);
            const std::string_view which(kind);
            if (which == "Skill") {
                cutIn->StartRoutine(cutIn->SkillCutinRoutine(towerId));
            } else if (which == "FullPower") {
                cutIn->StartRoutine(cutIn->FullPowerCutinRoutine(towerId));
            } else {
                // A formation of the towers that lend the team their shield, energy and critical strength.
                cutIn->StartRoutine(cutIn->GroupingAbilityCutinRoutine({1, 17, 21, 31}));
            }
            session.driver().StepSeconds(1.0);
        });
    }
    for (int tab = 0; tab < 2; ++tab) {
        RegisterGalleryGameScreen(fmt::format("BattleClearTab{}", tab), [tab](Testing::GameSession& session) {
            if (BattleManager* battle = Swing(session)) {
                auto& popup = Instantiate<StageClearPopupScript>(battle->templates.clearPopupTemplate);
                popup.Init(Reward(), 3, false);
                Show(*battle, popup);
                session.driver().StepSeconds(2.5);
                if (tab == 1) {
                    popup.OnPopupClose();
                    session.driver().StepSeconds(1.5);
                }
            }
        });
    }
    RegisterGalleryGameScreen("BattleRankingResult", [](Testing::GameSession& session) {
        if (BattleManager* battle = Swing(session)) {
            battle->model.rankingScore.SetValue(123456);
            auto& popup = Instantiate<RankingResultPopupScript>(battle->templates.rankingResultTemplate);
            popup.Init(battle->model, 1000);
            Show(*battle, popup);
            session.driver().StepSeconds(2.0);
        }
    });
    RegisterGalleryGameScreen("BattleGameOver", [](Testing::GameSession& session) {
        if (BattleManager* battle = Swing(session)) {
            auto& popup = Instantiate<GameOverPopupScript>(battle->templates.gameOverPopupTemplate);
            Show(*battle, popup);
            session.driver().StepSeconds(1.5);
        }
    });
    return true;
}();

}  // namespace
}  // namespace Vesk
