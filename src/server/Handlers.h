#pragma once

// How the server's endpoints are written. Each service file registers one handler for each endpoint it serves;
// the transport finds it by the request record's path. A handler follows one shape: it checks the request against
// the account (throwing Refused, with nothing changed, when it cannot be taken), then applies it by calling the
// game's own rules on the installed user state, and returns the answer. The transport stores the account and the
// answer in the request's transaction. Handlers run one at a time, with the account's user state installed as
// UserData::Instance and the clock set to the request's time.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Time.h"
#include "data/api/MasterJsonMetadataApi.h"
#include "data/api/NetworkRecord.h"
#include "server/AccountState.h"
#include "server/Store.h"

namespace Vesk {
class UserData;
}

namespace Vesk::Server {

/// A request that cannot be taken: answered with `status` and `message`, and nothing is changed.
struct Refused : std::runtime_error {
    Refused(int32_t status, const std::string& message, int32_t errorCode = 0)
        : std::runtime_error(message), status(status), errorCode(errorCode) {}
    int32_t status;
    int32_t errorCode;  // sent in the error-code header when not 0
};

/// Throws Refused(400, message) unless `condition` holds.
inline void Require(bool condition, const std::string& message) {
    if (!condition) {
        throw Refused(400, message);
    }
}

/// Where the server serves its notice page; the game appends "/<platform>/<language>/index.html".
inline constexpr const char* NOTICE_PATH = "/notice";

/// What the server offers every handler.
struct ServerServices {
    /// The address the server answers on, "http://127.0.0.1:PORT".
    std::string baseAddress;
    /// The master files the server lists, by name without ".json", in load order.
    std::function<std::vector<Api::MasterJsonMetadataApiRes::MasterJson>()> masterList;
    /// The server's own time, for requests that carry none.
    std::function<int64_t()> now;
};

/// The last account state stored, decoded, beside the text it was stored as. A request of the same account whose
/// stored text is still that text takes a copy instead of decoding the text again; the stored text stays the truth.
struct DecodedAccount {
    int32_t userId = 0;
    std::string text;
    AccountState state;
};

struct RequestContext {
    Store& store;
    const ServerServices& services;
    /// The server's decoded copy of the last account stored, or null.
    const DecodedAccount* decoded = nullptr;
    /// The request's time: its own time member, or the server's time when it sends none.
    Timestamp now;
    /// The session's account; empty for the endpoints that run before a session exists.
    std::optional<StoredAccount> stored;
    AccountState state;
    /// The account's user state, installed as UserData::Instance while the handler runs.
    std::shared_ptr<UserData> user;
    /// Set by handlers that replace the stored account by other means (creation, deletion): the transport then
    /// leaves the account alone.
    bool accountHandled = false;
    /// The clock, held at `now` while the handler runs.
    std::optional<Clock::Override> clock;
};

/// Readies a request for its handler: refuses a `userId` that is not the session's, takes the request's time (the
/// server's when it is 0 or absent), sets the clock to it, and fills and installs the account's user state.
void BeginHandling(RequestContext& context, std::optional<int32_t> userId, int64_t requestTime);

/// A type-erased handler: the request's JSON text in, the answer's JSON text out.
using ErasedHandler = std::function<std::string(RequestContext&, std::string_view requestJson)>;

class Router {
public:
    static Router& Global();

    /// Registers the handler of one endpoint. Registering a path twice is a programming error.
    void Add(std::string_view path, ErasedHandler handler);
    const ErasedHandler* Find(std::string_view path) const;

private:
    std::map<std::string, ErasedHandler, std::less<>> _handlers;
};

}  // namespace Vesk::Server
