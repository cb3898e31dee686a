/*
 * Fills a battle's starting state from the player's saved data and the stage's master row, and
 * answers which tower a formation slot holds. Init sets the stage and extra level first, because
 * the hit points depend on the level and the battle kind on the stage. It also stores the
 * formation that SlotTowerId reads later, so until Init has run that lookup answers 0.
 */
#include "battle/BattleModel.h"

#include <fmt/format.h>

#include "battle/BattleLogic.h"
#include "core/Log.h"
#include "data/master/SettingUtil.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/user/BattleMaxHp.h"
#include "data/user/FormationSelection.h"
#include "data/user/StorePurchases.h"
#include "data/user/TowerDataLogic.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"
#include "data/user/UserDataRecords.h"

namespace Vesk {

void BattleModel::Init(UserData& userData, int32_t stage, int32_t ex, bool isChallenge, bool isSkip,
                       int64_t startTime) {
    stageId = stage;
    exLevel = ex;
    const int32_t max = BattleLogic::GetBattleMaxHp(userData, exLevel, isChallenge);
    hp.SetValue(max);
    maxHp.SetValue(max);
    energy.SetValue(BattleLogic::GetBattleStartEneregy(userData));
    allTowerDamageRare6.SetValue(BattleLogic::GetRare6AttackBonus(userData));

    currentGroupingInfo = UserDataLogic::GetBattleSelectingGroupingInfo(userData);
    int32_t critical = 0;
    for (const int32_t towerId : currentGroupingInfo->towerIds) {
        // Empty formation slots hold zero or less and have no master row or user record to read.
        if (towerId <= 0) {
            continue;
        }
        critical += TowerDataHolder::Instance().Find(towerId)->formation_critical_damage;
        beforeBattleLove[towerId] = TowerDataLogic::GetUserTower(userData, towerId).love.value();
    }
    formationCriticalDamage.SetValue(critical);
    Log::Debug(fmt::format("編成能力:クリティカルダメージUP={}", critical));

    const auto stageRow = StageDataHolder::Instance().Find(stageId);
    isRankingBattle = stageRow->IsRankingStage();
    isEventBattle = stageRow->IsEventStage();
    isCoinRush = stageRow->IsCoinRushStage();
    if (isEventBattle) {
        battleBgm = ISoundManager::Bgm::Event;
    }

    // -1 is the base without a paid user and 1 with one; an active monthly pass adds its setting
    // on top. With a setting of 2 that gives 1 or 3. A battle skip gets no pass bonus.
    int32_t rerolls = userData.paidUser.value() ? 1 : -1;
    if (!isSkip && UserDataLogic::IsMonthlyPassActive(userData, startTime)) {
        rerolls += SettingUtil::Find("monthly_pass_add_sennin_reroll_num").int_value;
    }
    // This test comes last so that it overrides both the paid base and the pass.
    if (!TutorialManager::HasFinishedTutorial(userData)) {
        rerolls = -1;
    }
    RerollCount.SetValue(rerolls);
}

int32_t BattleModel::SlotTowerId(int32_t slot) const {
    if (currentGroupingInfo == nullptr || slot < 0 ||
        slot >= static_cast<int32_t>(currentGroupingInfo->towerIds.size())) {
        return 0;
    }
    // A negative id stored in the formation also reads as an empty slot.
    return std::max(currentGroupingInfo->towerIds[static_cast<size_t>(slot)], 0);
}

}  // namespace Vesk
