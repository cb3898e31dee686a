/*
 * Checks the rules that turn user state and master tables into numbers: the base's hit points, the
 * coins of a coin rush, and how many drawn items can be handed over directly. Each test loads just
 * the table rows it needs, sets fields of the fixture's user and calls the rule. Some calls pass
 * the user and others do not, yet both kinds answer from the state set on _user.
 */
#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "data/api/BattleStageInfo.h"
#include "data/api/VelmorApi.h"
#include "data/master/ItemTables.h"
#include "data/master/ShopTables.h"
#include "data/master/TowerTables.h"
#include "data/user/BattleMaxHp.h"
#include "data/user/CoinRushCoinBonus.h"
#include "data/user/OmikujiRewards.h"

namespace Vesk {
namespace {

using Testing::LoadTable;
using Testing::Utc;

class BattleAndRewardRulesTest : public Testing::RulesTest {
protected:
    // Noon on 10 May 2026 lies between the two pass end dates used below, 1 May and 1 June.
    BattleAndRewardRulesTest() { SetNow(Utc(2026, 5, 10, 12)); }
};

TEST_F(BattleAndRewardRulesTest, TheBaseStartsWithTheLevelsShieldOrOneAndTheFormationAddsItsOwn) {
    LoadTable<LevelDataHolder>({R"("id": 1, "shield": 10)", R"("id": 7, "shield": 300)"});
    LoadTable<TowerDataHolder>({R"("id": 1, "rarity": 1, "formation_shield": 20)", R"("id": 2, "rarity": 1)"});
    _user->playerLv.SetValue(7);
    // Tower 2 has no formation_shield and adds 0; slots with -1 are empty.
    _user->groupings[0] = std::make_shared<GroupingInfo>("", std::vector<int32_t>{1, 2, -1, -1, -1, -1, -1, -1});
    _user->groupings[1] = std::make_shared<GroupingInfo>();

    // Level 7 gives 300 and tower 1 adds 20.
    EXPECT_EQ(BattleLogic::GetBattleMaxHp(*_user, 0, false), 320);
    // A second argument of 2 replaces the level's shield by 1, so 1 + 20 = 21; a third argument of
    // true does the same below.
    EXPECT_EQ(BattleLogic::GetBattleMaxHp(*_user, 2, false), 21);
    EXPECT_EQ(BattleLogic::GetBattleMaxHp(*_user, 0, true), 21);
    _user->selectedFormationIdx.SetValue(1);
    // The selected formation is now the empty one, leaving the level's 300 alone.
    EXPECT_EQ(BattleLogic::GetBattleMaxHp(*_user, 0, false), 300);
}

TEST_F(BattleAndRewardRulesTest, CoinRushCoinsCompoundOverCampaignsAndThenDoubleWithThePass) {
    LoadTable<CampaignDataHolder>({
        R"("id": 1, "campaign_type": 30, "bonus_item": 2, "bonus_type": 1, "bonus_effect": 50)",
        R"("id": 2, "campaign_type": 30, "bonus_item": 2, "bonus_type": 1, "bonus_effect": 50)",
        R"("id": 3, "campaign_type": 10, "bonus_item": 2, "bonus_type": 1, "bonus_effect": 100)",
        R"("id": 4, "campaign_type": 30, "bonus_item": 1, "bonus_type": 1, "bonus_effect": 100)",
        R"("id": 5, "campaign_type": 30, "bonus_item": 2, "bonus_type": 2, "bonus_effect": 100)",
    });
    // Turns ids into loaded rows. Rows 3, 4 and 5 differ from row 1 in campaign_type, bonus_item
    // and bonus_type respectively, and each of these alone must rule a row out.
    const auto rows = [](std::initializer_list<int32_t> ids) {
        std::vector<std::shared_ptr<const CampaignData>> list;
        for (const int32_t id : ids) {
            list.push_back(CampaignDataHolder::Instance().Find(id));
        }
        return list;
    };
    namespace Bonus = NetworkService::CoinRushApiService;
    const auto now = Clock::UtcNow();
    const struct {
        std::vector<std::shared_ptr<const CampaignData>> campaigns;
        bool pass;
        int32_t coin;
    } cases[] = {
        {rows({}), false, 500},
        {rows({1}), false, 750},
        {rows({1}), true, 1500},
        {rows({1, 2}), false, 1125},
        {rows({1, 2}), true, 2250},
        {rows({3, 4, 5}), false, 500},
        {rows({1, 2, 3, 4, 5}), true, 2250},
    };
    for (const auto& each : cases) {
        _user->monthlyPassStatus = MonthlyPassStatus(each.pass, Utc(2026, 6, 1));
        BattleStageInfo record;
        record.coin = 500;
        // Campaigns come first, then the pass: 500 becomes 750, then 1125, and the pass makes it
        // 2250. Adding the percentages would give 1000 before the pass. Both functions change the
        // record in place, which is why its coin is read afterwards.
        Bonus::AppledMontlyPass(Bonus::AppledCampaign(record, each.campaigns), now);
        EXPECT_EQ(record.coin, each.coin) << each.campaigns.size() << (each.pass ? " with the pass" : "");
    }

    // An expired pass doubles nothing.
    _user->monthlyPassStatus = MonthlyPassStatus(true, Utc(2026, 5, 1));
    BattleStageInfo record;
    record.coin = 500;
    EXPECT_EQ(Bonus::AppledMontlyPass(*_user, record, now).coin, 500);
}

// Adds the two items that the draws use: item 1 with ample room and item 13 with a limit of 50.
class OmikujiRewardsTest : public BattleAndRewardRulesTest {
protected:
    OmikujiRewardsTest() {
        LoadTable<ItemDataHolder>({R"("id": 1, "type": 0, "limit": 100000)", R"("id": 13, "type": 0, "limit": 50)"});
    }

