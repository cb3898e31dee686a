#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Time.h"
#include "data/master/AbstractDataHolder.h"
#include "data/master/ItemCountData.h"

namespace Vesk {

struct RankingData : AbstractData {
    int32_t stage_id = 0;
    int32_t bonus_tower_id1 = 0;
    int32_t bonus_tower_id2 = 0;
    int32_t bonus_tower_id3 = 0;
    int32_t bonus_tower_id4 = 0;
    int32_t bonus_tower_id5 = 0;
    int32_t bonus_tower_id6 = 0;
    int32_t reward_group_id = 0;
    VESK_FIELDS_BASE(AbstractData, stage_id, bonus_tower_id1, bonus_tower_id2, bonus_tower_id3, bonus_tower_id4,
                     bonus_tower_id5, bonus_tower_id6, reward_group_id)
    VESK_MASTER_ROW()

    std::array<int32_t, 6> GetBonusTowerIds() const;
};

/// One band of ranking places of a reward group: from the group's next smaller `score_rank` plus 1 to `score_rank`.
struct RankingReward : AbstractData {
    int32_t reward_group = 0;
    int32_t score_rank = 0;
    int32_t jewel = 0;
    int32_t coin = 0;
    int32_t happy_medal = 0;
    VESK_FIELDS_BASE(AbstractData, reward_group, score_rank, jewel, coin, happy_medal)
    VESK_MASTER_ROW()

    /// Free jewels, coins and happy medals, each only when above 0.
    std::vector<ItemCountData> CreateItemCountData() const;
};

struct RankingSchedule : AbstractData {
    std::string app_version;
    int32_t ranking_id = 0;
    Timestamp start_time;
    Timestamp end_time;
    Timestamp present_time;
    VESK_FIELDS_BASE(AbstractData, app_version, ranking_id, start_time, end_time, present_time)
    VESK_MASTER_ROW()

    /// The ranking row of `ranking_id`; raises KeyNotFound when the ranking table lacks it.
    std::shared_ptr<const RankingData> GetRankingData() const;
    /// `start_time` <= now <= `end_time`, now in Unix milliseconds.
    bool IsNowHolding(int64_t now) const;
};

extern template class AbstractDataHolder<RankingData>;
extern template class AbstractDataHolder<RankingReward>;
extern template class AbstractDataHolder<RankingSchedule>;

class RankingDataHolder final : public AbstractDataHolder<RankingData> {
    VESK_MASTER_TABLE(RankingDataHolder)
};

class RankingRewardHolder final : public AbstractDataHolder<RankingReward> {
public:
    Row FindByRewardGroupAndScoreRank(int32_t rewardGroup, int32_t scoreRank);
    /// The largest `score_rank` of the group below `scoreRank`; 0 when there is none.
    int32_t FindHigherScoreRank(int32_t rewardGroup, int32_t scoreRank);
    /// The group's distinct `score_rank` values, ascending.
    std::vector<int32_t> FindScoreRanks(int32_t rewardGroup);

    VESK_MASTER_TABLE(RankingRewardHolder)
};

class RankingScheduleHolder final : public AbstractDataHolder<RankingSchedule> {
public:
    /// The first schedule in id order with `start_time` < time < `end_time`, or nullptr.
    Row GetRankingSchedule(const Timestamp& time);

    VESK_MASTER_TABLE(RankingScheduleHolder)
};

}  // namespace Vesk
