#pragma once

// Rewarded videos: whether one can be offered, and the mediation placement of each use. While the player's monthly
// pass is active a video is always "available": it is skipped and its reward granted at once.

#include <cstdint>
#include <map>
#include <string>

namespace Vesk::Util::AdUtil {

enum class Type : int32_t {
    INVALID = -1,
    COIN_BANK = 0,
    DAILY_SHOP = 1,
    STAMINA_HEAL = 2,
    COIN_RUSH_RECOVERY = 3,
    VELMOR_SALE_SHOP = 4,
};

inline constexpr const char* PLACEMENT_DEFAULT = "DefaultRewardedVideo";
const std::map<Type, std::string>& PLACEMENT_MAP();
/// The placement of a use; the default placement for a use without one.
std::string PlacementOf(Type type);

/// A phone (Android or iOS).
bool IsMobile();
/// True while the monthly pass is active; else the mediation's answer on a phone, and true elsewhere.
bool AreRewardVideosAvailable();

}  // namespace Vesk::Util::AdUtil
