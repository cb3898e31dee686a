/*
 * Answers whether a rewarded video can be offered and which placement a use belongs to. It keeps
 * no state beyond a constant table.
 */
#include "platform/AdUtil.h"

#include "core/Time.h"
#include "data/user/StorePurchases.h"
#include "data/user/UserData.h"
#include "framework/FrameworkDebug.h"
#include "platform/AdServices.h"
#include "platform/PlatformServices.h"

namespace Vesk::Util::AdUtil {

const std::map<Type, std::string>& PLACEMENT_MAP() {
    static const std::map<Type, std::string> map = {
        {Type::COIN_BANK, "CoinBank"},
        {Type::DAILY_SHOP, "DailyShop"},
        {Type::STAMINA_HEAL, "StaminaHeal"},
        {Type::COIN_RUSH_RECOVERY, "CoinRushRecovery"},
        {Type::VELMOR_SALE_SHOP, "VelmorSaleShop"},
    };
    return map;
}

// A type without a row, such as INVALID, gets the default instead of an error.
std::string PlacementOf(Type type) {
    const auto found = PLACEMENT_MAP().find(type);
    return found == PLACEMENT_MAP().end() ? std::string(PLACEMENT_DEFAULT) : found->second;
}

bool IsMobile() {
    return PlatformServices::IsMobile();
}

bool AreRewardVideosAvailable() {
    // Asked before the mediation, so a pass holder is not held up by a lack of videos. With no
    // user loaded the check falls through.
    if (const auto user = UserData::Instance();
        user && UserDataLogic::IsMonthlyPassActive(*user, Clock::NowUnixMilliseconds())) {
        return true;
    }
    const bool available = IsMobile() ? PlatformServices::Current().adMediation->IsRewardedVideoAvailable() : true;
    FrameworkDebug::Log("AreRewardVideosAvailable: {}", available);
    return available;
}

}  // namespace Vesk::Util::AdUtil