    static Api::VelmorOmikujiPullApiRes Draws(std::initializer_list<std::pair<int32_t, int32_t>> draws) {
        Api::VelmorOmikujiPullApiRes res;
        for (const auto& [itemId, amount] : draws) {
            Api::OmikujiResult result;
            result.itemId = itemId;
            result.amount = amount;
            res.result.push_back(result);
        }
        return res;
    }
};

TEST_F(OmikujiRewardsTest, DrawsOfOneItemMergeIntoOneRecordWithinItsLimit) {
    namespace Velmor = NetworkService::VelmorApiService;
    const auto tenOf13 =
        Draws({{13, 1}, {13, 1}, {13, 1}, {13, 1}, {13, 1}, {13, 1}, {13, 1}, {13, 1}, {13, 1}, {13, 1}});
    std::vector<ItemCountData> direct;
    // False means that every draw fitted and nothing was left over.
    EXPECT_FALSE(Velmor::AddDirectReceivableRewards(tenOf13, direct, Clock::UtcNow()));
    EXPECT_EQ(direct, (std::vector<ItemCountData>{{ItemType::BramblenutAwakeItem, 13, 10}}));

    // Only six more fit: the first six draws are kept, the rest go to the mailbox.
    _user->uniqueItems[13] = 44;
    // Emptied between calls so that each comparison sees the records of a single call.
    direct.clear();
    EXPECT_TRUE(Velmor::AddDirectReceivableRewards(*_user, tenOf13, direct, Clock::UtcNow()));
    EXPECT_EQ(direct, (std::vector<ItemCountData>{{ItemType::BramblenutAwakeItem, 13, 6}}));

    // A draw that alone passes the limit is left out; other items keep their own record.
    direct.clear();
    // The user still holds 44 of item 13: 44 + 7 = 51 is too many, but the later draw of 2 fits at
    // 46, so one refused draw does not stop the rest. Item 1 merges 300 + 200.
    EXPECT_TRUE(
        Velmor::AddDirectReceivableRewards(Draws({{13, 7}, {1, 300}, {13, 2}, {1, 200}}), direct, Clock::UtcNow()));
    EXPECT_EQ(direct, (std::vector<ItemCountData>{{ItemType::Coin, 1, 500}, {ItemType::BramblenutAwakeItem, 13, 2}}));
}

}  // namespace
}  // namespace Vesk
