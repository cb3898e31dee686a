/*
 * Holds the one installed account state and builds the states that go into it. Load and Format
 * both replace the shared pointer in InstalledState, ResetInstance empties it, and Instance hands
 * out a copy that keeps its state alive.
 */
#include "data/user/UserData.h"

#include "core/Log.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/PlayerLevel.h"

namespace Vesk {

namespace {

// The function-local static is built on first use, so callers do not depend on the initialization
// order of other globals.
std::shared_ptr<UserData>& InstalledState() {
    static std::shared_ptr<UserData> instance;
    return instance;
}

}  // namespace

// These records exist from the start, while the other shared records, such as eventData and
// velmorStatus, stay null until something fills them.
UserData::UserData()
    : unprocessedVelmorStatus(std::make_shared<Api::VelmorStatus>()),
      rankingBattleStatus(std::make_shared<Api::UsersShowApiRes::RankingBattleStatus>()),
      showcase(std::make_shared<Api::UsersShowApiRes::Showcase>()),
      purchasedEventProduct(std::make_shared<Api::UsersShowApiRes::EventShopPurchaseCounts>()),
      purchasedVelmorEventProduct(std::make_shared<Api::UsersShowApiRes::VelmorShopPurchaseCounts>()),
      lastDailyShopPurchaseTime(Clock::UtcNow()),
      coinRushLimitedStageInfo(std::make_shared<CoinRushLimitedStageInfo>()) {}

UserData::~UserData() = default;

std::shared_ptr<UserData> UserData::Instance() {
    return InstalledState();
}

void UserData::Load(std::shared_ptr<UserData> loadData) {
    Log::Debug("ユーザーデータのロード");
    InstalledState() = std::move(loadData);
}

void UserData::ResetInstance() {
    InstalledState().reset();
}

void UserData::Format() {
    Log::Debug("ユーザーデータの新規作成");
    auto user = std::make_shared<UserData>();
    const int32_t starterStamina = UserDataLogic::GetAutoHealMaxStamina(1);
    user->stamina.SetValue(starterStamina);
    // The recovery base must agree with the stamina value set above, since auto recovery is
    // counted from this amount and time.
    user->staminaRecovery = starterStamina;
    user->staminaRecoveryTime = Clock::UtcNow();
    for (const int32_t towerId : {1, 2, 3, 4, 50001}) {
        UserDataLogic::AddTower(*user, towerId);
    }
    // Five towers and three empty entries fill the eight slots of a formation.
    user->groupings[0] = std::make_shared<GroupingInfo>(
        "ウィンブルルート小隊", std::vector<int32_t>{1, 2, 3, 4, 50001, GroupingInfo::EMPTY_SLOT,
                                                     GroupingInfo::EMPTY_SLOT, GroupingInfo::EMPTY_SLOT});
    user->idleTreasureTime = Clock::UtcNow();
    // Installed last, so Instance never returns a half-built account.
    InstalledState() = std::move(user);
}

void UserData::RemoveAllListeners() {
    playerLv.RemoveAllListeners();
    coin.RemoveAllListeners();
    jewel.RemoveAllListeners();
    xp.RemoveAllListeners();
    stamina.RemoveAllListeners();
    happyMedal.RemoveAllListeners();
    paidUser.RemoveAllListeners();
}

UserDataMail::UserDataMail(const UserData& userData, const ItemCountData& reward, std::string text)
    : id(static_cast<int32_t>(userData.mailBox.size())),
      mailMassageText(std::move(text)),
      getDateTime(Clock::UtcNow()),
      targetId(reward.id),
      count(reward.count),
      itemType(static_cast<int32_t>(reward.itemType)) {}

}  // namespace Vesk
