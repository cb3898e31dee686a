// What is held, sold, drawn and earned: items, albums, coupons, shops, draws, store products, campaigns, login
// bonuses, missions, the ranking and the collaboration.

#include "data/master/ItemTables.h"
#include "data/master/MissionTables.h"
#include "data/master/RankingTables.h"
#include "data/master/ShopTables.h"
#include "data/master/StageTables.h"
#include "data/master/TowerTables.h"
#include "data/master/VelmorTables.h"
#include "shipped/ShippedContent.h"

namespace Vesk::Shipped {
namespace {

using ShippedEconomy = ShippedContent;

// Passes nullptr as Find's second argument and reads a null result as an id the table does not
// hold. Several tests assert on this before they dereference a plain Find of the same id, so a
// missing row ends the test with its name in the message.
bool IsItem(int32_t itemId) {
    return ItemDataHolder::Instance().Find(itemId, nullptr) != nullptr;
}

TEST_F(ShippedEconomy, ItemsFollowTheIdScheme) {
    // Ids 1 to 13, together with 19 below, form the whole of type 0. The type switch further down
    // accepts no other id for that type, so a new item of this kind needs both places changed.
    for (int32_t id = 1; id <= 13; ++id) {
        ASSERT_TRUE(IsItem(id)) << id;
        EXPECT_EQ(ItemDataHolder::Instance().Find(id)->type, 0) << id;
    }
    ASSERT_TRUE(IsItem(19));
    EXPECT_EQ(ItemDataHolder::Instance().Find(19)->type, 0);
    // Each tower owns two items, found by adding its id to a base: tower 5 must have item
    // TOWER_ITEM_ID_BASE + 5 of type 1 and item TOWER_MEDAL_ITEM_ID_BASE + 5 of type 2.
    for (const auto& tower : TowerDataHolder::Instance().FindAll()) {
        const auto asTower = ItemDataHolder::Instance().Find(TOWER_ITEM_ID_BASE + tower->id, nullptr);
        const auto asMedal = ItemDataHolder::Instance().Find(TOWER_MEDAL_ITEM_ID_BASE + tower->id, nullptr);
        ASSERT_NE(asTower, nullptr) << "tower " << tower->id;
        ASSERT_NE(asMedal, nullptr) << "tower " << tower->id;
        EXPECT_EQ(asTower->type, 1);
        EXPECT_EQ(asMedal->type, 2);
    }
    // The same scheme read the other way: the loops above prove that the expected items exist,
    // this one that no item stands outside the scheme.
    for (const auto& item : ItemDataHolder::Instance().FindAll()) {
        const std::string where = "item " + std::to_string(item->id);
        EXPECT_GT(item->limit, 0) << where;
        switch (item->type) {
            case 0:
                EXPECT_TRUE(item->id <= 13 || item->id == 19) << where;
                break;
            case 1:
                // Subtracting the base undoes the addition above, so an item left behind after its
                // tower was removed fails here.
                EXPECT_NE(TowerDataHolder::Instance().Find(item->id - TOWER_ITEM_ID_BASE, nullptr), nullptr) << where;
                break;
            case 2:
                EXPECT_NE(TowerDataHolder::Instance().Find(item->id - TOWER_MEDAL_ITEM_ID_BASE, nullptr), nullptr)
                    << where;
                break;
            case 3:
            case 4:
                EXPECT_GT(item->id, 21) << where << ": unique items and coupons stand above the kinds";
                EXPECT_TRUE(item->IsUniqueItem()) << where;
                break;
            default:
                ADD_FAILURE() << where << " has the unknown type " << item->type;
        }
        if (item->id != 9) {  // the collaboration points take the held collaboration's texts
            // Reading the texts is the check. Besides a throw, a key asked of MasterText that the
            // table lacks is noted by the fixture and fails the test in TearDown.
            EXPECT_NO_THROW(item->name()) << where;
            EXPECT_NO_THROW(item->note()) << where;
        }
    }
    // The item texts are keyed by minigame type and not by the row's id, so with type 1 every row
    // shares velmor_event_item_1 and its note.
    for (const auto& velmor : VelmorDataHolder::Instance().FindAll()) {
        EXPECT_EQ(velmor->minigame_type, 1);
        ExpectText("velmor_event_item_" + std::to_string(velmor->minigame_type), "velmor");
        ExpectText("velmor_event_item_note_" + std::to_string(velmor->minigame_type), "velmor");
    }
}

TEST_F(ShippedEconomy, AlbumsAndCouponsPointAtWhatExists) {
    const auto albums = AlbumDataHolder::Instance().FindAll();
    // An exact count, so adding or removing an album means changing this number too.
    EXPECT_EQ(albums.size(), 8u);
    int32_t unlimited = 0;
    for (const auto& album : albums) {
        // The id is built from the two other columns: rk 3 with no 4 gives 304. Keeping no between
        // 0 and 9 leaves the tens digit at zero.
        EXPECT_EQ(album->id, album->rk * 100 + album->no) << "album " << album->id;
        EXPECT_GE(album->no, 0);
        EXPECT_LE(album->no, 9);
        unlimited += album->limited ? 0 : 1;
        // An opening brace left in the finished name would be a placeholder that was never filled
        // in.
        EXPECT_EQ(album->name().find('{'), std::string::npos);
    }
    EXPECT_GE(unlimited, 1);

    // A coupon and its item share one id. The item must be of type 4, and the coupon must offer at
    // least one choice.
    for (const auto& coupon : MedalCouponDataHolder::Instance().FindAll()) {
        const auto item = ItemDataHolder::Instance().Find(coupon->id, nullptr);
        ASSERT_NE(item, nullptr) << "coupon " << coupon->id;
        EXPECT_EQ(item->type, 4) << "coupon " << coupon->id;
        EXPECT_FALSE(MedalCouponItemDataHolder::Instance().FindWithCouponId(coupon->id).empty());
    }
    // The reverse direction: no choice may belong to a coupon that is gone, and each must name a
    // real tower and a positive amount.
    for (const auto& choice : MedalCouponItemDataHolder::Instance().FindAll()) {
        EXPECT_NE(MedalCouponDataHolder::Instance().Find(choice->coupon_id, nullptr), nullptr);
        EXPECT_NE(TowerDataHolder::Instance().Find(choice->TowerId(), nullptr), nullptr);
        EXPECT_GT(choice->amount, 0);
    }
}

TEST_F(ShippedEconomy, ShopsSellRealThingsAndNeverATowerInTheDailyShop) {
    std::set<std::string> kinds;
    for (const auto& product : DailyShopHolder::Instance().FindAll()) {
        const std::string where = "daily shop " + std::to_string(product->id);
        ASSERT_TRUE(IsItem(product->item_id)) << where;
        EXPECT_NE(ItemDataHolder::Instance().Find(product->item_id)->type, 1) << where << " sells a tower";
        EXPECT_GT(product->item_count, 0) << where;
        // The first match wins, so a product with both jewel_paid and movie set counts as paid
        // only. A product is free when none of the three columns is set.
        kinds.insert(product->jewel_paid > 0 ? "paid"
                     : product->movie        ? "video"
                     : product->jewel > 0    ? "jewel"
                                             : "free");
    }
    // Comparing whole sets demands at least one product of each kind, so removing the last video
    // product fails even though every remaining row is valid.
    EXPECT_EQ(kinds, (std::set<std::string>{"free", "video", "jewel", "paid"}));

    for (const auto& goods : EventShopHolder::Instance().FindAll()) {
        const std::string where = "event shop " + std::to_string(goods->id);
        EXPECT_NE(EventTypeHolder::Instance().Find(goods->event_type_id, nullptr), nullptr) << where;
        EXPECT_GT(goods->point, 0) << where;
        // Looking the row up by event type and number must lead back to the same row. If two rows
        // shared a number within one event type, the lookup could match only one of them and the
        // other would fail.
        EXPECT_EQ(EventShopHolder::Instance().FindNo(goods->event_type_id, goods->no), goods) << where;
        // What item_id means depends on the item type: here it is a plain tower id for a medal,
        // without the item base added, and an album id for an album. Other kinds are not looked
        // up.
        switch (goods->GetItemType()) {
            case ItemType::TowerMedal:
                EXPECT_NE(TowerDataHolder::Instance().Find(goods->item_id, nullptr), nullptr) << where;
                break;
            case ItemType::Album:
                EXPECT_NE(AlbumDataHolder::Instance().Find(goods->item_id, nullptr), nullptr) << where;
                break;
            default:
                break;
        }
    }
    // Every limited album is sold by some event shop, or it could never be shown.
    for (const auto& album : AlbumDataHolder::Instance().FindAll()) {
        if (!album->limited) {
            continue;
        }
        const auto rows = EventShopHolder::Instance().FindAll();
        // Both the kind and the id must match, since the same number in item_id can mean a tower
        // in another row.
        EXPECT_TRUE(std::ranges::any_of(
            rows, [&](const auto& g) { return g->GetItemType() == ItemType::Album && g->item_id == album->id; }))
            << "album " << album->id;
    }
}

TEST_F(ShippedEconomy, DrawsHaveEveryKindOfSeriesAndLineUpsOfRealTowers) {
    // Series ids 0 and 24 must stay out of the table. Id 0 still needs its text, because gacha_0
    // serves as the page's default.
    EXPECT_EQ(GachaSeriesHolder::Instance().Find(0, nullptr), nullptr);
    EXPECT_EQ(GachaSeriesHolder::Instance().Find(24, nullptr), nullptr);
    ExpectText("gacha_0", "the draw page's default");
    ExpectText("gacha_description", "the draw page");
    std::set<std::string> kinds;
    for (const auto& series : GachaSeriesHolder::Instance().FindAll()) {
        const std::string where = "gacha " + std::to_string(series->id);
        // The three rarity rates are percentages of one draw and must use up the whole: 70, 25 and
        // 5 pass, while 70, 25 and 4 fail.
        EXPECT_EQ(series->rarity1 + series->rarity2 + series->rarity3, 100) << where;
        EXPECT_FALSE(GachaTowerHolder::Instance().FindByGachaSeriesId(series->id).empty()) << where;
        EXPECT_EQ(series->GetName().find('{'), std::string::npos) << where;
        // Zero means no special message; a value of 2 asks for gacha_description_special_2.
        if (series->special_message > 0) {
            ExpectText("gacha_description_special_" + std::to_string(series->special_message), where);
        }
        // Each series is counted once, under the first branch that fits. A bargain that is also
        // constant therefore counts only as a bargain, and the zero price of a one-time draw is
        // checked only for series that are neither.
        if (series->otoku_enabled) {
            EXPECT_LT(series->otoku_jewel, series->jewel) << where;
            kinds.insert("bargain");
        } else if (series->constant) {
            kinds.insert("constant");
        } else if (series->one_time_pull) {
            EXPECT_EQ(series->jewel, 0) << where << ": the one-time draw is free";
            kinds.insert("free once");
        } else if (series->special_type > 0) {
            kinds.insert("special");
        } else {
            kinds.insert("plain");
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"plain", "bargain", "constant", "free once", "special"}));
    // Checks the line-ups from the row's side, so that no entry names a missing tower or a missing
    // series. The assert must come before the rarity is read through the pointer.
    for (const auto& entry : GachaTowerHolder::Instance().FindAll()) {
        const auto tower = TowerDataHolder::Instance().Find(entry->tower_id, nullptr);
        ASSERT_NE(tower, nullptr) << "gacha tower " << entry->id;
        EXPECT_LE(tower->rarity, 3) << "draws give rarities 1 to 3";
        EXPECT_NE(GachaSeriesHolder::Instance().Find(entry->gacha_series_id, nullptr), nullptr);
    }
}

TEST_F(ShippedEconomy, StoreProductsCoverEveryKindOnThisPlatform) {
    std::set<int32_t> types;
    std::set<std::string> productIds;
    bool pass = false;
    bool limited = false;
    for (const auto& product : IapDataHolder::Instance().FindAll()) {
        const std::string where = "iap " + std::to_string(product->id);
        EXPECT_EQ(product->platform, 5) << where;
        // insert reports false in second when the id is already in the set, so the later of two
        // equal product ids is the one that fails.
        EXPECT_TRUE(productIds.insert(product->product_id).second) << where << " repeats its product id";
        types.insert(product->type);
        // These flags stay set once any product sets them, and are checked after the loop to prove
        // that at least one pass and one limited product exist.
        pass = pass || product->monthly_pass;
        limited = limited || product->limited;
        // An item_id of 0 means the product carries no item, so only positive ids are looked up.
        if (product->item_id > 0) {
            EXPECT_TRUE(IsItem(product->item_id)) << where;
        }
        // Products of these two types pay out daily over a period, so a zero in either column
        // would leave them giving nothing.
        if (product->type == 31 || product->type == 32) {
            EXPECT_GT(product->period, 0) << where;
            EXPECT_GT(product->daily_post, 0) << where;
        }
        if (product->type >= 58 && product->type <= 60) {
            EXPECT_EQ(ItemDataHolder::Instance().Find(product->item_id)->type, 4) << where << " is a coupon pack";
        }
        if (product->velmor_limited) {
            EXPECT_GT(product->mission_point, 0) << where;
        }
        if (product->monthly_pass) {
            // A pass is of the first or the second tier.
            EXPECT_TRUE(product->tier == 1 || product->tier == 2) << where << " has tier " << product->tier;
        }
        ExpectText("iap_name_" + std::to_string(product->id), where);
        ExpectText("iap_info_" + std::to_string(product->id), where);
    }
    EXPECT_TRUE(pass);
    EXPECT_TRUE(limited);
    // Every type listed must occur at least once. The check runs one way only: a product of a type
    // not listed here does not fail.
    for (const int32_t type : {1, 11, 13, 21, 31, 32, 41, 58, 59, 60, 81, 91}) {
        EXPECT_TRUE(types.contains(type)) << "no product of type " << type;
    }

    // The description is keyed by both types, so campaign type 2 with bonus type 3 needs
    // campaign_description_2_3. Campaigns that share the pair share the text.
    for (const auto& campaign : CampaignDataHolder::Instance().FindAll()) {
        const std::string where = "campaign " + std::to_string(campaign->id);
        EXPECT_GT(campaign->bonus_effect, 0) << where;
        ExpectText("campaign_description_" + std::to_string(campaign->campaign_type) + "_" +
                       std::to_string(campaign->bonus_type),
                   where);
    }
    ASSERT_FALSE(BankLevelDataHolder::Instance().FindAll().empty());
    int32_t level = 1;
    for (const auto& bank : BankLevelDataHolder::Instance().FindAll()) {
        // The counter moves on by one per row whatever the id was, so rows must come in ascending
        // order from 1. With ids 1, 2, 4, 5 the gap makes both 4 and 5 fail, against 3 and 4.
        EXPECT_EQ(bank->id, level++) << "bank levels run without gaps";
        EXPECT_GT(bank->coin_max, 0);
    }
}

TEST_F(ShippedEconomy, LoginBonusGroupsLastExactlyAWeek) {
    // Collects the day numbers of each group in table order, for the comparison after the loop.
    std::map<int32_t, std::vector<int32_t>> days;
    for (const auto& day : LoginBonusDataHolder::Instance().FindAll()) {
        days[day->group].push_back(day->day);
        EXPECT_NE(day->GetRewordData().itemType, ItemType::None) << "login bonus " << day->id << " gives nothing";
        if (day->tower_medal_id > 0) {
            EXPECT_NE(TowerDataHolder::Instance().Find(day->tower_medal_id, nullptr), nullptr);
        }
        // Login bonuses may give only the items numbered up to 13; an item_id of 0 means the day
        // gives something else.
        if (day->item_id > 0) {
            EXPECT_TRUE(day->item_id <= 13) << "login bonus " << day->id;
        }
    }
    EXPECT_FALSE(days.empty());
    for (const auto& [group, list] : days) {
        // Vector equality checks count, order and values at once: a missing day, a repeated day,
        // an eighth day or rows out of order all fail.
        EXPECT_EQ(list, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7})) << "login-bonus group " << group;
    }
}

