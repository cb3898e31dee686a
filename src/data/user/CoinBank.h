#pragma once

// The coin bank fills minute by minute since it was last emptied, twice as fast while a boost item is in effect, up
// to the cap of its level. Times in Unix milliseconds.

#include <cstdint>

namespace Vesk {
class UserData;
}

namespace Vesk::UserDataLogic {

bool IsInCoinBankBoostEffect(const UserData& userData, int64_t time);
/// The coins in the bank at `now`, within 0 and the cap of the installed state's bank level.
int32_t CalcCoinBankCoinCount(const UserData& userData, int64_t now);
/// When the bank reaches its cap.
int64_t GetCoinBankCoinMaxTime(const UserData& userData);
/// The end of the boost in effect at `now`; -1 when none is.
int64_t GetCoinBankCurrentBoostEndTime(const UserData& userData, int64_t now);
bool IsCoinBankLevelMax(const UserData& userData);

}  // namespace Vesk::UserDataLogic
