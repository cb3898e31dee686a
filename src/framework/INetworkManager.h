#pragma once

// The game server's transport, behind the root object. `Send` queues a request record and gives its wait object at
// once; requests run one at a time, in the order sent, each when the one before it has ended. What a request carries
// (the server address, the session id, the body key, its serial number) is read when its turn comes, not when it is
// sent. Main thread only.

#include <memory>

#include "data/api/NetworkRecord.h"

namespace Vesk {

class INetworkYield;
template <class T>
class NetworkYield;

class INetworkManager {
public:
    virtual ~INetworkManager() = default;

    /// Queues the request; the result's `IsError`, status and parsed answer are there once it stops waiting.
    /// Defined in framework/NetworkYield.h, which callers include.
    template <ApiRequest R>
    std::shared_ptr<NetworkYield<typename R::Response>> Send(R req);

    virtual void Enqueue(std::shared_ptr<INetworkYield> request) = 0;
    /// Drops every request not yet started: their wait objects never end. A running request is left alone.
    virtual void ForceClear() = 0;
};

}  // namespace Vesk
