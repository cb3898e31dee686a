#pragma once

// The transport's queue: a component of the root object that starts the oldest waiting request once the one before
// it has ended, at most one a frame, and numbers the requests that run from 1 for the process. The queue lives as long
// as the root, that is the whole process.
//
// The queue is served by one routine that the root starts as it is made, so it comes before every screen's routine in
// a frame's routine pass: an answer handed on at a frame's start ends its request in that pass, and the screen waiting
// on it goes on in the same pass, not a frame later.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "framework/INetworkManager.h"

namespace Vesk {

class NetworkManager final : public Component, public INetworkManager {
public:
    /// The AES key of request and reply bodies: 16 zero bytes until the login replaces it with the session's key.
    static inline std::array<uint8_t, 16> CRYPT_KEY{};
    /// One send's time-out, in seconds.
    static constexpr double TIMEOUT_SEC = 15.0;
    /// The time-out in use; tests shorten it.
    static inline double timeoutSeconds = TIMEOUT_SEC;

    void Enqueue(std::shared_ptr<INetworkYield> request) override;
    void ForceClear() override;

    bool IsNetworking() const { return _isNetworking; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Routine<> Serve();
    Routine<> Wrap(std::shared_ptr<INetworkYield> request);

    std::deque<std::shared_ptr<INetworkYield>> _queue;
    RoutineHandle _server;
    bool _isNetworking = false;
    int32_t _no = 1;
};

}  // namespace Vesk
