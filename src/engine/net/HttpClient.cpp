/*
 * Runs HTTP exchanges on one worker thread through libcurl's multi interface and hands their
 * results to the thread that polls. A request goes from `Send` through the worker's queue into a
 * `Running` record, which curl's callbacks fill; the end is written to the transfer's `Shared`
 * record under its lock. `Poll` then moves the result into the transfer, where the caller sees it.
 * Cancelling goes the other way, by an atomic flag that the worker looks at on a later pass.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <curl/curl.h>

namespace Vesk {

/// What the worker reports of one transfer, and what the main thread asks of it. Guarded by `lock`.
struct HttpTransfer::Shared {
    // Filled in by `Send` before the worker can see the record and only read after that, so the
    // worker reads it without the lock.
    HttpRequest request;
    std::atomic<bool> cancelled = false;

    std::mutex lock;
    int64_t bytesReceived = 0;
    std::optional<int64_t> totalBytes;
    bool finished = false;
    HttpOutcome outcome = HttpOutcome::Running;
    int32_t status = 0;
    HttpHeaders headers;
    std::string body;
    std::string errorText;
};

namespace {

using SteadyClock = std::chrono::steady_clock;

/// How long the worker sleeps between looks at the time-outs of running transfers, and how long with none running
/// (a new transfer or the stop wakes it at once, so this only bounds a wait nobody needs).
constexpr int LIMIT_POLL_MS = 20;
constexpr int IDLE_POLL_MS = 1000;

// Folds only A to Z, whatever the locale. Lengths must match too: "Expect" equals "EXPECT" but not
// "Expected".
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// An error status such as 404 still arrives as `CURLE_OK`, since curl is not asked to fail on it,
// and so counts as a response.
HttpOutcome OutcomeOf(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpOutcome::Response;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            return HttpOutcome::ConnectionFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpOutcome::TimedOut;
        default:
            return HttpOutcome::Failed;
    }
}

/// One transfer as the worker runs it.
struct Running {
    std::shared_ptr<HttpTransfer::Shared> shared;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    SteadyClock::time_point started;
    // Moved on by each piece of header or body. It begins equal to `started`, so a server that
    // never answers stalls too.
    SteadyClock::time_point lastData;
    HttpHeaders headers;
    std::string body;
    // curl writes its message here while the transfer runs. An empty first character tells
    // `CollectFinished` to fall back on the code's general text.
    char error[CURL_ERROR_SIZE] = {};

    void Touch() { lastData = SteadyClock::now(); }
};

// curl calls this on the worker thread, from within its own calls, for each piece of body. Only
// the counts go to `Shared`, so the lock is held briefly and a half-received body is never shown.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& running = *static_cast<Running*>(user);
    const size_t bytes = size * count;
    running.body.append(data, bytes);
    running.Touch();
    curl_off_t length = -1;
    curl_easy_getinfo(running.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    const std::lock_guard guard(running.shared->lock);
    running.shared->bytesReceived = static_cast<int64_t>(running.body.size());
    // curl gives -1 when the response named no length, as with a chunked body; the total then
    // stays unset.
    if (length >= 0) {
        running.shared->totalBytes = length;
    }
    // Any other number would make curl break off the transfer with a write error.
    return bytes;
}

// Gets one header line at a time. "X-Pair: a:b" splits at the first colon into "X-Pair" and "a:b";
// the blank line that closes the headers has no colon and is passed over.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& running = *static_cast<Running*>(user);
    const size_t bytes = size * count;
    running.Touch();
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new response begins (the one after an interim "100 Continue", say): only its own headers count.
        running.headers.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        running.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                     std::string(Trim(line.substr(colon + 1))));
    }
    return bytes;
}

}  // namespace

std::string_view OutcomeName(HttpOutcome outcome) {
    switch (outcome) {
        case HttpOutcome::Running:
            return "running";
        case HttpOutcome::Response:
            return "response";
        case HttpOutcome::ConnectionFailed:
            return "connection failed";
        case HttpOutcome::TimedOut:
            return "timed out";
        case HttpOutcome::Stalled:
            return "stalled";
        case HttpOutcome::Failed:
            return "failed";
        case HttpOutcome::Cancelled:
            return "cancelled";
    }
    return "unknown";
}

std::string_view FindHeader(const HttpHeaders& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (EqualIgnoringCase(key, name)) {
            return value;
        }
    }
    return {};
}

// The worker thread: owns the multi handle and every easy handle; it talks to the main thread only through the
// queue of new transfers and each transfer's Shared record.
struct HttpClient::Worker {
    CURLM* multi = nullptr;
    // Guards only `incoming`. The `running` list needs no lock: it belongs to the worker thread
    // until that has been joined.
    std::mutex lock;
    std::vector<std::shared_ptr<HttpTransfer::Shared>> incoming;
    std::atomic<bool> stopping = false;
    std::vector<std::unique_ptr<Running>> running;
    std::thread thread;

    // curl's global set-up runs once per process, however many clients are made. The thread starts
    // last because `Run` uses `multi` at once.
    Worker() {
        static std::once_flag initialised;
        std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }

    ~Worker() {
        // The flag goes up before the wake, so the woken loop sees it and ends. Only after the
        // join may this thread touch `running`, whose handles must leave `multi` before it is
        // cleaned up.
        stopping = true;
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& each : running) {
            Release(*each);
        }
        curl_multi_cleanup(multi);
    }

    // The push comes before the wake. A wake that arrives while the worker is busy makes its next
    // poll return at once, so the transfer does not wait out the idle sleep.
    void Add(std::shared_ptr<HttpTransfer::Shared> shared) {
        {
            const std::lock_guard guard(lock);
            incoming.push_back(std::move(shared));
        }
        curl_multi_wakeup(multi);
    }

    // The order within a pass matters: finished transfers are collected before the limits are
    // checked, so an answer completed in this pass counts as a response even if its time-out has
    // just run out.
    void Run() {
        while (!stopping) {
            StartIncoming();
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            CollectFinished();
            EnforceLimits();
            // Wakes for data, for a new transfer, or in time to check the limits. With nothing running there are
            // no limits to check, and a new transfer or the stop wakes it, so an idle game leaves it asleep.
            curl_multi_poll(multi, nullptr, 0, running.empty() ? IDLE_POLL_MS : LIMIT_POLL_MS, nullptr);
        }
    }

    void StartIncoming() {
        std::vector<std::shared_ptr<HttpTransfer::Shared>> taken;
        {
            const std::lock_guard guard(lock);
            taken.swap(incoming);
        }
        for (auto& shared : taken) {
            if (shared->cancelled) {
                continue;
            }
            // Held by pointer so that its address stays the same when the list grows; curl keeps
            // that address for the callbacks.
            auto each = std::make_unique<Running>();
            each->shared = std::move(shared);
            each->started = SteadyClock::now();
            each->lastData = each->started;
            if (Configure(*each)) {
                curl_multi_add_handle(multi, each->easy);
                running.push_back(std::move(each));
            }
        }
    }

    // On false the failure has already been reported, and the caller drops the record without
    // putting it on the running list.
    bool Configure(Running& each) {
        const HttpRequest& request = each.shared->request;
        each.easy = curl_easy_init();
        if (each.easy == nullptr) {
            Finish(each, HttpOutcome::Failed, 0, "the transfer could not be created");
            return false;
        }
        CURL* easy = each.easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        // Addresses may come from a server's answer, so nothing but the web's own schemes is reached.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, &each);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, each.error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &each);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &each);
        if (request.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The size is given outright, so the body may hold zero bytes. curl does not copy the
            // body; it reads from the request, which `shared` keeps alive.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        } else if (request.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        bool namesExpect = false;
        for (const auto& [name, value] : request.headers) {
            namesExpect = namesExpect || EqualIgnoringCase(name, "Expect");
            // "Name;" is how the transport sends a header whose value is empty.
            std::string line = name;
            if (value.empty()) {
                line += ';';
            } else {
                line += ": ";
                line += value;
            }
            each.headerList = curl_slist_append(each.headerList, line.c_str());
        }
        if (!namesExpect) {
            // Waiting for "100 Continue" before a larger body only costs a round trip.
            each.headerList = curl_slist_append(each.headerList, "Expect:");
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, each.headerList);
        return true;
    }

    void CollectFinished() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Running* each = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &each);
            // Copied out before `Remove`, which takes the handle away and with it the message.
            const CURLcode code = message->data.result;
            long status = 0;
            if (code == CURLE_OK) {
                curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            }
            const std::string text = code == CURLE_OK         ? ""
                                     : each->error[0] != '\0' ? std::string(each->error)
                                                              : std::string(curl_easy_strerror(code));
            Finish(*each, OutcomeOf(code), static_cast<int32_t>(status), text);
            Remove(*each);
        }
    }

    // A limit must be passed, not just reached. With a time-out of 5 and a stall limit of 2, a
    // transfer silent since second 1 ends as stalled soon after second 3; one that keeps receiving
    // ends as timed out soon after second 5.
    void EnforceLimits() {
        const auto now = SteadyClock::now();
        const auto seconds = [](SteadyClock::duration span) { return std::chrono::duration<double>(span).count(); };
        // Moves on only when a transfer stays, because `Remove` shifts the next one into this
        // place.
        for (size_t at = 0; at < running.size();) {
            Running& each = *running[at];
            const HttpRequest& request = each.shared->request;
            if (each.shared->cancelled) {
                Remove(each);
                continue;
            }
            if (request.timeoutSeconds > 0 && seconds(now - each.started) > request.timeoutSeconds) {
                Finish(each, HttpOutcome::TimedOut, 0, "no complete answer within the time-out");
                Remove(each);
                continue;
            }
            if (request.stallSeconds > 0 && seconds(now - each.lastData) > request.stallSeconds) {
                Finish(each, HttpOutcome::Stalled, 0, "no data within the stall limit");
                Remove(each);
                continue;
            }
            ++at;
        }
    }

    // Writes the whole result under one lock, so a reader that sees `finished` sees the rest too.
    // A failure passes on no headers or body, but the byte count reached so far stays.
    void Finish(Running& each, HttpOutcome outcome, int32_t status, std::string errorText) {
        const std::lock_guard guard(each.shared->lock);
        each.shared->finished = true;
        each.shared->outcome = outcome;
        each.shared->status = outcome == HttpOutcome::Response ? status : 0;
        if (outcome == HttpOutcome::Response) {
            each.shared->headers = std::move(each.headers);
            each.shared->body = std::move(each.body);
            each.shared->bytesReceived = static_cast<int64_t>(each.shared->body.size());
        }
        each.shared->errorText = std::move(errorText);
    }

    // The order counts: out of the multi handle first, then the easy handle, and last the header
    // list that it was still pointing to.
    void Release(Running& each) {
        curl_multi_remove_handle(multi, each.easy);
        curl_easy_cleanup(each.easy);
        curl_slist_free_all(each.headerList);
    }

    /// Ends the worker's part in a transfer; `each` is gone afterwards.
    void Remove(Running& each) {
        Release(each);
        std::erase_if(running, [&each](const auto& held) { return held.get() == &each; });
    }
};

HttpTransfer::~HttpTransfer() {
    // Nobody can read the result any more, so the worker need not fetch it.
    _shared->cancelled = true;
}

// 256 of 1024 bytes gives 0.25. An empty body still reads 1 once whole, since the outcome is
// looked at before the size.
double HttpTransfer::Progress() const {
    if (_outcome == HttpOutcome::Response) {
        return 1.0;
    }
    if (!_totalBytes || *_totalBytes <= 0) {
        return 0.0;
    }
    return std::clamp(double(_bytesReceived) / double(*_totalBytes), 0.0, 1.0);
}

// Takes effect here at once, without waiting for the worker, which drops the exchange on a later
// pass. A result that is finished but not yet polled is given up, as `TakeReport` then returns
// early.
void HttpTransfer::Cancel() {
    if (_outcome != HttpOutcome::Running) {
        return;
    }
    _shared->cancelled = true;
    _outcome = HttpOutcome::Cancelled;
}

bool HttpTransfer::Ended() const {
    if (_outcome != HttpOutcome::Running) {
        return true;
    }
    const std::lock_guard guard(_shared->lock);
    return _shared->finished;
}

// Progress is copied even while the transfer goes on. The result is moved out, which happens only
// once because the outcome is no longer `Running` afterwards.
bool HttpTransfer::TakeReport() {
    if (_outcome != HttpOutcome::Running) {
        return true;
    }
    const std::lock_guard guard(_shared->lock);
    _bytesReceived = _shared->bytesReceived;
    _totalBytes = _shared->totalBytes;
    if (!_shared->finished) {
        return false;
    }
    _status = _shared->status;
    _headers = std::move(_shared->headers);
    _body = std::move(_shared->body);
    _errorText = std::move(_shared->errorText);
    _outcome = _shared->outcome;
    return true;
}

HttpClient::HttpClient() : _worker(std::make_unique<Worker>()) {}

// Joining the worker first means that no further report can come in. Whatever has not been polled
// by then, finished or not, becomes Cancelled, so no caller waits for ever.
HttpClient::~HttpClient() {
    _worker.reset();
    for (const auto& held : _inFlight) {
        if (auto transfer = held.lock()) {
            transfer->Cancel();
        }
    }
}

std::shared_ptr<HttpTransfer> HttpClient::Send(HttpRequest request) {
    auto shared = std::make_shared<HttpTransfer::Shared>();
    shared->request = std::move(request);
    auto transfer = std::shared_ptr<HttpTransfer>(new HttpTransfer(shared));
    _inFlight.push_back(transfer);
    _worker->Add(std::move(shared));
    return transfer;
}

void HttpClient::Poll() {
    // In the order sent, so that results of one poll come back in that order too.
    std::erase_if(_inFlight, [](const std::weak_ptr<HttpTransfer>& held) {
        const auto transfer = held.lock();
        return transfer == nullptr || transfer->TakeReport();
    });
}

// A cancelled transfer stops counting at once, even while it is still in the list waiting for
// `Poll` to clear it out.
size_t HttpClient::InFlight() const {
    return static_cast<size_t>(std::count_if(_inFlight.begin(), _inFlight.end(), [](const auto& held) {
        const auto transfer = held.lock();
        return transfer != nullptr && transfer->KeepWaiting();
    }));
}

size_t HttpClient::Unended() const {
    return static_cast<size_t>(std::count_if(_inFlight.begin(), _inFlight.end(), [](const auto& held) {
        const auto transfer = held.lock();
        return transfer != nullptr && !transfer->Ended();
    }));
}

}  // namespace Vesk
