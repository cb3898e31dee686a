#pragma once

// A network that misbehaves, between the game and its server: a small HTTP proxy on a loopback port of its own. The
// game is pointed at it as it would be at any server; it hands each request on to the real server and the answer
// back, except for the requests it was told to spoil. It stands outside the game, so the game's own client, framing
// and error handling run exactly as they do against a real network.
//
// Guarantees: requests are handled one at a time, in the order they come, each on a connection of its own (the
// proxy answers with "Connection: close"). Which request is spoiled, and how, is drawn from a stream of its own for
// each request, seeded by the proxy's seed, the request's path and how many requests for that path came before: the
// same requests meet the same faults, even when requests the game sends side by side reach the proxy in another
// order. It runs on a thread of its own; every call here is
// for the test's thread, and the proxy ends with the object.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Vesk::Testing {

/// What becomes of one request.
enum class NetFault : std::uint8_t {
    None,        // handed on, and the answer back
    Dropped,     // the connection breaks before the request reaches the server
    AnswerLost,  // the server takes the request and answers, but the connection breaks before the answer is back
    Status500,   // an internal error, without reaching the server
    Status503,   // maintenance, without reaching the server
    Garbage,     // the server takes the request, but the answer's body comes back as bytes that mean nothing
    Truncated,   // the server takes the request, but only part of the answer's body comes back
};

const char* NetFaultName(NetFault fault);

struct NetEvent {
    std::string path;
    NetFault fault = NetFault::None;
};

class FlakyNetwork {
public:
    /// Listens at once; `faultChance` is the share of requests spoiled (0 spoils none until told).
    FlakyNetwork(std::uint32_t seed, double faultChance);
    ~FlakyNetwork();
    FlakyNetwork(const FlakyNetwork&) = delete;
    FlakyNetwork& operator=(const FlakyNetwork&) = delete;

    /// The address the game is to use.
    std::string Url() const;
    /// The real server's port; it changes when the server is started again.
    void SetTarget(int port) { _target = port; }
    /// `chance` for requests that only read (their path ends in "/show"), `actionChance` for those that change
    /// something, where a lost answer matters most.
    void SetFaultChance(double chance, double actionChance);
    /// While calm, no request meets a drawn fault (queued ones still come); the chances stay for when it ends.
    void SetCalm(bool calm);
    /// The next requests meet these faults, in order, before the drawn ones resume.
    void Queue(std::vector<NetFault> faults);

    /// What happened to each request so far, oldest first; taken, so the next call sees only the new ones.
    std::vector<NetEvent> TakeEvents();
    /// Faults of the proxy itself (it could not reach the server, a request it could not read).
    std::vector<std::string> TakeProblems();

private:
    void Run();
    void Serve(int client);
    /// The stream that decides the fate of the next request for `path`.
    std::mt19937 StreamFor(const std::string& path);
    NetFault Choose(const std::string& path, std::mt19937& stream);

    int _listener = -1;
    int _port = 0;
    int _wake[2] = {-1, -1};
    std::atomic<int> _target{0};
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::uint32_t _seed;
    std::map<std::string, std::uint32_t> _seen;  // requests so far, by path
    double _chance = 0;
    double _actionChance = 0;
    bool _calm = false;
    std::vector<NetFault> _queued;
    std::vector<NetEvent> _events;
    std::vector<std::string> _problems;
    std::thread _thread;
};

}  // namespace Vesk::Testing
