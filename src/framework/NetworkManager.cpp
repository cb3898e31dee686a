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

void NetworkManager::OnFrame() {
    if (_isNetworking || _queue.empty()) {
        return;
    }
    std::shared_ptr<INetworkYield> request = std::move(_queue.front());
    _queue.pop_front();
    StartRoutine(Wrap(std::move(request)));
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
