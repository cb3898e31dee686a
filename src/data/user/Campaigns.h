#pragma once

// Which campaigns run. A schedule is held from its start up to, not including, its end, and stays enabled for 15
// minutes after. No campaign applies during the tutorial (the campaign table finds none). Times in Unix milliseconds.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/Constants.h"
#include "data/master/ShopTables.h"

namespace Vesk {
class UserData;
}

namespace Vesk::UserDataLogic {

std::vector<int32_t> GetHeldingCampaignIds(const UserData& userData, int64_t now);
std::vector<int32_t> GetHeldingCampaignScheduleIds(const UserData& userData, int64_t now);
/// Ids of the schedules held at `now` of campaigns of that type; none for event battles in a challenge mode.
std::vector<int32_t> GetHeldingCampaignScheduleIdsWithCampaignType(const UserData& userData, int64_t now,
                                                                   CampaignData::CampaignType campaignType,
                                                                   Constants::ChallengeMode challengeMode);
/// The same with the 15 minutes' grace; it too gives schedule ids.
std::vector<int32_t> GetEnabledCampaignIds(const UserData& userData, int64_t now,
                                           CampaignData::CampaignType campaignType,
                                           Constants::ChallengeMode challengeMode);
std::vector<std::shared_ptr<const CampaignData>> GetHeldingCampaignData(const UserData& userData, int64_t now);
bool IsCampaignHelding(const UserData& userData, int64_t now);
/// Seconds left in the first schedule of that campaign; 0 when it has none.
float GetCampaignRemainingSec(const UserData& userData, int32_t campaignId, int64_t now);

}  // namespace Vesk::UserDataLogic
