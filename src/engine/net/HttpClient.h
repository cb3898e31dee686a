#pragma once

// HTTP requests that run in the background and are polled once a frame.
//
// Guarantees: `Send` returns at once; the transfer runs on the client's one worker thread. What a transfer shows
// (progress, outcome, status, headers, body) changes only inside `Poll`, on the thread that calls it, so the frame
// loop sees every result at one fixed place. Transfers run side by side; a caller that needs them in order sends the
// next when the last has ended. Every transfer ends in exactly one outcome: a response (whatever its status), a
// connection failure, a time-out (the whole exchange took too long), a stall (no data for too long), another failure
// while receiving, or a cancel. Only http and https addresses are fetched, redirects are not followed, and certificates
// are checked. A transfer handle may outlive the client: the client's end cancels what is still running.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vesk {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    HttpHeaders headers;
    std::string body;  // raw bytes, sent as they stand with a POST
    /// The whole exchange must end within this many seconds; 0 for no limit.
    double timeoutSeconds = 0;
    /// The exchange fails when no byte arrives for this many seconds, counted from the start; 0 for no limit.
    double stallSeconds = 0;
};

enum class HttpOutcome {
    Running,
    Response,          // a response came whole, with any status
    ConnectionFailed,  // no connection could be made (refused, unreachable, unknown host, bad certificate)
    TimedOut,          // the whole exchange took longer than its time-out
    Stalled,           // no data arrived for longer than the stall limit
    Failed,            // the connection broke, or the response could not be read
    Cancelled,
};

std::string_view OutcomeName(HttpOutcome outcome);

/// Finds a header by name, whatever its case; empty when there is none. The first of several wins.
std::string_view FindHeader(const HttpHeaders& headers, std::string_view name);

class HttpTransfer {
public:
    struct Shared;

    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer();

    /// True until an outcome has been handed back: what a routine waits on.
    bool KeepWaiting() const { return _outcome == HttpOutcome::Running; }
    bool IsDone() const { return !KeepWaiting(); }
    /// True once the exchange has ended on the network's side, whether or not its outcome has been handed back yet.
    bool Ended() const;
    HttpOutcome Outcome() const { return _outcome; }
    /// The response's status; 0 without a response.
    int32_t Status() const { return _status; }
    const HttpHeaders& Headers() const { return _headers; }
    std::string_view Header(std::string_view name) const { return FindHeader(_headers, name); }
    const std::string& Body() const { return _body; }
    /// The transport's own words for a failure; empty otherwise.
    const std::string& ErrorText() const { return _errorText; }

    /// Body bytes received so far, and the whole body's size when the response gave one.
    int64_t BytesReceived() const { return _bytesReceived; }
    std::optional<int64_t> TotalBytes() const { return _totalBytes; }
    /// From 0 to 1 when the size is known; 0 while it is not; 1 once a response is whole.
    double Progress() const;

    /// Ends the transfer at once as Cancelled, unless it has already ended.
    void Cancel();

private:
    friend class HttpClient;
    explicit HttpTransfer(std::shared_ptr<Shared> shared) : _shared(std::move(shared)) {}
    /// Takes what the worker has reported; true when the transfer has ended by it.
    bool TakeReport();

    std::shared_ptr<Shared> _shared;
    HttpOutcome _outcome = HttpOutcome::Running;
    int32_t _status = 0;
    HttpHeaders _headers;
    std::string _body;
    std::string _errorText;
    int64_t _bytesReceived = 0;
    std::optional<int64_t> _totalBytes;
};

class HttpClient {
public:
    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    std::shared_ptr<HttpTransfer> Send(HttpRequest request);
    /// Hands back progress and results; call once a frame.
    void Poll();
    /// Transfers sent whose outcome has not yet been handed back. A test driver holds its clock while any is.
    size_t InFlight() const;
    /// Transfers whose exchange has not yet ended on the network's side; those that have wait for `Poll`.
    size_t Unended() const;
    bool IsBusy() const { return InFlight() > 0; }

private:
    struct Worker;

    std::unique_ptr<Worker> _worker;
    std::vector<std::weak_ptr<HttpTransfer>> _inFlight;
};

}  // namespace Vesk
