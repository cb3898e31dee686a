#include "framework/NetworkManager.h"

#include <utility>

#include "framework/FrameworkDebug.h"
#include "framework/NetworkYield.h"

namespace Vesk {

void NetworkManager::Enqueue(std::shared_ptr<INetworkYield> request) {
    _queue.push_back(std::move(request));
}

void NetworkManager::ForceClear() {
    _queue.clear();
}

void NetworkManager::OnCreate() {
    _server = StartRoutine(Serve());
}

void NetworkManager::OnFrame() {
    // The serving routine ends only by an exception that escaped a request (reported as a fault) or by the root's
    // deactivation; the queue goes on in a new one.
    if (!_server.IsRunning()) {
        _server = StartRoutine(Serve());
    }
}

Routine<> NetworkManager::Serve() {
    while (true) {
        co_await WaitUntil{[this] { return !_queue.empty(); }};
        std::shared_ptr<INetworkYield> request = std::move(_queue.front());
        _queue.pop_front();
        co_await Wrap(std::move(request));
        // The caller of the request that ended goes on later in this pass and may change what the next one carries
        // (a login installs its session), so the next starts in the next frame.
        co_await NextFrame{};
    }
}

Routine<> NetworkManager::Wrap(std::shared_ptr<INetworkYield> request) {
    _isNetworking = true;
    FrameworkDebug::Log("ラップした通信開始");
    // However the request ends, the queue moves on; a request that never ends would hold it, so its routine is
    // bounded by its own time-outs.
    struct Release {
        NetworkManager& manager;
        ~Release() {
            manager._isNetworking = false;
            ++manager._no;
        }
    } release{*this};
    co_await request->RunRequest(_no);
    FrameworkDebug::Log("ラップした通信終わり");
}

}  // namespace Vesk
