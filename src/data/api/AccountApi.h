#pragma once

// Endpoints of the account: creation, login, transfer to another device, and deletion. Creation, login and
// transfer run before a session exists, so they travel unencrypted and without the session id.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Record.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Api {

struct UsersCreateApiRes : NetworkResponse {
    int32_t userId = 0;  // the new user's id
    std::string uuid;    // the new user's secret identifier, kept on the device
    VESK_FIELDS_BASE(NetworkResponse, userId, uuid)
};

// Carries no member but the serial number.
struct UsersCreateApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM = PlainRequestParam("/api/v1/users/create");
    using Response = UsersCreateApiRes;
};

struct LoginApiRes : NetworkResponse {
    std::string sessionId;
    VESK_FIELDS_BASE(NetworkResponse, sessionId)
};

struct LoginApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM = PlainRequestParam("/api/v1/login");
    using Response = LoginApiRes;

    int32_t userId = 0;
    int32_t lang = 0;          // 1 Japanese, 3 Traditional Chinese, 2 any other language
    std::string hash;          // proof of the uuid: CreateHash
    std::string deviceDetail;  // the device model name
    VESK_FIELDS_BASE(NetworkRequest, userId, lang, hash, deviceDetail)

    // The proof of an account's uuid that the server checks: the lower-case hex SHA-256 of the user id's decimal
    // digits in reverse order, followed by the uuid.
    static std::string CreateHash(int32_t userId, std::string_view uuid);
};

struct TransferCodeShowApiRes : NetworkResponse {
    int64_t transferCode = 0;
    VESK_FIELDS_BASE(NetworkResponse, transferCode)
};

struct TransferCodeShowApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/transfer/code/show"};
    using Response = TransferCodeShowApiRes;

    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId)
};

// Reset issues a new transfer code.
struct TransferCodeResetApiRes : NetworkResponse {
    int64_t transferCode = 0;
    VESK_FIELDS_BASE(NetworkResponse, transferCode)
};

struct TransferCodeResetApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/transfer/code/reset"};
    using Response = TransferCodeResetApiRes;

    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId)
};

struct TransferApiRes : NetworkResponse {
    std::string uuid;  // the account's uuid, kept on the device
    VESK_FIELDS_BASE(NetworkResponse, uuid)
};

struct TransferApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM = PlainRequestParam("/api/v1/transfer");
    using Response = TransferApiRes;

    int32_t userId = 0;  // the account taken over
    int64_t transferCode = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId, transferCode)
};

struct UsersDeleteApiRes : NetworkResponse {};

struct UsersDeleteApiReq : NetworkRequest {
    static constexpr RequestParam REQUEST_PARAM{"/api/v1/users/delete"};
    using Response = UsersDeleteApiRes;

    int32_t userId = 0;
    VESK_FIELDS_BASE(NetworkRequest, userId)
};

}  // namespace Vesk::Api
