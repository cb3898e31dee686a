#pragma once

// Endpoints of the shops, the items and the coin bank.

#include <cstdint>

#include "core/Record.h"
#include "data/api/NetworkRecord.h"
#include "data/api/UsersShowApi.h"

namespace Vesk::Api {

struct ShopTowerBuyApiRes : NetworkResponse {};

struct ShopTowerBuyApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/shop/tower/buy"};
    using Response = ShopTowerBuyApiRes;

    int32_t userId = 0;
    int32_t towerId = 0;
    int32_t towerMedalCost = 0;
    int32_t happyMedalCost = 0;  // happy medals covering missing tower medals
    int64_t buyTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, towerId, towerMedalCost, happyMedalCost, buyTime)
};

struct ShopDailyBuyApiRes : NetworkResponse {};

struct ShopDailyBuyApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/shop/daily/buy"};
    using Response = ShopDailyBuyApiRes;

    int32_t userId = 0;
    int32_t dailyShopId = 0;  // a daily-shop table row
    int32_t count = 0;
    int64_t buyTime = 0;
    bool videoSkipped = false;
    bool videoWatched = false;  // the outcome of a video product's video
    VESK_FIELDS_BASE(NetworkRequest, userId, dailyShopId, count, buyTime, videoSkipped, videoWatched)
};

struct BoostItemUseApiRes : NetworkResponse {
    UsersShowApiRes::BoostItemLog boostItemLog;
    VESK_FIELDS_BASE(NetworkResponse, boostItemLog)
};

struct BoostItemUseApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/item/boost-item/use"};
    using Response = BoostItemUseApiRes;

    int32_t itemId = 0;  // the boost's unique item
    int64_t startTime = 0;
    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, itemId, startTime, userId)
};

struct MedalCouponUseApiRes : NetworkResponse {};

struct MedalCouponUseApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/item/medal-coupon/use"};
    using Response = MedalCouponUseApiRes;

    int32_t itemId = 0;  // the coupon's item id
    // The item the coupon becomes: 200000 + tower id for that tower's medals, 7 for gacha tickets.
    int32_t requestedItemId = 0;
    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, itemId, requestedItemId, userId)
};

struct CoinBankOpenApiRes : NetworkResponse {};

struct CoinBankOpenApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/coin-bank/open"};
    using Response = CoinBankOpenApiRes;

    int32_t coin = 0;  // coins collected, worked out by the client
    int64_t receiveTime = 0;
    int32_t userId = 0;
    bool videoWatched = false;
    bool videoSkipped = false;
    VESK_FIELDS_BASE(NetworkRequest, coin, receiveTime, userId, videoWatched, videoSkipped)
};

struct CoinBankLevelUpApiRes : NetworkResponse {};

struct CoinBankLevelUpApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/coin-bank/levelup"};
    using Response = CoinBankLevelUpApiRes;

    int32_t userId = 0;
    int32_t newLevel = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, newLevel)
};

}  // namespace Vesk::Api
