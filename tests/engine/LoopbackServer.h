#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <httplib.h>

namespace Vesk::Testing {

/// A real HTTP server on a free loopback port, serving on its own thread for the length of a scope. Handlers that
/// take long should watch `Stopping()`.
class LoopbackServer {
public:
    LoopbackServer() = default;
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() { Stop(); }

    httplib::Server& Routes() { return _server; }

    /// Binds and starts serving; connections made from now on are answered.
    void Start() {
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Stopping a server that has not begun to serve would not stop it.
        while (!_server.is_running()) {
            std::this_thread::yield();
        }
    }
    void Stop() {
        _stopping = true;
        if (_thread.joinable()) {
            _server.stop();
            _thread.join();
        }
    }

    int Port() const { return _port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    bool Stopping() const { return _stopping; }

private:
    httplib::Server _server;
    std::thread _thread;
    std::atomic<bool> _stopping = false;
    int _port = 0;
};

}  // namespace Vesk::Testing
