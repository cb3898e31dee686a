#pragma once

// Endpoints of the theme event: its schedule, the start, the point shop, the settlement of an ended event, the
// talks read and the ending notice.

#include <cstdint>

#include "core/Record.h"
#include "data/api/KeptRecords.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Api {

// An ended event that the server has not settled yet.
struct UnprocessedEvent {
    int32_t id = 0;  // event schedule id
    int32_t point = 0;
    VESK_FIELDS(id, point)
};

struct EventShowApiRes : NetworkResponse {
    EventData eventData;
    int32_t point = 0;
    UnprocessedEvent unprocessedEvent;
    VESK_FIELDS_BASE(NetworkResponse, eventData, point, unprocessedEvent)
};

struct EventShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/event/show"};
    using Response = EventShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

struct EventStartApiRes : NetworkResponse {};

struct EventStartApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/event/start"};
    using Response = EventStartApiRes;

    int32_t userId = 0;
    int32_t eventId = 0;  // the event schedule id
    int64_t startTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, eventId, startTime)
};

struct EventBuyApiRes : NetworkResponse {};

struct EventBuyApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/event/buy"};
    using Response = EventBuyApiRes;

    int32_t userId = 0;
    int32_t eventId = 0;
    int32_t eventShopId = 0;  // the event-shop table row
    int32_t count = 0;
    int64_t buyTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, eventId, eventShopId, count, buyTime)
};

struct EventEndApiRes : NetworkResponse {
    int32_t coin = 0;  // coins paid out for the points
    VESK_FIELDS_BASE(NetworkResponse, coin)
};

struct EventEndApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/event/end"};
    using Response = EventEndApiRes;

    int32_t userId = 0;
    int32_t eventId = 0;
    int32_t point = 0;  // the event points settled
    int64_t endTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, eventId, point, endTime)
};

struct EventReadApiRes : NetworkResponse {};

struct EventReadApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/event/read"};
    using Response = EventReadApiRes;

    int32_t userId = 0;
    int32_t eventId = 0;
    int32_t talk = 0;  // the event talk read: 1 the first, 2 the second
    int64_t readTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, eventId, talk, readTime)
};

struct EventAnnouncementDisableApiRes : NetworkResponse {};

struct EventAnnouncementDisableApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/event/announcement/disable"};
    using Response = EventAnnouncementDisableApiRes;

    int32_t userId = 0;
    int32_t eventId = 0;
    int64_t disableTime = 0;
    bool shouldSkipClosingAnnouncement = false;  // true: do not show the ending notice again
    VESK_FIELDS_BASE(NetworkRequest, userId, eventId, disableTime, shouldSkipClosingAnnouncement)
};

}  // namespace Vesk::Api