TEST_F(ShippedEconomy, MissionsAndCollaborationMissionsChainProperly) {
    std::set<int32_t> categories;
    // Filled by the first loop and read by the collaboration loop below, so the ordinary missions
    // must be gone through first.
    std::set<int32_t> missionIds;
    for (const auto& mission : MissionDataHolder::Instance().FindAll()) {
        const std::string where = "mission " + std::to_string(mission->id);
        missionIds.insert(mission->id);
        categories.insert(mission->category);
        EXPECT_TRUE(mission->category == 1 || mission->category == 2 || mission->category == 8 ||
                    mission->category == 9)
            << where;
        // Zero stands for no reward item, and the next check ties it to the amount: either both id
        // and amount are positive or neither is.
        const std::set<int32_t> rewardItems = {0, 3, 8, 10, 11, 12, 13};
        EXPECT_TRUE(rewardItems.contains(mission->reward_item_id)) << where;
        EXPECT_EQ(mission->reward_item_id > 0, mission->reward_item_amount > 0) << where;
        EXPECT_GT(mission->target_number, 0) << where;
        // Zero means the mission waits for no other. Otherwise the one it waits for must exist and
        // be in the same category.
        if (mission->required_mission_id != 0) {
            const auto required = MissionDataHolder::Instance().Find(mission->required_mission_id, nullptr);
            ASSERT_NE(required, nullptr) << where;
            EXPECT_EQ(required->category, mission->category) << where;
        }
        // The stage before the named one must exist as well: a param of 5 needs stages 4 and 5.
        if (mission->type == 55) {  // a beginner mission names the stage it waits for
            EXPECT_NE(StageDataHolder::Instance().Find(mission->param, nullptr), nullptr) << where;
            EXPECT_NE(StageDataHolder::Instance().Find(mission->param - 1, nullptr), nullptr) << where;
            ExpectText("mission_lock_message_" + std::to_string(mission->id), where);
        }
        ExpectText("mission_" + std::to_string(mission->id), where);
        ExpectText("mission_category_label_" + std::to_string(mission->category_label_id), where);
    }
    EXPECT_EQ(categories, (std::set<int32_t>{1, 2, 8, 9}));

    // Groups the collaboration missions by type, keeping table order, which the chain checks below
    // rely on.
    std::map<int32_t, std::vector<std::shared_ptr<const VelmorMissionData>>> chains;
    for (const auto& mission : VelmorMissionDataHolder::Instance().FindAll()) {
        // The two mission tables share one range of ids, so none may appear in both.
        EXPECT_FALSE(missionIds.contains(mission->id)) << "collaboration mission " << mission->id;
        EXPECT_NE(VelmorDataHolder::Instance().Find(mission->velmor_id, nullptr), nullptr);
        chains[mission->type].push_back(mission);
    }
    for (const auto& [type, chain] : chains) {
        ExpectText("velmor_mission_" + std::to_string(type), "collaboration mission type");
        for (size_t i = 0; i < chain.size(); ++i) {
            // Along a chain the order runs 1, 2, 3, the ids rise by exactly one and the clear
            // counts rise strictly. Ids 101, 102, 104 fail at the third link.
            EXPECT_EQ(chain[i]->type_order, static_cast<int32_t>(i) + 1) << "chain " << type;
            if (i > 0) {
                EXPECT_EQ(chain[i]->id, chain[i - 1]->id + 1) << "chain " << type << " has a gap";
                EXPECT_GT(chain[i]->clear_count, chain[i - 1]->clear_count) << "chain " << type;
            }
        }
        // The last link must have no successor, or one chain would run on into the missions of
        // another type.
        EXPECT_EQ(VelmorMissionDataHolder::Instance().NextMission(chain.back()->id), nullptr);
    }
}

