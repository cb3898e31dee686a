#pragma once

// Coin rush allows a number of plays per game day; used plays can be given back by jewels or by a reward video, up to
// daily limits. Every query first starts a new game day's counters from 0.

#include <cstdint>
#include <functional>

#include "core/Time.h"

namespace Vesk {
class UserData;
namespace Api {
struct CoinRushTodayStatus;
}
}  // namespace Vesk

namespace Vesk::UserDataLogic {

/// Who tells whether a reward video can be shown now; the application installs the ad service's answer. Until then
/// a reward video counts as unavailable, and asking reports a fault.
void SetRewardVideoAvailability(std::function<bool()> areRewardVideosAvailable);

bool CanShowCoinRushCountHealByVideo(UserData& userData, Timestamp now);
bool CanCoinRushCountHealByJewel(UserData& userData, Timestamp now);
int32_t GetCoinRushCountHealCurrentCountByVideo(UserData& userData, Timestamp now);
int32_t GetCoinRushCountHealCurrentCountByJewel(UserData& userData, Timestamp now);
/// Plays used up today: plays cleared less plays given back.
int32_t GetCoinRushClearCount(UserData& userData, Timestamp now);
void AddCoinRushClearCount(UserData& userData, Timestamp now);
void AddCoinRushCountHealLimitByJewel(UserData& userData, Timestamp now);
void AddCoinRushCountHealLimitByVideo(UserData& userData, Timestamp now);
/// Copies the server's counters and stamps `now`.
void SetCoinRushStatus(UserData& userData, const Api::CoinRushTodayStatus& coinRushTodayStatus, Timestamp now);

}  // namespace Vesk::UserDataLogic
