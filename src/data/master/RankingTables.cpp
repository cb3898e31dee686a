/*
 * Binds the ranking, reward and schedule tables to their JSON names and answers lookups on them by
 * scanning the rows. A schedule leads through its ranking_id to a ranking row, whose
 * reward_group_id can be matched against reward_group to reach the reward bands. Searches without
 * a match give nullptr, 0 or an empty list, but the step from schedule to ranking raises
 * KeyNotFound.
 */
#include "data/master/RankingTables.h"

#include <algorithm>

#include "data/master/AbstractDataHolderImpl.h"

namespace Vesk {

VESK_DEFINE_MASTER_TABLE(RankingDataHolder, RankingData, "ranking.json")
VESK_DEFINE_MASTER_TABLE(RankingRewardHolder, RankingReward, "ranking_reward.json")
VESK_DEFINE_MASTER_TABLE(RankingScheduleHolder, RankingSchedule, "ranking_schedule.json")

std::array<int32_t, 6> RankingData::GetBonusTowerIds() const {
    return {bonus_tower_id1, bonus_tower_id2, bonus_tower_id3, bonus_tower_id4, bonus_tower_id5, bonus_tower_id6};
}

std::vector<ItemCountData> RankingReward::CreateItemCountData() const {
    std::vector<ItemCountData> items;
    if (jewel > 0) {
        items.emplace_back(ItemType::FreeJewel, 0, jewel);
    }
    if (coin > 0) {
        items.emplace_back(ItemType::Coin, 0, coin);
    }
    if (happy_medal > 0) {
        items.emplace_back(ItemType::HappyMedal, 0, happy_medal);
    }
    return items;
}

std::shared_ptr<const RankingData> RankingSchedule::GetRankingData() const {
    return RankingDataHolder::Instance().Find(ranking_id);
}

bool RankingSchedule::IsNowHolding(int64_t now) const {
    return start_time.ToUnixMilliseconds() <= now && now <= end_time.ToUnixMilliseconds();
}

// Matches the end of a band exactly, not a place inside it: with bands ending at 10 and 100,
// asking for 50 gives nullptr.
RankingRewardHolder::Row RankingRewardHolder::FindByRewardGroupAndScoreRank(int32_t rewardGroup, int32_t scoreRank) {
    for (const Row& row : FindAll()) {
        if (row->reward_group == rewardGroup && row->score_rank == scoreRank) {
            return row;
        }
    }
    return nullptr;
}

// A higher rank is a smaller number. With ranks 1, 10 and 100, asking for 100 gives 10, so that
// band covers places 11 to 100.
int32_t RankingRewardHolder::FindHigherScoreRank(int32_t rewardGroup, int32_t scoreRank) {
    int32_t higher = 0;
    for (const Row& row : FindAll()) {
        if (row->reward_group == rewardGroup && row->score_rank < scoreRank) {
            higher = std::max(higher, row->score_rank);
        }
    }
    return higher;
}

std::vector<int32_t> RankingRewardHolder::FindScoreRanks(int32_t rewardGroup) {
    std::vector<int32_t> ranks;
    for (const Row& row : FindAll()) {
        if (row->reward_group == rewardGroup) {
            ranks.push_back(row->score_rank);
        }
    }
    // unique drops only neighbouring repeats, so the sort must come first: 10, 1, 10 becomes 1,
    // 10, 10 and then 1, 10.
    std::ranges::sort(ranks);
    const auto [first, last] = std::ranges::unique(ranks);
    ranks.erase(first, last);
    return ranks;
}

// Both bounds are exclusive here, whereas IsNowHolding includes them.
RankingScheduleHolder::Row RankingScheduleHolder::GetRankingSchedule(const Timestamp& time) {
    for (const Row& row : FindAll()) {
        if (row->start_time < time && time < row->end_time) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace Vesk
