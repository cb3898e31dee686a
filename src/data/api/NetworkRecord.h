#pragma once

// The bases of every record exchanged with the game server.
//
// A request record derives from NetworkRequest and names its endpoint in a static `REQUEST_PARAM`, and the
// record type of the answer in `Response`. A response record derives from NetworkResponse. Records are plain
// values: they own nothing outside themselves and may be copied freely. Every member is written out, in the
// order declared, under its own name; members the server leaves out keep the value the constructor gave them.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Record.h"

namespace Vesk {

// How one endpoint's body travels: appended to the server base address, deflated, encrypted, and sent with the
// session id. The three flags are true unless an endpoint says otherwise.
struct RequestParam {
    std::string_view path;
    bool crypt = true;
    bool compress = true;
    bool useSession = true;
};

// The account endpoints that run before a session exists go out compressed, but neither encrypted nor with the
// session id.
constexpr RequestParam PlainRequestParam(std::string_view path) {
    return RequestParam{.path = path, .crypt = false, .compress = true, .useSession = false};
}

struct NetworkRequest {
    // The request's serial number; the transport writes it just before the record is turned into JSON.
    int32_t no = 0;
    VESK_FIELDS(no)
};

struct NetworkResponse {
    std::string message;
    VESK_FIELDS(message)
};

// A request record: derived from NetworkRequest, with its endpoint and the record type of its answer.
template <class T>
concept ApiRequest =
    std::derived_from<T, NetworkRequest> && std::derived_from<typename T::Response, NetworkResponse> && requires {
        { T::REQUEST_PARAM } -> std::convertible_to<RequestParam>;
    };

}  // namespace Vesk
