#pragma once

#include <cstdint>

namespace Vesk {

/// The kinds of things a player can hold or receive. Values 1 to 13 double as the master item ids of those items.
enum class ItemType : int32_t {
    None = 0,
    Coin = 1,
    FreeJewel = 2,
    HappyMedal = 3,
    Stamina = 4,
    Xp = 5,
    EventPoint = 6,
    Gacha_Ticket = 7,
    Constant_Gacha_Ticket = 8,
    VelmorMissionPoint = 9,
    WimblerootAwakeItem = 10,
    CheddowickAwakeItem = 11,
    PomberlynAwakeItem = 12,
    BramblenutAwakeItem = 13,
    Tower = 14,
    TowerMedal = 15,
    Album = 16,
    TowerMedalThumb = 17,
    HappyMedalThumb = 18,
    Paid_Jewel = 19,
    UniqueItem = 20,
    MedalCoupon = 21,
};

/// Master item ids of towers and tower medals: the tower id plus these.
inline constexpr int32_t TOWER_ITEM_ID_BASE = 100000;
inline constexpr int32_t TOWER_MEDAL_ITEM_ID_BASE = 200000;

}  // namespace Vesk
