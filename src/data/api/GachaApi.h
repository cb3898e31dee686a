#pragma once

// Endpoints of the gacha: the line-up on show, the history of past pulls, and a pull.

#include <cstdint>
#include <vector>

#include "core/Record.h"
#include "data/api/KeptRecords.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Api {

struct GachaShowApiRes : NetworkResponse {
    std::vector<Gacha> gachaList;
    VESK_FIELDS_BASE(NetworkResponse, gachaList)
};

struct GachaShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/gacha/show"};
    using Response = GachaShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

struct GachaPullHistory {
    int32_t happyMedal = 0;
    int32_t towerId = 0;
    VESK_FIELDS(happyMedal, towerId)
};

// One past pull.
struct GachaHistory {
    int32_t gachaSeriesId = 0;
    int32_t count = 0;  // towers drawn at once
    int32_t jewel = 0;  // jewels paid
    int64_t pullTime = 0;
    std::vector<GachaPullHistory> result;
    int32_t ticket = 0;  // tickets used
    VESK_FIELDS(gachaSeriesId, count, jewel, pullTime, result, ticket)
};

struct GachaHistoryApiRes : NetworkResponse {
    std::vector<GachaHistory> histories;
    VESK_FIELDS_BASE(NetworkResponse, histories)
};

struct GachaHistoryApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/gacha/history/show"};
    using Response = GachaHistoryApiRes;

    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId)
};

// One tower drawn.
struct GachaPullResult {
    int32_t happyMedal = 0;  // happy medals given instead, for a tower already owned; 0 for a new one
    int32_t towerId = 0;
    VESK_FIELDS(happyMedal, towerId)
};

struct GachaPullApiRes : NetworkResponse {
    std::vector<GachaPullResult> result;  // one per tower drawn
    VESK_FIELDS_BASE(NetworkResponse, result)
};

struct GachaPullApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/gacha/pull"};
    using Response = GachaPullApiRes;

    int32_t userId = 0;
    int32_t gachaId = 0;   // the gacha schedule id
    bool isOtoku = false;  // the discounted pull
    int64_t pullTime = 0;
    int32_t count = 0;                // towers to draw
    int32_t jewel = 0;                // jewels the pull costs, worked out by the client
    int32_t ticketId = 0;             // the ticket kind used (item kind 7 or 8); 0 when paying jewels
    int32_t unScheduledSeriesId = 0;  // the series of a once-only gacha, else 0
    VESK_FIELDS_BASE(NetworkRequest, userId, gachaId, isOtoku, pullTime, count, jewel, ticketId, unScheduledSeriesId)
};

}  // namespace Vesk::Api