TEST_F(ShippedEconomy, TheCollaborationAndTheRankingPayOutRealThings) {
    for (const auto& velmor : VelmorDataHolder::Instance().FindAll()) {
        const auto prizes = OmikujiRewardDataHolder::Instance().FindByType(velmor->minigame_id);
        ASSERT_FALSE(prizes.empty());
        int32_t weights = 0;
        for (const auto& prize : prizes) {
            weights += prize->weighting;
            EXPECT_TRUE(IsItem(prize->item_id)) << "omikuji prize " << prize->id;
            // The prize table shows one prize a row; it must be the one the draw gives.
            const int32_t shownId = prize->omikuji_count > 0 ? 9 : prize->event_point > 0 ? 6 : prize->item_id;
            // The same order of choice as for the shown id: omikuji_count first, then event_point,
            // then the item itself. A prize with event_point 50 is shown as 50 of item 6, so its
            // row must also hold item_id 6 and item_count 50.
            const int32_t shownCount = prize->omikuji_count > 0 ? prize->omikuji_count
                                       : prize->event_point > 0 ? prize->event_point
                                                                : prize->item_count;
            EXPECT_EQ(shownId, prize->item_id) << "omikuji prize " << prize->id;
            EXPECT_EQ(shownCount, prize->item_count) << "omikuji prize " << prize->id;
        }
        // The weights of one minigame's prizes must add up to 100, so changing one prize's weight
        // means changing another's.
        EXPECT_EQ(weights, 100);

        const auto track = VelmorRewardDataHolder::Instance().FindByVelmorId(velmor->id);
        EXPECT_GE(track.size(), 6u);
        // Milestones must rise strictly in the order the holder returns them; two rewards at the
        // same milestone fail.
        for (size_t i = 0; i < track.size(); ++i) {
            EXPECT_TRUE(IsItem(track[i]->item_id)) << "collaboration reward " << track[i]->id;
            if (i > 0) {
                EXPECT_GT(track[i]->milestone, track[i - 1]->milestone) << "the track rises";
            }
        }
        for (const auto& goods : VelmorShopDataHolder::Instance().FindVelmorType(velmor->id)) {
            const std::string where = "collaboration shop " + std::to_string(goods->id);
            ASSERT_TRUE(IsItem(goods->item_id)) << where;
            // Towers are priced in medals and everything else in points, so the price is checked
            // in the column that belongs to the kind sold.
            const bool tower = ItemDataHolder::Instance().Find(goods->item_id)->type == 1;
            EXPECT_GT(tower ? goods->medal : goods->point, 0) << where;
        }
    }
    for (const auto& ranking : RankingDataHolder::Instance().FindAll()) {
        const auto stage = StageDataHolder::Instance().Find(ranking->stage_id, nullptr);
        ASSERT_NE(stage, nullptr);
        EXPECT_TRUE(stage->IsRankingStage());
        for (const int32_t tower : ranking->GetBonusTowerIds()) {
            // Zero marks an unused bonus slot and is skipped.
            if (tower != 0) {
                EXPECT_NE(TowerDataHolder::Instance().Find(tower, nullptr), nullptr);
            }
        }
        // The ranking's reward group must have score ranks, or a score would earn nothing.
        EXPECT_FALSE(RankingRewardHolder::Instance().FindScoreRanks(ranking->reward_group_id).empty());
    }
}

}  // namespace
}  // namespace Vesk::Shipped
