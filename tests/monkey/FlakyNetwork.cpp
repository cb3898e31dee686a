/*
 * Runs an HTTP proxy on one background thread that passes requests to a loopback server and spoils
 * some of them. Run accepts a connection and hands it to Serve, which reads the request, draws its
 * fate through StreamFor and Choose, logs an event, then breaks the connection, answers by itself
 * or goes through Forward and edits the answer. The test's thread steers it through setters and
 * collects events and problems. Those share _mutex with the proxy's thread, while _target and
 * _stop are atomic. Each method takes the lock for itself, so none of them may be called with it
 * held.
 */
#include "monkey/FlakyNetwork.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vesk::Testing {

namespace {

/// How long the proxy waits for the game's request or the server's answer before it gives up on the connection.
constexpr int IO_LIMIT_MILLISECONDS = 20000;

const std::string_view HEAD_END = "\r\n\r\n";

// Keeps the length, so a position found in the lowered text is valid in the original too;
// HeaderValue relies on this. The lambda takes unsigned char because std::tolower is undefined for
// negative values.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

/// The value of a header in a message head, or none; names are matched whatever their case.
std::optional<std::string> HeaderValue(std::string_view head, std::string_view name) {
    const std::string lowered = Lower(head);
    // The leading line break ties the match to the start of a line, so a name inside another
    // header's value is not found. The first of several equal headers wins.
    const std::string key = "\r\n" + Lower(name) + ":";
    const size_t at = lowered.find(key);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    size_t begin = at + key.size();
    const size_t end = head.find("\r\n", begin);
    while (begin < end && head[begin] == ' ') {
        ++begin;
    }
    return std::string(head.substr(begin, end - begin));
}

/// The head without the named headers (and without its blank line).
std::string WithoutHeaders(std::string_view head, const std::vector<std::string_view>& names) {
    std::string kept;
    size_t begin = 0;
    while (begin < head.size()) {
        size_t end = head.find("\r\n", begin);
        if (end == std::string_view::npos) {
            end = head.size();
        }
        const std::string_view line = head.substr(begin, end - begin);
        const std::string lowered = Lower(line);
        const bool drop =
            std::ranges::any_of(names, [&](std::string_view name) { return lowered.starts_with(Lower(name) + ":"); });
        // The blank line is left out so that callers can append headers of their own before they
        // end the head. A request or status line stays, since it does not start with a header's
        // name and a colon.
        if (!drop && !line.empty()) {
            kept.append(line).append("\r\n");
        }
        begin = end + 2;
    }
    return kept;
}

// False on a timeout and on a poll error alike. A closed peer counts as readable, and the recv
// that follows reports the end. The limit is for one wait, so a slow but steady sender may take
// longer in all.
bool WaitReadable(int fd) {
    pollfd one{.fd = fd, .events = POLLIN, .revents = 0};
    return ::poll(&one, 1, IO_LIMIT_MILLISECONDS) > 0;
}

// send may take only part of the data, so the rest is offered again until nothing is left.
// MSG_NOSIGNAL turns a write to a closed connection into a false result instead of a SIGPIPE that
// would end the test process.
bool SendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

/// Reads one request whole: the head, then a body of its Content-Length. It answers a client that waits for leave to
/// send its body. None when the connection ended or stalled first.
std::optional<std::pair<std::string, std::string>> ReadRequest(int fd) {
    std::string data;
    char buffer[16384];
    size_t headEnd = std::string::npos;
    // The whole buffer is searched after each read, because the blank line may arrive split over
    // two of them.
    while ((headEnd = data.find(HEAD_END)) == std::string::npos) {
        if (!WaitReadable(fd)) {
            return std::nullopt;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return std::nullopt;
        }
        data.append(buffer, static_cast<size_t>(got));
    }
    // The head keeps the line break of its last header, which HeaderValue needs to find where that
    // value ends. For "GET / HTTP/1.1", "A: b", a blank line and "xy", headEnd is 20, the head is
    // the first 22 bytes and the body starts at 24.
    std::string head = data.substr(0, headEnd + 2);
    std::string body = data.substr(headEnd + HEAD_END.size());
    // Without a Content-Length, or with one that is no number, the length stays 0 and the body
    // loop below is skipped.
    size_t length = 0;
    if (const auto value = HeaderValue(head, "Content-Length")) {
        length = std::strtoul(value->c_str(), nullptr, 10);
    }
    // Such a client holds its body back until it sees this interim answer; without it both sides
    // would wait until a limit ran out.
    if (const auto expect = HeaderValue(head, "Expect"); expect && Lower(*expect) == "100-continue") {
        if (!SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) {
            return std::nullopt;
        }
    }
    while (body.size() < length) {
        if (!WaitReadable(fd)) {
            return std::nullopt;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return std::nullopt;
        }
        body.append(buffer, static_cast<size_t>(got));
    }
    return std::pair{std::move(head), std::move(body)};
}

/// Breaks the connection at once: a reset, not an orderly close.
void Break(int fd) {
    // With lingering on and a time of 0, close discards what is unsent and resets the connection,
    // so the client sees an error instead of a normal end of data.
    linger hard{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

/// Hands the request to the server on a connection of its own and reads the whole answer; none when the server
/// could not be reached or did not answer.
std::optional<std::string> Forward(int port, const std::string& head, const std::string& body, std::string& problem) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        problem = fmt::format("the server at port {} could not be reached: {}", port, std::strerror(errno));
        ::close(fd);
        return std::nullopt;
    }
    // "Connection: close" makes the end of the answer visible as the end of the connection, which
    // is what the read loop waits for. Expect is dropped because the body goes along at once, and
    // an interim 100 answer would be taken for the real head.
    const std::string sent = WithoutHeaders(head, {"Connection", "Expect"}) + "Connection: close\r\n\r\n" + body;
    std::string answer;
    bool ok = SendAll(fd, sent);
    char buffer[16384];
    while (ok) {
        if (!WaitReadable(fd)) {
            problem = "the server did not answer in time";
            ok = false;
            break;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        answer.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    // Closing and WithBody look for the end of the head without checking that it exists, so an
    // answer without one must not get past here.
    if (!ok || answer.find(HEAD_END) == std::string::npos) {
        // A reason set earlier, such as the timeout, is kept.
        if (problem.empty()) {
            problem = "the server's answer had no head";
        }
        return std::nullopt;
    }
    return answer;
}

/// The answer, told to be the connection's last, so that the game's client opens a new one for the next request.
std::string Closing(const std::string& answer) {
    const size_t headEnd = answer.find(HEAD_END);
    return WithoutHeaders(std::string_view(answer).substr(0, headEnd + 2), {"Connection"}) +
           "Connection: close\r\n\r\n" + answer.substr(headEnd + HEAD_END.size());
}

/// The answer with its body replaced, the rest of its head kept.
std::string WithBody(const std::string& answer, std::string_view body) {
    // Content-Length is written anew from the given body and Transfer-Encoding goes, so the
    // message stays well framed and only its content is wrong. Needs an answer with a complete
    // head.
    const size_t headEnd = answer.find(HEAD_END);
    const std::string head =
        WithoutHeaders(std::string_view(answer).substr(0, headEnd + 2), {"Content-Length", "Transfer-Encoding"});
    return head + fmt::format("Content-Length: {}\r\n\r\n", body.size()) + std::string(body);
}

std::string Plain(int status, std::string_view reason, std::string_view type, std::string_view body) {
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Type: {}\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}",
                       status, reason, type, body.size(), body);
}

// Takes what lies between the first two spaces: "GET /users/show HTTP/1.1" gives "/users/show". A
// query string would stay part of it. Empty when there are fewer than two spaces.
std::string RequestPath(std::string_view head) {
    const size_t begin = head.find(' ');
    const size_t end = head.find(' ', begin + 1);
    return begin == std::string_view::npos || end == std::string_view::npos
               ? std::string()
               : std::string(head.substr(begin + 1, end - begin - 1));
}

}  // namespace

