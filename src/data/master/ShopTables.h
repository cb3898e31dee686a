#pragma once

// What is sold, drawn or handed out on a schedule: the daily and theme-event shops, the gacha series and line-ups,
// the store products, campaigns, coin-bank levels and login bonuses.
//
// The campaign lookups read the installed user's tutorial phase: no campaign applies before the tutorial is done.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Time.h"
#include "data/master/AbstractDataHolder.h"
#include "data/master/ItemCountData.h"

namespace Vesk {

class UserData;

struct DailyShopData : AbstractData {
    int32_t item_id = 0;
    int32_t item_count = 0;
    int32_t jewel_paid = 0;
    int32_t jewel = 0;
    bool movie = false;
    int32_t limit = 0;
    VESK_FIELDS_BASE(AbstractData, item_id, item_count, jewel_paid, jewel, movie, limit)
    VESK_MASTER_ROW()
};

struct EventShopData : AbstractData {
    int32_t event_type_id = 0;
    int32_t no = 0;
    int32_t type = 0;
    int32_t item_id = 0;
    int32_t number = 0;
    int32_t point = 0;
    int32_t limited = 0;
    int32_t sort_order = 0;
    bool second_half = false;
    VESK_FIELDS_BASE(AbstractData, event_type_id, no, type, item_id, number, point, limited, sort_order, second_half)
    VESK_MASTER_ROW()

    /// 1 tower medal, 2 album piece, 3 coins, 4 free jewels, any other gacha tickets.
    ItemType GetItemType() const;
};

struct GachaSeries : AbstractData {
    int32_t jewel = 0;
    int32_t rarity1 = 0;
    int32_t rarity2 = 0;
    int32_t rarity3 = 0;
    bool otoku_enabled = false;
    int32_t otoku_jewel = 0;
    int32_t title_id = 0;
    int32_t special_type = 0;
    int32_t special_message = 0;
    bool one_time_pull = false;
    bool constant = false;
    VESK_FIELDS_BASE(AbstractData, jewel, rarity1, rarity2, rarity3, otoku_enabled, otoku_jewel, title_id, special_type,
                     special_message, one_time_pull, constant)
    VESK_MASTER_ROW()

    std::string GetName() const;
};

struct GachaTower : AbstractData {
    int32_t gacha_series_id = 0;
    int32_t tower_id = 0;
    int32_t sort_order = 0;
    VESK_FIELDS_BASE(AbstractData, gacha_series_id, tower_id, sort_order)
    VESK_MASTER_ROW()
};

struct IapData : AbstractData {
    bool shop = false;
    int32_t platform = 0;
    int32_t type = 0;
    bool limited = false;
    bool velmor_limited = false;
    bool video_reward = false;
    bool monthly_pass = false;
    int32_t purchase_limit = 0;
    std::string product_id;
    int32_t tier = 0;
    int32_t jewel_paid = 0;
    int32_t jewel_free = 0;
    int32_t period = 0;
    int32_t daily_post = 0;
    int32_t sort_order = 0;
    int32_t coin = 0;
    int32_t stamina = 0;
    int32_t mission_point = 0;
    int32_t special_gacha_ticket = 0;
    int32_t awake_item_wimb = 0;
    int32_t awake_item_chdw = 0;
    int32_t awake_item_pomb = 0;
    int32_t awake_item_brnt = 0;
    int32_t item_id = 0;
    VESK_FIELDS_BASE(AbstractData, shop, platform, type, limited, velmor_limited, video_reward, monthly_pass,
                     purchase_limit, product_id, tier, jewel_paid, jewel_free, period, daily_post, sort_order, coin,
                     stamina, mission_point, special_gacha_ticket, awake_item_wimb, awake_item_chdw, awake_item_pomb,
                     awake_item_brnt, item_id)
    VESK_MASTER_ROW()

    /// One daily delivery of a period product.
    ItemCountData GetPeriodItemData() const;
    /// The pack's contents, each only when above 0.
    std::vector<ItemCountData> GetPackItemList() const;
};

struct CampaignData : AbstractData {
    enum class CampaignType : int32_t {
        NormalBattle = 10,
        HardBattle = 11,
        EventNormalBattle = 20,
        EventHardBattle = 21,
        CoinRush = 30,
    };

    int32_t campaign_type = 0;
    int32_t bonus_item = 0;
    int32_t bonus_type = 0;
    int32_t bonus_effect = 0;
    VESK_FIELDS_BASE(AbstractData, campaign_type, bonus_item, bonus_type, bonus_effect)
    VESK_MASTER_ROW()

