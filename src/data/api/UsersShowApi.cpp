/*
 * Answers questions about a received users/show record from its flags, ids and times, without
 * changing it.
 */
#include "data/api/UsersShowApi.h"

namespace Vesk::Api {

bool UsersShowApiRes::StageStatus::IsEventChallengeCleared() const {
    return isEventChallenge1Cleared || isEventChallenge2Cleared || isEventChallenge3Cleared ||
           isEventChallenge4Cleared || isEventChallenge5Cleared;
}

std::vector<bool> UsersShowApiRes::StageStatus::GetEventChallengeClearedArray() const {
    // Index 0 holds challenge 1, so a caller's index is the challenge number less one.
    return {isEventChallenge1Cleared, isEventChallenge2Cleared, isEventChallenge3Cleared, isEventChallenge4Cleared,
            isEventChallenge5Cleared};
}

bool UsersShowApiRes::RankingBattleStatus::IsInitializedRankingStatus() const {
    return rankingScheduleId > 0;
}

int64_t UsersShowApiRes::GetLastStaminaHealVideoTime() const {
    if (!rewardVideoStatus.has_value()) {
        return 0;
    }
    // Uses find because operator[] would insert a missing key and cannot be called on a const map.
    const auto found = rewardVideoStatus->find(STAMINA_HEAL_VIDEO_KEY);
    // A map of {1: 5000} gives 5000, while {2: 5000} gives 0, the same result as an absent map.
    return found == rewardVideoStatus->end() ? 0 : found->second;
}

}  // namespace Vesk::Api
