// The end of the tutorial. The tutorial runs wholly on the client; its report replays it here, once: the tutorial
// stage's win without stamina, the level-up it brings, tower 50001 drawn and raised to level 2 with its coins paid,
// and that tower in the fifth place of the first formation.

#include "data/api/ProgressApi.h"
#include "data/master/GachaResult.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/BattleRewards.h"
#include "data/user/GachaRules.h"
#include "data/user/PlayerLevel.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialPhase.h"
#include "data/user/UserData.h"
#include "server/BattleOutcome.h"
#include "server/HandlerRegistration.h"

namespace Vesk::Server {

namespace {

constexpr int32_t TUTORIAL_TOWER = 50001;
constexpr int32_t TUTORIAL_TOWER_LEVEL = 2;
// Counted from 0, so 4 is the fifth place.
constexpr size_t TUTORIAL_TOWER_PLACE = 4;
constexpr int32_t COMPLETE = 100;

void ReplayStageWin(UserData& user, int64_t now) {
    const int32_t stageId = SettingUtil::Find("tutorial_complete_stage_id").int_value;
    const auto stage = StageDataHolder::Instance().Find(stageId, nullptr);
    if (!stage) {
        throw std::runtime_error("the tutorial stage is not in the stage table");
    }
    const int32_t rank = SettingUtil::Find("tutorial_complete_clear_evaluation").int_value;
    const auto win = BattleOutcome::Win(user, *stage, rank, 0, 0, {}, now);
    UserDataLogic::AddBattleReward(user, stage->id, win, 0, now, now);
    // Comes after the reward, on which the level-up depends. A player already at level 2 or higher
    // is not raised here.
    if (user.playerLv.value() < 2 && UserDataLogic::IsLvUp(user)) {
        UserDataLogic::LvUp(user, now);
    }
}

void ReplayTowerSteps(UserData& user) {
    if (!TowerDataHolder::Instance().Find(TUTORIAL_TOWER, nullptr)) {
        throw std::runtime_error("the tutorial tower is not in the tower table");
    }
    UserDataLogic::AddGachaResultTowers(user, {GachaResult(TUTORIAL_TOWER, false)});
    // Read after the draw, since the tower may not have been owned before. From level 1 it is
    // raised by 2 - 1 = 1; at level 2 or above it is left alone.
    const int32_t level = TowerDataLogic::GetUserTower(user, TUTORIAL_TOWER).towerLv.value();
    if (level < TUTORIAL_TOWER_LEVEL) {
        TowerDataLogic::TowerLvUp(user, TUTORIAL_TOWER, TUTORIAL_TOWER_LEVEL - level);
    }
    const auto first = user.groupings.find(0);
    // Without a first formation the tower is still drawn and raised, but placed nowhere.
    if (first != user.groupings.end() && first->second) {
        std::vector<int32_t> towers = first->second->towerIds;
        // The tower is taken out first so that it does not stand twice; towers after it move up
        // one place.
        std::erase(towers, TUTORIAL_TOWER);
        // Pads a short list so that the insert position exists. The list 1, 2, 3 grows to five
        // places, and the insert gives 1, 2, 3, empty, 50001, empty. A tower that stood fifth
        // moves to sixth, and the last resize drops what is past SLOT_COUNT.
        towers.resize(std::max(towers.size(), TUTORIAL_TOWER_PLACE + 1), GroupingInfo::EMPTY_SLOT);
        towers.insert(towers.begin() + TUTORIAL_TOWER_PLACE, TUTORIAL_TOWER);
        towers.resize(static_cast<size_t>(GroupingInfo::SLOT_COUNT), GroupingInfo::EMPTY_SLOT);
        TowerDataLogic::SetGrouping(user, 0, towers);
    }
}

Api::TutorialCompleteApiRes TutorialComplete(RequestContext& context, const Api::TutorialCompleteApiReq& request) {
    Require(request.progress == COMPLETE, "the tutorial is reported complete with progress 100");
    // A repeated report gets the same empty answer, without a second reward or draw.
    if (context.state.tutorialCompleted) {
        return {};
    }
    UserData& user = *context.user;
    ReplayStageWin(user, context.now.ToUnixMilliseconds());
    ReplayTowerSteps(user);
    user.tutorialPhase.SetValue(TutorialPhase::_100_COMPLETE);
    // Set after both replays, so an exception in either leaves it false.
    context.state.tutorialCompleted = true;
    return {};
}

const bool REGISTERED = [] {
    Register<Api::TutorialCompleteApiReq>(&TutorialComplete);
    return true;
}();

}  // namespace

}  // namespace Vesk::Server