    std::string GetBonusItemText() const;
    /// The multiplier `bonus_effect` / 100 + 1 in its shortest text ("1.5", "2").
    std::string GetEffectText() const;
};

struct BankLevelData : AbstractData {
    int32_t jewel = 0;
    int32_t coin_max = 0;
    VESK_FIELDS_BASE(AbstractData, jewel, coin_max)
    VESK_MASTER_ROW()
};

/// One day of a login-bonus group (the server's record of the same name is `Api::LoginBonusData`).
struct LoginBonusData : AbstractData {
    std::string app_version;
    int32_t group = 0;
    int32_t day = 0;
    int32_t jewel = 0;
    int32_t coin = 0;
    int32_t happy_medal = 0;
    int32_t stamina = 0;
    int32_t tower_medal_id = 0;
    int32_t tower_medal_num = 0;
    int32_t gacha_ticket = 0;
    int32_t item_id = 0;
    int32_t item_amount = 0;
    VESK_FIELDS_BASE(AbstractData, app_version, group, day, jewel, coin, happy_medal, stamina, tower_medal_id,
                     tower_medal_num, gacha_ticket, item_id, item_amount)
    VESK_MASTER_ROW()

    /// The day's one reward: the first amount above 0 of jewels, coins, happy medals, stamina, tower medals, item.
    ItemCountData GetRewordData() const;
};

struct LoginBonusSchedule : AbstractData {
    std::string app_version;
    int32_t group_id = 0;
    Timestamp start_time;
    int32_t day = 0;
    VESK_FIELDS_BASE(AbstractData, app_version, group_id, start_time, day)
    VESK_MASTER_ROW()

    /// The schedule's last second: `start_time` + `day` days - 1 second.
    Timestamp GetEndTime() const;
    /// The group's row of day `dayIndex` (counted from 0), or nullptr.
    std::shared_ptr<const LoginBonusData> GetLoginBonusData(int32_t dayIndex) const;
};

extern template class AbstractDataHolder<DailyShopData>;
extern template class AbstractDataHolder<EventShopData>;
extern template class AbstractDataHolder<GachaSeries>;
extern template class AbstractDataHolder<GachaTower>;
extern template class AbstractDataHolder<IapData>;
extern template class AbstractDataHolder<CampaignData>;
extern template class AbstractDataHolder<BankLevelData>;
extern template class AbstractDataHolder<LoginBonusData>;
extern template class AbstractDataHolder<LoginBonusSchedule>;

class DailyShopHolder final : public AbstractDataHolder<DailyShopData> {
    VESK_MASTER_TABLE(DailyShopHolder)
};

class EventShopHolder final : public AbstractDataHolder<EventShopData> {
public:
    Row FindNo(int32_t typeId, int32_t no);
    /// The rows of an event type by `sort_order` (equal orders in id order).
    std::vector<Row> FindEventType(int32_t typeId);

    VESK_MASTER_TABLE(EventShopHolder)
};

class GachaSeriesHolder final : public AbstractDataHolder<GachaSeries> {
    VESK_MASTER_TABLE(GachaSeriesHolder)
};

class GachaTowerHolder final : public AbstractDataHolder<GachaTower> {
public:
    std::vector<Row> FindByGachaSeriesId(int32_t gachaId);

    VESK_MASTER_TABLE(GachaTowerHolder)
};

class IapDataHolder final : public AbstractDataHolder<IapData> {
public:
    /// The products of this platform by `sort_order` (equal orders in id order).
    std::vector<Row> FindPlatform();
    Row FindPlatformAndProductId(std::string_view productId);

    VESK_MASTER_TABLE(IapDataHolder)
};

class CampaignDataHolder final : public AbstractDataHolder<CampaignData> {
public:
    using AbstractDataHolder<CampaignData>::Find;
    using CampaignType = CampaignData::CampaignType;

    // Each gives nothing while the installed user's tutorial is not complete.
    std::vector<Row> Find(const std::vector<int32_t>& ids);
    std::vector<Row> FindByCampaignType(CampaignType campaignType);
    std::vector<Row> FindByCampaignType(const std::vector<int32_t>& ids, CampaignType campaignType);
    // The same on a user state of the caller's.
    std::vector<Row> Find(const UserData& user, const std::vector<int32_t>& ids);
    std::vector<Row> FindByCampaignType(const UserData& user, CampaignType campaignType);
    std::vector<Row> FindByCampaignType(const UserData& user, const std::vector<int32_t>& ids,
                                        CampaignType campaignType);

    VESK_MASTER_TABLE(CampaignDataHolder)
};

class BankLevelDataHolder final : public AbstractDataHolder<BankLevelData> {
    VESK_MASTER_TABLE(BankLevelDataHolder)
};

class LoginBonusDataHolder final : public AbstractDataHolder<LoginBonusData> {
public:
    /// The row of `groupId` for day `day` (counted from 0), or nullptr.
    Row GetLoginBonusData(int32_t day, int32_t groupId);

    VESK_MASTER_TABLE(LoginBonusDataHolder)
};

class LoginBonusScheduleHolder final : public AbstractDataHolder<LoginBonusSchedule> {
public:
    /// The schedules running at `time`, both bounds exclusive, in id order.
    std::vector<Row> GetLoginBonusgSchedule(const Timestamp& time);

    VESK_MASTER_TABLE(LoginBonusScheduleHolder)
};

}  // namespace Vesk
