/*
 * Gathers the table singletons behind their common interface, so that code can walk them without
 * knowing their row types. ClearAll works from the same list as other callers, so a table left out
 * of it would keep its rows through a clear.
 */
#include "data/master/MasterTables.h"

#include "data/master/ItemTables.h"
#include "data/master/MissionTables.h"
#include "data/master/RankingTables.h"
#include "data/master/SettingUtil.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/master/TalkAndHelpTables.h"
#include "data/master/TowerTables.h"
#include "data/master/VelmorTables.h"

namespace Vesk::MasterTables {

// The pointers refer to function-local statics: callers do not own them and must not delete them.
// Asking for the list constructs the holders but reads no file, since rows load on the first
// lookup.
std::vector<IAbstractDataHolder*> All() {
    return {
        &ItemDataHolder::Instance(),           &AlbumDataHolder::Instance(),
        &MedalCouponDataHolder::Instance(),    &MedalCouponItemDataHolder::Instance(),
        &WorldDataHolder::Instance(),          &StageDataHolder::Instance(),
        &CoinRushDataHolder::Instance(),       &EventTypeHolder::Instance(),
        &EventChallengeHolder::Instance(),     &EventScheduleHolder::Instance(),
        &StoryDataHolder::Instance(),          &TowerDataHolder::Instance(),
        &RarityDataHolder::Instance(),         &LevelDataHolder::Instance(),
        &TowerLoveDataHolder::Instance(),      &TowerBattleSkillDataHolder::Instance(),
        &TowerFullPowerDataHolder::Instance(), &EnemyDataHolder::Instance(),
        &SenninDataHolder::Instance(),         &DailyShopHolder::Instance(),
        &EventShopHolder::Instance(),          &GachaSeriesHolder::Instance(),
        &GachaTowerHolder::Instance(),         &IapDataHolder::Instance(),
        &CampaignDataHolder::Instance(),       &BankLevelDataHolder::Instance(),
        &LoginBonusDataHolder::Instance(),     &LoginBonusScheduleHolder::Instance(),
        &MissionDataHolder::Instance(),        &RankingDataHolder::Instance(),
        &RankingRewardHolder::Instance(),      &RankingScheduleHolder::Instance(),
        &VelmorDataHolder::Instance(),         &VelmorMissionDataHolder::Instance(),
        &VelmorRewardDataHolder::Instance(),   &VelmorShopDataHolder::Instance(),
        &OmikujiDataHolder::Instance(),        &OmikujiRewardDataHolder::Instance(),
        &TalkDataHolder::Instance(),           &TipsDataHolder::Instance(),
        &SystemMsgDataHolder::Instance(),      &UserHelpDataHolder::Instance(),
        &ViewModeBgHolder::Instance(),
    };
}

// Rows already handed out are shared pointers, so holders of one keep the old data after this,
// while new lookups read afresh.
void ClearAll() {
    for (IAbstractDataHolder* table : All()) {
        table->Clear();
    }
    // The settings are not a table in the list, so they need a clear of their own.
    SettingUtil::Clear();
}

}  // namespace Vesk::MasterTables
