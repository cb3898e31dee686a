/*
 * Answers which campaigns run by walking the user's schedule list and asking each schedule about
 * the time passed in. The queries by type share one helper, which joins the schedules to the
 * campaign table through the campaign id; the plain ones read the schedules alone. Results follow
 * the order of the schedule list. Some functions return campaign ids and others schedule ids, both
 * as plain integers, so a caller must know which kind it holds.
 */
#include "data/user/Campaigns.h"

#include <algorithm>
#include <set>

#include "data/user/UserData.h"

namespace Vesk::UserDataLogic {

namespace {

using CampaignType = CampaignData::CampaignType;

// Only these two types are switched off by a challenge mode; other types pass through it
// unchanged.
bool IsEventBattle(CampaignType type) {
    return type == CampaignType::EventNormalBattle || type == CampaignType::EventHardBattle;
}

/// The schedule ids of the campaigns of a type that pass `runs`; none for event battles in a challenge mode, where
/// campaigns do not apply.
template <class Runs>
std::vector<int32_t> ScheduleIdsOfType(const UserData& userData, CampaignType campaignType,
                                       Constants::ChallengeMode challengeMode, Runs runs) {
    if (challengeMode != Constants::ChallengeMode::OFF && IsEventBattle(campaignType)) {
        return {};
    }
    // The table is asked once and its ids kept in a set, so each schedule costs one lookup. If the
    // table finds nothing, the set is empty and no schedule passes.
    std::set<int32_t> campaignsOfType;
    for (const auto& row : CampaignDataHolder::Instance().FindByCampaignType(userData, campaignType)) {
        campaignsOfType.insert(row->id);
    }
    std::vector<int32_t> ids;
    // A campaign with two running schedules contributes both schedule ids.
    for (const auto& schedule : userData.campaignScheduleList) {
        if (runs(schedule) && campaignsOfType.contains(schedule.campaignId)) {
            ids.push_back(schedule.id);
        }
    }
    return ids;
}

}  // namespace

// Does not consult the campaign table, so an id here may have no row there, as in the tutorial. A
// campaign with two held schedules is listed twice.
std::vector<int32_t> GetHeldingCampaignIds(const UserData& userData, int64_t now) {
    std::vector<int32_t> ids;
    for (const auto& schedule : userData.campaignScheduleList) {
        if (schedule.IsHelding(now)) {
            ids.push_back(schedule.campaignId);
        }
    }
    return ids;
}

std::vector<int32_t> GetHeldingCampaignScheduleIds(const UserData& userData, int64_t now) {
    std::vector<int32_t> ids;
    for (const auto& schedule : userData.campaignScheduleList) {
        if (schedule.IsHelding(now)) {
            ids.push_back(schedule.id);
        }
    }
    return ids;
}

std::vector<int32_t> GetHeldingCampaignScheduleIdsWithCampaignType(const UserData& userData, int64_t now,
                                                                   CampaignData::CampaignType campaignType,
                                                                   Constants::ChallengeMode challengeMode) {
    return ScheduleIdsOfType(userData, campaignType, challengeMode,
                             [now](const Api::CampaignSchedule& schedule) { return schedule.IsHelding(now); });
}

// Differs from the held query in the predicate alone: a schedule that ended ten minutes ago is
// still returned here but not there.
std::vector<int32_t> GetEnabledCampaignIds(const UserData& userData, int64_t now,
                                           CampaignData::CampaignType campaignType,
                                           Constants::ChallengeMode challengeMode) {
    return ScheduleIdsOfType(userData, campaignType, challengeMode,
                             [now](const Api::CampaignSchedule& schedule) { return schedule.IsEnabled(now); });
}

std::vector<std::shared_ptr<const CampaignData>> GetHeldingCampaignData(const UserData& userData, int64_t now) {
    return CampaignDataHolder::Instance().Find(userData, GetHeldingCampaignIds(userData, now));
}

// True as soon as one schedule is held, whatever its campaign's type.
bool IsCampaignHelding(const UserData& userData, int64_t now) {
    return !GetHeldingCampaignIds(userData, now).empty();
}

// The first match in list order decides, without a test whether it is held. 90,500 milliseconds
// left come out as 90.5 seconds.
float GetCampaignRemainingSec(const UserData& userData, int32_t campaignId, int64_t now) {
    const auto& schedules = userData.campaignScheduleList;
    const auto found =
        std::ranges::find_if(schedules, [&](const auto& schedule) { return schedule.campaignId == campaignId; });
    return found == schedules.end() ? 0.0f : found->GetRemainingMilliSec(now) / 1000.0f;
}

}  // namespace Vesk::UserDataLogic
