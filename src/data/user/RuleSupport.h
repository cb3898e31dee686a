#pragma once

// What the user-state rules share: integer settings, the current UTC time and the installed state.

#include <cstdint>
#include <string_view>

#include "core/Time.h"
#include "data/master/SettingUtil.h"
#include "data/user/UserData.h"

namespace Vesk::UserDataLogic::Detail {

/// The integer value of a setting; the settings table ships every key the rules read.
inline int32_t SettingInt(std::string_view key) {
    return SettingUtil::Find(key).int_value;
}

inline int64_t UtcNowMilliseconds() {
    return Clock::NowUnixMilliseconds();
}

/// The installed state where a rule reads it, or `given` while none is installed.
inline const UserData& InstalledOr(const UserData& given) {
    const auto installed = UserData::Instance();
    return installed ? *installed : given;
}
inline UserData& InstalledOr(UserData& given) {
    const auto installed = UserData::Instance();
    return installed ? *installed : given;
}

}  // namespace Vesk::UserDataLogic::Detail