const char* NetFaultName(NetFault fault) {
    switch (fault) {
        case NetFault::None:
            return "none";
        case NetFault::Dropped:
            return "dropped";
        case NetFault::AnswerLost:
            return "answer-lost";
        case NetFault::Status500:
            return "500";
        case NetFault::Status503:
            return "503";
        case NetFault::Garbage:
            return "garbage";
        case NetFault::Truncated:
            return "truncated";
    }
    // Reached only by a value outside the enumeration; with no default label, the compiler can
    // warn when a new fault lacks a name.
    return "?";
}

// Port 0 lets the system pick a free port, and getsockname reads back which one. The thread starts
// last, when the sockets and _port are ready. If a step fails, no thread runs, _port stays 0 and
// the reason waits in TakeProblems.
FlakyNetwork::FlakyNetwork(std::uint32_t seed, double faultChance)
    : _seed(seed), _chance(faultChance), _actionChance(faultChance) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(_listener, 16) != 0 || ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe(_wake) != 0) {
        _problems.push_back(fmt::format("the proxy could not listen: {}", std::strerror(errno)));
        return;
    }
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Run(); });
}

FlakyNetwork::~FlakyNetwork() {
    // The flag must be set before the byte is written, so that Run sees it when the pipe wakes its
    // poll. The join waits for a request still being served, and the descriptors are closed only
    // after it, when the thread no longer uses them.
    _stop = true;
    if (_wake[1] >= 0) {
        (void)::write(_wake[1], "x", 1);
    }
    if (_thread.joinable()) {
        _thread.join();
    }
    for (const int fd : {_listener, _wake[0], _wake[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

std::string FlakyNetwork::Url() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

void FlakyNetwork::SetFaultChance(double chance, double actionChance) {
    const std::scoped_lock lock(_mutex);
    _chance = chance;
    _actionChance = actionChance;
}

void FlakyNetwork::SetCalm(bool calm) {
    const std::scoped_lock lock(_mutex);
    _calm = calm;
}

void FlakyNetwork::Queue(std::vector<NetFault> faults) {
    const std::scoped_lock lock(_mutex);
    // New faults go behind those still waiting. A queued None uses up its turn and lets that
    // request through unspoiled.
    _queued.insert(_queued.end(), faults.begin(), faults.end());
}

std::vector<NetEvent> FlakyNetwork::TakeEvents() {
    const std::scoped_lock lock(_mutex);
    return std::exchange(_events, {});
}

std::vector<std::string> FlakyNetwork::TakeProblems() {
    const std::scoped_lock lock(_mutex);
    return std::exchange(_problems, {});
}

std::mt19937 FlakyNetwork::StreamFor(const std::string& path) {
    std::uint32_t hash = 2166136261U;  // FNV-1a: the same path always gives the same number
    for (const char c : path) {
        // The cast keeps bytes above 127 from being sign-extended; the product wraps at 32 bits by
        // design of the hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    const std::scoped_lock lock(_mutex);
    // The first request for a path is seeded with count 0, the second with 1. Serve calls this for
    // every request it reads whole, so the count moves on even when the queue or calm decides the
    // fate.
    std::seed_seq seeds{_seed, hash, _seen[path]++};
    return std::mt19937(seeds);
}

NetFault FlakyNetwork::Choose(const std::string& path, std::mt19937& stream) {
    const std::scoped_lock lock(_mutex);
    // The queue comes before calm and uses no random draw.
    if (!_queued.empty()) {
        const NetFault next = _queued.front();
        _queued.erase(_queued.begin());
        return next;
    }
    if (_calm) {
        return NetFault::None;
    }
    const double chance = path.ends_with("/show") ? _chance : _actionChance;
    // The draw lies in [0, 1), so a chance of 0 spoils nothing and a chance of 1 spoils
    // everything.
    if (std::uniform_real_distribution<double>(0, 1)(stream) >= chance) {
        return NetFault::None;
    }
    // All kinds are equally likely. Their order is part of what a seed means: reordering or adding
    // one changes the faults that a known seed replays.
    static constexpr NetFault KINDS[] = {NetFault::Dropped,   NetFault::AnswerLost, NetFault::Status500,
                                         NetFault::Status503, NetFault::Garbage,    NetFault::Truncated};
    return KINDS[std::uniform_int_distribution<size_t>(0, std::size(KINDS) - 1)(stream)];
}

void FlakyNetwork::Run() {
    while (!_stop) {
        // The wait has no time limit; the second descriptor is there so that the destructor can
        // end it. An interrupted poll leaves revents at 0 and simply goes round again.
        pollfd waits[2] = {{.fd = _listener, .events = POLLIN, .revents = 0},
                           {.fd = _wake[0], .events = POLLIN, .revents = 0}};
        if (::poll(waits, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        if (_stop) {
            break;
        }
        if ((waits[0].revents & POLLIN) != 0) {
            const int client = ::accept(_listener, nullptr, nullptr);
            if (client >= 0) {
                // Runs to its end before the next accept, so later connections wait in the
                // listener's backlog.
                Serve(client);
            }
        }
    }
}

void FlakyNetwork::Serve(int client) {
    auto request = ReadRequest(client);
    if (!request) {
        // The game gave up on the connection (a cancel) or sent nothing whole: nothing to hand on.
        ::close(client);
        return;
    }
    const auto& [head, body] = *request;
    std::mt19937 stream = StreamFor(RequestPath(head));
    const NetFault fault = Choose(RequestPath(head), stream);
    {
        const std::scoped_lock lock(_mutex);
        // Logged before the fault is carried out, so an event may be collected while its request
        // is still under way.
        _events.push_back({RequestPath(head), fault});
    }
    std::string answer;
    switch (fault) {
        case NetFault::Dropped:
            Break(client);
            return;
        case NetFault::Status500:
            answer = Plain(500, "Internal Server Error", "text/plain", "Internal Server Error");
            break;
        case NetFault::Status503:
            answer = Plain(503, "Service Unavailable", "application/json",
                           R"({"maintenanceUrl":"http://127.0.0.1/maintenance","firstRelease":false})");
            break;
        case NetFault::None:
        case NetFault::AnswerLost:
        case NetFault::Garbage:
        case NetFault::Truncated: {
            std::string problem;
            // The target is read for each request, so a server started again on another port is
            // used from the next request on.
            const auto forwarded = Forward(_target, head, body, problem);
            if (!forwarded) {
                const std::scoped_lock lock(_mutex);
                // Only this failure is reported as a problem of the proxy; the game sees a reset,
                // just as for Dropped.
                _problems.push_back(RequestPath(head) + ": " + problem);
                Break(client);
                return;
            }
            if (fault == NetFault::AnswerLost) {
                Break(client);
                return;
            }
            answer = Closing(*forwarded);
            if (fault == NetFault::Garbage) {
                // Length and bytes come from the request's own stream, so the same noise returns
                // on a replay. There is at least 1 byte and at most 64.
                std::string noise(std::uniform_int_distribution<size_t>(1, 64)(stream), '\0');
                for (char& c : noise) {
                    c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(stream));
                }
                answer = WithBody(answer, noise);
            } else if (fault == NetFault::Truncated) {
                const size_t headEnd = answer.find(HEAD_END) + HEAD_END.size();
                const std::string whole = answer.substr(headEnd);
                // Half is rounded down: 101 bytes become 50, and 1 byte becomes an empty body. The
                // new Content-Length matches the half, so the client gets a complete message with
                // cut content, not a broken transfer.
                answer = WithBody(answer, std::string_view(whole).substr(0, whole.size() / 2));
            }
            break;
        }
    }
    (void)SendAll(client, answer);
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

}  // namespace Vesk::Testing
