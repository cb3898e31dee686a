/*
 * Pairs each request with the record its answer is read into, through the Response alias and
 * REQUEST_PARAM that the ApiRequest concept asks for. The show requests fetch lists or state, and
 * the receive requests name what the user takes from them. The receive answers for mail and login
 * bonuses add no fields, so they bring back no updated list. Missions and mails use the shared
 * records of KeptRecords.h, while login bonuses have records of their own here.
 */
#pragma once

// Endpoints of missions, the mailbox, login bonuses, the notice page and the store-review check.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Record.h"
#include "data/api/KeptRecords.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Api {

// The theme event's missions.
struct EventMission {
    std::vector<Mission> normal;
    std::vector<Mission> daily;
    VESK_FIELDS(normal, daily)
};

// Carries four lists in all: two for the regular missions and two nested in eventMission.
struct MissionShowApiRes : NetworkResponse {
    std::vector<Mission> normal;
    std::vector<Mission> daily;
    EventMission eventMission;
    VESK_FIELDS_BASE(NetworkResponse, normal, daily, eventMission)
};

struct MissionShowApiReq : NetworkRequest {
    // Only the path is given, so the other flags keep their default of true: the body goes out
    // deflated, encrypted and with the session id. The same holds for the other endpoints here.
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/mission/show"};
    using Response = MissionShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

struct MissionReceiveApiRes : NetworkResponse {
    // Full Mission records, with progress and received; the list stays empty when the server
    // leaves it out.
    std::vector<Mission> nextMissions;  // the missions that follow the received one
    VESK_FIELDS_BASE(NetworkResponse, nextMissions)
};

struct MissionReceiveApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/mission/receive"};
    using Response = MissionReceiveApiRes;

    int32_t userId = 0;
    // One mission per request, whereas mails are received as a list.
    int32_t missionId = 0;
    int64_t receiveTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, missionId, receiveTime)
};

struct MailboxShowApiRes : NetworkResponse {
    // Members travel under their own names, so this spelling is part of the exchange: after a
    // rename the server's list would no longer find its member.
    std::vector<Mailbox> mailboxs;
    VESK_FIELDS_BASE(NetworkResponse, mailboxs)
};

struct MailboxShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/mailbox/show"};
    using Response = MailboxShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

// Adds nothing to the base's message, so it does not tell which mails were received.
struct MailboxReceiveApiRes : NetworkResponse {};

struct MailboxReceiveApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/mailbox/receive"};
    using Response = MailboxReceiveApiRes;

    int32_t userId = 0;
    // Takes the mailboxId of each Mailbox, with both id and type, since the two together are the
    // key.
    std::vector<Mailbox::MailboxId> mailboxIds;  // the mails received at once
    int64_t receiveTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, mailboxIds, receiveTime)
};

struct MailboxHistoryShowApiRes : NetworkResponse {
    // These entries have no mailboxId, so they cannot be matched by key to a Mailbox.
    std::vector<MailboxHistory> histories;
    VESK_FIELDS_BASE(NetworkResponse, histories)
};

struct MailboxHistoryShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/mailbox/history/show"};
    using Response = MailboxHistoryShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

struct LoginBonusReceiveApiRes : NetworkResponse {};

struct LoginBonusReceiveApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/login-bonus/receive"};
    using Response = LoginBonusReceiveApiRes;

    int32_t userId = 0;
    int32_t loginBonusId = 0;  // the login-bonus schedule id
    int32_t day = 0;           // the day received: the last received day + 1
    int64_t receiveTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, loginBonusId, day, receiveTime)
};

// One day's gift of a login bonus.
struct LoginBonusItem {
    int32_t idx = 0;  // the day
    int32_t itemId = 0;
    int32_t amount = 0;
    VESK_FIELDS(idx, itemId, amount)
};

// A login bonus as the server shows it (the master row of the same name is another record).
struct LoginBonusData {
    int32_t id = 0;
    int64_t startTime = 0;
    int64_t endTime = 0;
    int64_t lastReceiveTime = 0;
    int32_t receivedCount = 0;
    std::vector<LoginBonusItem> loginBonusItems;
    std::string title;
    VESK_FIELDS(id, startTime, endTime, lastReceiveTime, receivedCount, loginBonusItems, title)

    std::string ToString() const;
};

struct LoginBonusShowApiRes : NetworkResponse {
    std::vector<LoginBonusData> loginBonuses;
    VESK_FIELDS_BASE(NetworkResponse, loginBonuses)
};

struct LoginBonusShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/login-bonus/show"};
    using Response = LoginBonusShowApiRes;

    int32_t userId = 0;
    // No time is sent here, unlike in the show requests for missions, mails and the notice page.
    VESK_FIELDS_BASE(NetworkRequest, userId)
};

struct NoticeShowApiRes : NetworkResponse {
    // Stays false when the server leaves it out, so a missing value means no page is shown.
    bool display = false;  // the notice page must be shown now
    std::string url;       // the notice page's address
    VESK_FIELDS_BASE(NetworkResponse, display, url)
};

struct NoticeShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/notice/show"};
    using Response = NoticeShowApiRes;

    int32_t userId = 0;
    int64_t showTime = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, showTime)
};

// The answer has no field for a result; the base's message is all it carries.
struct ReviewCheckApiRes : NetworkResponse {};

struct ReviewCheckApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/review/check"};
    using Response = ReviewCheckApiRes;

    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId)
};

}  // namespace Vesk::Api
