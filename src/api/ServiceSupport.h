#pragma once

// The steps that every service routine shares: taking the user state, the debug lines around an exchange, the
// exchange itself, and the failure path that a missing user or an error answer takes. Included by the services' .cpp
// files only (it brings in the JSON library through the transport).

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "api/ApiCall.h"
#include "core/Time.h"
#include "data/api/NetworkRecord.h"
#include "engine/Routine.h"
#include "framework/NetworkYield.h"

namespace Vesk {
class UserData;
}

namespace Vesk::NetworkService::Detail {

/// A debug line with the frame-number prefix.
void LogLine(std::string_view text);

/// The current time as Unix milliseconds.
int64_t NowMs();
/// The current time in UTC.
Timestamp UtcNow();

/// Sends the request, waits until its answer (or failure) is in, and gives its wait object.
template <ApiRequest R>
Routine<std::shared_ptr<NetworkYield<typename R::Response>>> Exchange(INetworkManager* network, R request) {
    LogLine("通信開始");
    std::shared_ptr<NetworkYield<typename R::Response>> yield = network->Send(std::move(request));
    co_await yield;
    LogLine("通信終了");
    co_return yield;
}

/// The error path: the caller is told first, then the network-error screen takes over (it ends at the title scene,
/// so this routine does not end while the root shows it).
Routine<> Fail(std::shared_ptr<ApiOutcome> outcome);

/// Exchanges the request; an error answer takes the failure path and gives no wait object.
template <ApiRequest R>
Routine<std::shared_ptr<NetworkYield<typename R::Response>>> ExchangeOrFail(INetworkManager* network, R request,
                                                                            std::shared_ptr<ApiOutcome> outcome) {
    std::shared_ptr<NetworkYield<typename R::Response>> yield = co_await Exchange(network, std::move(request));
    if (yield->IsError()) {
        co_await Fail(std::move(outcome));
        co_return nullptr;
    }
    co_return yield;
}

/// The installed user state; a call made without one is a fault of the caller, reported here.
std::shared_ptr<UserData> TakeUser();

/// The installed user state; without one the call takes the failure path and gets none.
Routine<std::shared_ptr<UserData>> TakeUserOrFail(std::shared_ptr<ApiOutcome> outcome);

}  // namespace Vesk::NetworkService::Detail
