/*
 * Describes the calls of a collaboration event as request and answer pairs, tied together by each
 * request's Response alias and its path in REQUEST_PARAM. Show and start both bring back a
 * VelmorApiData, whose id the start, announcement and end requests then send as velmorScheduleId.
 * The mission, draw, point, shop and reward requests carry no schedule id and name their own row
 * or count instead. Many answers add nothing to the base record, so after those calls the caller
 * has no new totals to read from them.
 */
#pragma once

// Endpoints of the collaboration event: its schedule, the start, missions, the reward track, the fortune draw,
// mission points, the shop, the ending notice and the settlement. The schedule id is VelmorApiData::id.

#include <cstdint>
#include <vector>

#include "core/Record.h"
#include "data/api/KeptRecords.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Api {

struct VelmorShowApiRes : NetworkResponse {
    VelmorApiData velmorData;
    VESK_FIELDS_BASE(NetworkResponse, velmorData)
};

struct VelmorShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/velmor/show"};
    using Response = VelmorShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

// Returns the same record type as VelmorShowApiRes, so one handler can take the schedule from
// either answer.
struct VelmorStartApiRes : NetworkResponse {
    VelmorApiData velmorData;
    VESK_FIELDS_BASE(NetworkResponse, velmorData)
};

struct VelmorStartApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/velmor/start"};
    using Response = VelmorStartApiRes;

    int32_t userId = 0;
    int32_t velmorScheduleId = 0;
    int64_t startTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, velmorScheduleId, startTime)
};

struct VelmorMissionReceiveApiRes : NetworkResponse {};

struct VelmorMissionReceiveApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/velmor/mission/receive"};
    using Response = VelmorMissionReceiveApiRes;

    int32_t userId = 0;
    // Sent along with type, and nothing here ties the two together: take both from the same
    // mission.
    int32_t velmorMissionId = 0;
    int32_t type = 0;  // the mission's type
    int64_t receiveTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, velmorMissionId, type, receiveTime)
};

// A prize of the fortune draw.
struct OmikujiResult {
    // The item this prize gives; the member below says how many of it.
    int32_t itemId = 0;
    int32_t amount = 0;
    VESK_FIELDS(itemId, amount)
};

struct VelmorOmikujiPullApiRes : NetworkResponse {
    // The number of items won is the sum of the amounts, not the length of the list: two entries
    // with amounts 3 and 1 make 4 items.
    std::vector<OmikujiResult> result;  // the prizes drawn
    VESK_FIELDS_BASE(NetworkResponse, result)
};

struct VelmorOmikujiPullApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/velmor/omikuji/pull"};
    using Response = VelmorOmikujiPullApiRes;

    int32_t userId = 0;
    int32_t omikujiId = 0;  // the draw, the collaboration's mini-game id
    // A count of 10 therefore uses 10 mission points. It starts at 0, so even a single draw has to
    // set it to 1.
    int32_t count = 0;      // draws, one mission point each
    int64_t pullTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, omikujiId, count, pullTime)
};

struct VelmorPointBuyApiRes : NetworkResponse {};

struct VelmorPointBuyApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/velmor/point/buy"};
    using Response = VelmorPointBuyApiRes;

    int32_t userId = 0;
    // Only the quantity travels; the request has no member for the price paid.
    int32_t count = 0;  // mission points bought
    int64_t buyTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, count, buyTime)
};

struct VelmorShopBuyApiRes : NetworkResponse {};

struct VelmorShopBuyApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/velmor/shop/buy"};
    using Response = VelmorShopBuyApiRes;

    int32_t userId = 0;
    // Units of the row named by velmorShopId. No price is sent, in contrast to the tower shop
    // request, which states its medal costs.
    int32_t count = 0;
    int32_t velmorShopId = 0;  // a collaboration shop table row
    int64_t buyTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, count, velmorShopId, buyTime)
};

struct VelmorAnnouncementDisableApiRes : NetworkResponse {};

struct VelmorAnnouncementDisableApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/velmor/announcement/disable"};
    using Response = VelmorAnnouncementDisableApiRes;

    int32_t userId = 0;
    int32_t velmorScheduleId = 0;
    int64_t disableTime = 0;
    // Starts false, so the caller must set it to true to turn the notice off; calling the disable
    // path does not fill it in.
    bool shouldSkipClosingAnnouncement = false;
    VESK_FIELDS_BASE(NetworkRequest, userId, velmorScheduleId, disableTime, shouldSkipClosingAnnouncement)
};

struct VelmorEndApiRes : NetworkResponse {
    // An amount to add, not the user's new coin total.
    int32_t coin = 0;  // coins paid out
    VESK_FIELDS_BASE(NetworkResponse, coin)
};

struct VelmorEndApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/velmor/end"};
    using Response = VelmorEndApiRes;

    int32_t userId = 0;
    int32_t velmorScheduleId = 0;
    // Event points and mission points are separate totals, each sent by the client. Read both
    // before resetting any local copy, or the request goes out with 0.
    int32_t eventPoint = 0;
    int32_t missionPoint = 0;  // the points settled
    int64_t endTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, velmorScheduleId, eventPoint, missionPoint, endTime)
};

}  // namespace Vesk::Api

namespace Vesk {

// The collaboration's reward track: one total-point reward received.
struct VelmorRewardReceiveApiRes : NetworkResponse {};

// This pair is declared in Vesk, not in Vesk::Api like the others, so callers name it without the
// Api qualifier.
struct VelmorRewardReceiveApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/velmor/reward/receive"};
    using Response = VelmorRewardReceiveApiRes;

    int32_t userId = 0;
    // One row per request: collecting three rewards takes three requests.
    int32_t velmorRewardId = 0;  // a collaboration reward table row
    int64_t receiveTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, velmorRewardId, receiveTime)
};

}  // namespace Vesk
