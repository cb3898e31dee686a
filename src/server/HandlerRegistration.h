#pragma once

// The typed side of handler registration, for the service files: the request record is read from JSON and the
// answer written back with the game's own record codecs. Include from .cpp files only (it needs the JSON library).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Json.h"
#include "server/Handlers.h"

namespace Vesk::Server {

namespace Detail {

/// Finds a request's `userId` and its own time: the last member named "...Time" of 64 bits that is set, which is the
/// moment of the call (a battle's end rather than its start).
struct RequestFacts {
    std::optional<int32_t> userId;
    int64_t time = 0;

    template <class Member>
    void operator()(std::string_view name, const Member& member) {
        if constexpr (std::is_same_v<Member, int32_t>) {
            if (name == "userId") {
                userId = member;
            }
        } else if constexpr (std::is_same_v<Member, int64_t>) {
            if (member != 0 && name.ends_with("Time")) {
                time = member;
            }
        }
    }
};

}  // namespace Detail

template <ApiRequest Request>
void Register(typename Request::Response (*handler)(RequestContext&, const Request&)) {
    Router::Global().Add(Request::REQUEST_PARAM.path, [handler](RequestContext& context, std::string_view text) {
        std::string error;
        const auto request = Json::TryRead<Request>(text, &error);
        if (!request) {
            throw Refused(400, "the request is not a valid record: " + error);
        }
        Detail::RequestFacts facts;
        request->VisitFields(facts);
        BeginHandling(context, facts.userId, facts.time);
        return Json::Write(handler(context, *request));
    });
}

}  // namespace Vesk::Server
