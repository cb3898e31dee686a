/*
 * Prices gacha pulls, answers what kind of gacha a series is, and applies drawn towers to the
 * user. Prices come from the series row, except for the tutorial's fixed ones. A result goes
 * either into the tower collection or, as a duplicate, to the mailbox mark. The local draw is
 * separate: it picks a rarity, then a tower of that rarity, and leaves the user unchanged.
 */
#include "data/user/GachaRules.h"

#include <algorithm>

#include "core/Random.h"
#include "data/api/KeptRecords.h"
#include "data/master/GachaResult.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/user/ItemLedger.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

namespace {

/// The tutorial's gacha has no series row; its prices are fixed.
constexpr int32_t TUTORIAL_SERIES = 0;
constexpr int32_t TUTORIAL_PRICE = 300;
constexpr int32_t TUTORIAL_BARGAIN_PRICE = 100;

/// More than ten towers at once cost one fewer.
int32_t PullCost(int32_t price, int32_t num) {
    // At a price of 300, 10 towers cost 3000 and 11 also cost 3000.
    return num <= 10 ? price * num : price * (num - 1);
}

}  // namespace

int32_t GetGachaJewelCost(int32_t gachaSeriesId, int32_t num, bool isOtoku) {
    if (gachaSeriesId == TUTORIAL_SERIES) {
        // The bargain price covers the whole pull, whatever `num` is.
        return isOtoku ? TUTORIAL_BARGAIN_PRICE : PullCost(TUTORIAL_PRICE, num);
    }
    const auto series = GachaSeriesHolder::Instance().Find(gachaSeriesId);
    return PullCost(isOtoku ? series->otoku_jewel : series->jewel, num);
}

bool IsOneTimeGacha(const Api::Gacha& gacha) {
    // The null fallback makes a gacha without a series row, such as the tutorial's, answer false.
    const auto series = GachaSeriesHolder::Instance().Find(gacha.gachaSeriesId, nullptr);
    return series && series->one_time_pull;
}

bool IsConstantGacha(const Api::Gacha& gacha) {
    const auto series = GachaSeriesHolder::Instance().Find(gacha.gachaSeriesId, nullptr);
    return series && series->constant;
}

bool HasOneTimeGacha(const UserData& userData) {
    return std::ranges::any_of(userData.gachaList, IsOneTimeGacha);
}

void AddGachaResultTowers(UserData& user, const std::vector<GachaResult>& gachaResults) {
    for (const GachaResult& result : gachaResults) {
        if (result.Duplicated()) {
            // A duplicate is paid out in happy medals through the mailbox.
            user.existsSomethingInMailbox.SetValue(true);
        } else {
            AddTower(user, result.TowerId());
        }
    }
}

int32_t DrawRarity(int32_t gachaId) {
    const auto series = GachaSeriesHolder::Instance().Find(gachaId);
    const int32_t roll = Random::Range(0, 100);
    // The roll is 0 to 99. With rarity1 at 80 and rarity2 at 15, 0 to 79 give 1, 80 to 94 give 2
    // and 95 to 99 give 3.
    if (roll < series->rarity1) {
        return 1;
    }
    return roll >= series->rarity1 + series->rarity2 ? 3 : 2;
}

int32_t DrawTower(int32_t gachaId) {
    const int32_t rarity = DrawRarity(gachaId);
    std::vector<int32_t> candidates;
    for (const auto& row : GachaTowerHolder::Instance().FindByGachaSeriesId(gachaId)) {
        const auto tower = TowerDataHolder::Instance().Find(row->tower_id, nullptr);
        if (tower && tower->rarity == rarity) {
            candidates.push_back(row->tower_id);
        }
    }
    if (candidates.empty()) {
        return 0;  // a line-up without a tower of the drawn rarity gives nothing
    }
    // Each matching row has the same chance.
    return candidates[Random::Range(0, static_cast<int32_t>(candidates.size()))];
}

}  // namespace Vesk::UserDataLogic
