/*
 * Binds the shop, gacha, store, campaign, bank-level and login-bonus tables to their JSON names
 * and turns their rows into filtered lists, item amounts and display texts. Lookups scan the rows
 * in table order, and some then sort by sort_order. Each campaign lookup without a user checks the
 * installed one and hands over to the form that takes a user, which applies the tutorial rule
 * itself. A login-bonus schedule leads through its group_id to the day rows, each of which becomes
 * one reward.
 */
#include "data/master/ShopTables.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/ValueText.h"
#include "data/api/PackageUtil.h"
#include "data/master/AbstractDataHolderImpl.h"
#include "data/master/MasterText.h"
#include "data/master/RowOrder.h"
#include "data/user/TutorialManager.h"
#include "data/user/UserData.h"

namespace Vesk {

VESK_DEFINE_MASTER_TABLE(DailyShopHolder, DailyShopData, "daily_shop.json")
VESK_DEFINE_MASTER_TABLE(EventShopHolder, EventShopData, "event_shop.json")
VESK_DEFINE_MASTER_TABLE(GachaSeriesHolder, GachaSeries, "gacha_series.json")
VESK_DEFINE_MASTER_TABLE(GachaTowerHolder, GachaTower, "gacha_tower.json")
VESK_DEFINE_MASTER_TABLE(IapDataHolder, IapData, "iap.json")
VESK_DEFINE_MASTER_TABLE(CampaignDataHolder, CampaignData, "campaign.json")
VESK_DEFINE_MASTER_TABLE(BankLevelDataHolder, BankLevelData, "bank_level.json")
VESK_DEFINE_MASTER_TABLE(LoginBonusDataHolder, LoginBonusData, "login_bonus.json")
VESK_DEFINE_MASTER_TABLE(LoginBonusScheduleHolder, LoginBonusSchedule, "login_bonus_schedule.json")

namespace {

template <class Row>
void SortBySortOrder(std::vector<Row>& rows) {
    StableSortBy(rows, [](const auto& row) { return row.sort_order; });
}

// No campaign applies while the tutorial runs.
bool CampaignsApply(const UserData& user) {
    return TutorialManager::GetCurrentTutorialPhase(user) == TutorialPhase::_100_COMPLETE;
}

// The null check comes first, so callers may dereference UserData::Instance() once this has given
// true.
bool InstalledUserCampaignsApply() {
    const std::shared_ptr<UserData> user = UserData::Instance();
    return user && CampaignsApply(*user);
}

}  // namespace

// Type 0, the field's default, also ends in the default case, so a new type needs a case of its
// own here.
ItemType EventShopData::GetItemType() const {
    switch (type) {
        case 1:
            return ItemType::TowerMedal;
        case 2:
            return ItemType::Album;
        case 3:
            return ItemType::Coin;
        case 4:
            return ItemType::FreeJewel;
        default:
            return ItemType::Gacha_Ticket;
    }
}

EventShopHolder::Row EventShopHolder::FindNo(int32_t typeId, int32_t no) {
    for (const Row& row : FindAll()) {
        if (row->event_type_id == typeId && row->no == no) {
            return row;
        }
    }
    return nullptr;
}

std::vector<EventShopHolder::Row> EventShopHolder::FindEventType(int32_t typeId) {
    std::vector<Row> rows;
    for (const Row& row : FindAll()) {
        if (row->event_type_id == typeId) {
            rows.push_back(row);
        }
    }
    SortBySortOrder(rows);
    return rows;
}

std::string GachaSeries::GetName() const {
    return MasterText::Get("gacha_" + std::to_string(id));
}

// The rows stay in table order: unlike FindEventType, this does not apply sort_order, so a caller
// that needs that order has to sort the result.
std::vector<GachaTowerHolder::Row> GachaTowerHolder::FindByGachaSeriesId(int32_t gachaId) {
    std::vector<Row> rows;
    for (const Row& row : FindAll()) {
        if (row->gacha_series_id == gachaId) {
            rows.push_back(row);
        }
    }
    return rows;
}

// Type 31 pays out stamina and every other type free jewels; daily_post is the amount in both
// cases.
ItemCountData IapData::GetPeriodItemData() const {
    return {type == 31 ? ItemType::Stamina : ItemType::FreeJewel, 0, daily_post};
}

std::vector<ItemCountData> IapData::GetPackItemList() const {
    // Paid and free jewels are added into one free-jewel entry, and the order of this array is the
    // order of the result. With jewel_paid 100, jewel_free 20 and coin 0, the list starts with 120
    // jewels and has no coin entry.
    const std::pair<int32_t, int32_t> contents[] = {
        {static_cast<int32_t>(ItemType::FreeJewel), jewel_paid + jewel_free},
        {static_cast<int32_t>(ItemType::Coin), coin},
        {static_cast<int32_t>(ItemType::Stamina), stamina},
        {static_cast<int32_t>(ItemType::VelmorMissionPoint), mission_point},
        {static_cast<int32_t>(ItemType::Constant_Gacha_Ticket), special_gacha_ticket},
        {static_cast<int32_t>(ItemType::WimblerootAwakeItem), awake_item_wimb},
        {static_cast<int32_t>(ItemType::CheddowickAwakeItem), awake_item_chdw},
        {static_cast<int32_t>(ItemType::PomberlynAwakeItem), awake_item_pomb},
        {static_cast<int32_t>(ItemType::BramblenutAwakeItem), awake_item_brnt},
    };
    std::vector<ItemCountData> items;
    for (const auto& [itemId, amount] : contents) {
        if (amount > 0) {
            items.push_back(ItemCountData::CreateWithItemIdAndCount(itemId, amount));
        }
    }
    // The extra item has no amount field of its own, so its count is fixed at 1 and it comes last.
    if (item_id > 0) {
        items.push_back(ItemCountData::CreateWithItemIdAndCount(item_id, 1));
    }
    return items;
}

std::vector<IapDataHolder::Row> IapDataHolder::FindPlatform() {
    const int32_t platform = PackageUtil::GetZuboQxPlatformNumber();
    std::vector<Row> rows;
    for (const Row& row : FindAll()) {
        if (row->platform == platform) {
            rows.push_back(row);
        }
    }
    SortBySortOrder(rows);
    return rows;
}

// Searching FindPlatform rather than the whole table keeps out another platform's row with the
// same product_id. If an id repeats within the platform, the row that sorts first wins. Each call
// filters and sorts the list anew.
IapDataHolder::Row IapDataHolder::FindPlatformAndProductId(std::string_view productId) {
    for (const Row& row : FindPlatform()) {
        if (row->product_id == productId) {
            return row;
        }
    }
    return nullptr;
}

std::string CampaignData::GetBonusItemText() const {
    switch (bonus_item) {
        case 1:
            return MasterText::Get("common_xp");
        case 2:
            return MasterText::Get("user_coin");
        default:
            return MasterText::Get("common_medal");
    }
}

std::string CampaignData::GetEffectText() const {
    // Dividing as float keeps the fraction that an integer division would drop: 50 gives 0.5 + 1 =
    // 1.5, and 100 gives 2.
    return ShortestText(static_cast<float>(bonus_effect) / 100.0f + 1.0f);
}

// Without an installed user this gives an empty list; the check has to run before the dereference
// in the same expression.
std::vector<CampaignDataHolder::Row> CampaignDataHolder::Find(const std::vector<int32_t>& ids) {
    return InstalledUserCampaignsApply() ? Find(*UserData::Instance(), ids) : std::vector<Row>();
}

std::vector<CampaignDataHolder::Row> CampaignDataHolder::FindByCampaignType(CampaignType campaignType) {
    return InstalledUserCampaignsApply() ? FindByCampaignType(*UserData::Instance(), campaignType) : std::vector<Row>();
}

std::vector<CampaignDataHolder::Row> CampaignDataHolder::FindByCampaignType(const std::vector<int32_t>& ids,
                                                                            CampaignType campaignType) {
    return InstalledUserCampaignsApply() ? FindByCampaignType(*UserData::Instance(), ids, campaignType)
                                         : std::vector<Row>();
}

// The result follows table order, not the order of the ids, and a repeated id gives its row once:
// ids 7, 3, 3 give rows 3 and 7. Ids without a row are passed over.
std::vector<CampaignDataHolder::Row> CampaignDataHolder::Find(const UserData& user, const std::vector<int32_t>& ids) {
    std::vector<Row> rows;
    if (!CampaignsApply(user)) {
        return rows;
    }
    for (const Row& row : FindAll()) {
        if (std::ranges::find(ids, row->id) != ids.end()) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<CampaignDataHolder::Row> CampaignDataHolder::FindByCampaignType(const UserData& user,
                                                                            CampaignType campaignType) {
    std::vector<Row> rows;
    if (!CampaignsApply(user)) {
        return rows;
    }
    for (const Row& row : FindAll()) {
        if (row->campaign_type == static_cast<int32_t>(campaignType)) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<CampaignDataHolder::Row> CampaignDataHolder::FindByCampaignType(const UserData& user,
                                                                            const std::vector<int32_t>& ids,
                                                                            CampaignType campaignType) {
    // Find has already applied the tutorial rule and the id filter, so only the type is left to
    // check.
    std::vector<Row> rows = Find(user, ids);
    std::erase_if(rows,
                  [campaignType](const Row& row) { return row->campaign_type != static_cast<int32_t>(campaignType); });
    return rows;
}

LoginBonusDataHolder::Row LoginBonusDataHolder::GetLoginBonusData(int32_t day, int32_t groupId) {
    for (const Row& row : FindAll()) {
        // The caller counts days from 0 and the rows count from 1, so day 0 finds the row whose
        // day is 1.
        if (row->group == groupId && row->day == day + 1) {
            return row;
        }
    }
    return nullptr;
}

// The order of the checks decides which reward counts, as the first hit returns: a row with jewel
// 10 and coin 500 gives the 10 jewels only.
ItemCountData LoginBonusData::GetRewordData() const {
    if (jewel > 0) {
        return {ItemType::FreeJewel, 0, jewel};
    }
    if (coin > 0) {
        return {ItemType::Coin, 0, coin};
    }
    if (happy_medal > 0) {
        return {ItemType::HappyMedal, 0, happy_medal};
    }
    if (stamina > 0) {
        return {ItemType::Stamina, 0, stamina};
    }
    // From here on the id is tested instead of the amount, so the amount is passed on as it
    // stands.
    if (tower_medal_id > 0) {
        return {ItemType::TowerMedal, tower_medal_id, tower_medal_num};
    }
    if (item_id > 0) {
        // The items 8 to 13 are filed and named by their id, which equals their kind; with id 0 they would be taken
        // for another item and never reach the player.
        const bool idIsKind = item_id >= static_cast<int32_t>(ItemType::Constant_Gacha_Ticket) &&
                              item_id <= static_cast<int32_t>(ItemType::BramblenutAwakeItem);
        // With item_amount 3, an item_id of 9 gives id 9 and one of 14 gives id 0, each with a
        // count of 3.
        return {static_cast<ItemType>(item_id), idIsKind ? item_id : 0, item_amount};
    }
    return {};
}

Timestamp LoginBonusSchedule::GetEndTime() const {
    // A start at midnight with day 3 ends at 23:59:59 on the third day, so a schedule starting at
    // the next midnight does not overlap.
    return start_time.AddDays(day).AddSeconds(-1);
}

std::shared_ptr<const LoginBonusData> LoginBonusSchedule::GetLoginBonusData(int32_t dayIndex) const {
    return LoginBonusDataHolder::Instance().GetLoginBonusData(dayIndex, group_id);
}

std::vector<LoginBonusScheduleHolder::Row> LoginBonusScheduleHolder::GetLoginBonusgSchedule(const Timestamp& time) {
    std::vector<Row> rows;
    for (const Row& row : FindAll()) {
        // The end is not a stored field, so it is worked out once per row and used for both the
        // test and the log line.
        const Timestamp end = row->GetEndTime();
        if (row->start_time < time && time < end) {
            Log::Debug(time.ToIso8601() + ":" + row->start_time.ToIso8601() + ":" + end.ToIso8601());
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace Vesk
