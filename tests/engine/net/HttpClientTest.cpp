/*
 * Runs HttpClient against a real HTTP server on the loopback interface and checks what a transfer
 * shows its caller: bytes and headers, progress, the kind of failure, and cancellation. The
 * fixture registers the routes and starts the server before each test. A test sends a request,
 * gets a shared transfer back and calls Poll until KeepWaiting turns false, since a response
 * reaches the transfer only there. The slow and endless routes watch the server's Stopping flag,
 * so their handlers return at shutdown. The last test makes its own server and client, because it
 * must destroy the client while a request is running.
 */
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/LoopbackServer.h"
#include "engine/net/HttpClient.h"

namespace Vesk {
namespace {

using namespace std::chrono_literals;
using Testing::LoopbackServer;

/// Polls as a frame loop would until the transfer has ended; the frames' progress values are kept.
std::vector<double> PollUntilDone(HttpClient& client, const HttpTransfer& transfer,
                                  std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::vector<double> progress;
    // Running into the limit is not reported here: the transfer is simply still waiting, so
    // callers must check its Outcome. A transfer that has already ended gives an empty vector.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (transfer.KeepWaiting() && std::chrono::steady_clock::now() < deadline) {
        client.Poll();
        // Read after Poll, so the last value is the one the finished transfer shows.
        progress.push_back(transfer.Progress());
        std::this_thread::sleep_for(5ms);
    }
    return progress;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        auto& routes = _server.Routes();
        routes.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            // What the server received goes back in the response, so the test can check the
            // request from the client's side.
            response.set_header("X-Seen-Custom", request.get_header_value("X-Custom"));
            response.set_header("X-Seen-Method", request.method);
            response.set_content(request.body, "application/octet-stream");
        });
        // The digits of the path become both status and body: /status/404 answers 404 with "status
        // 404".
        routes.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1].str());
            response.set_content("status " + request.matches[1].str(), "text/plain");
        });
        // Sends one piece, then nothing.
        routes.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                sink.write("a", 1);
                // At most 300 waits of 10 ms, about 3 s. That is longer than the 2.5 s the stall
                // case allows, so the route's own end cannot pass for the client's stall limit.
                for (int wait = 0; wait < 300 && !_server.Stopping() && sink.is_writable(); ++wait) {
                    std::this_thread::sleep_for(10ms);
                }
                // False breaks the response off without sink.done(), so the one byte sent never
                // counts as a complete body.
                return false;
            });
        });
        // A byte every 50 ms, for ever: never stalled, never done.
        routes.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(50ms);
                return !_server.Stopping() && sink.write("b", 1);
            });
        });
        // A large body in pieces, with its length given, or chunked without one.
        const auto slowBody = [this](bool withLength) {
            // Captured by value, because the handler is called long after slowBody has gone out of
            // scope with SetUp.
            return [this, withLength](const httplib::Request&, httplib::Response& response) {
                const auto piece = [this](size_t offset, httplib::DataSink& sink) {
                    // 640 KiB in pieces of 64 KiB makes ten pieces, so the body takes at least 200
                    // ms and a poll every 5 ms can see it part done.
                    std::this_thread::sleep_for(20ms);
                    const std::string bytes = Big().substr(offset, size_t{64} * 1024);
                    return !_server.Stopping() && sink.write(bytes.data(), bytes.size());
                };
                if (withLength) {
                    // With the length given, the server stops asking for pieces once all bytes are
                    // sent, so this branch needs no sink.done().
                    response.set_content_provider(
                        Big().size(), "application/octet-stream",
                        [piece](size_t offset, size_t, httplib::DataSink& sink) { return piece(offset, sink); });
                } else {
                    response.set_chunked_content_provider("application/octet-stream",
                                                          [piece](size_t offset, httplib::DataSink& sink) {
                                                              // Without a length the provider must mark the end
                                                              // itself. The check comes before piece(), which
                                                              // would otherwise send an empty string at offset
                                                              // 655360.
                                                              if (offset >= Big().size()) {
                                                                  sink.done();
                                                                  return true;
                                                              }
                                                              return piece(offset, sink);
                                                          });
                }
            };
        };
        routes.Get("/big", slowBody(true));
        routes.Get("/big-chunked", slowBody(false));
        // Started last, so every route is in place before the first request can come in.
        _server.Start();
    }

    static const std::string& Big() {
        // Built once, on first use. Server threads and the test thread both call this, and the
        // initialisation of a local static is thread-safe.
        static const std::string bytes = [] {
            std::string text(size_t{640} * 1024, '\0');
            for (size_t at = 0; at < text.size(); ++at) {
                // The cast keeps the low eight bits: byte 1 is 7919 >> 3 = 989, stored as 0xDD,
                // and byte 2 is 1979, stored as 0xBB. Neighbours differ, so a body shifted by a
                // byte does not compare equal.
                text[at] = char((at * 7919) >> 3);
            }
            return text;
        }();
        return bytes;
    }

    // Members are destroyed in reverse order, so the client goes first and ends its transfers
    // while the server still exists.
    LoopbackServer _server;
    HttpClient _client;
};

TEST_F(HttpClientTest, PostSendsRawBytesAndHeadersAndTheResultArrivesOnlyInPoll) {
    std::string body = "{\"no\":1}";
    // Every byte value, zero included, eight times over. Code that took the body for a C string
    // would cut it at the first zero; the full length is 8 + 2048 = 2056.
    for (int byte = 0; byte < 256 * 8; ++byte) {
        body.push_back(char(byte));
    }
    const auto transfer = _client.Send({.method = "POST",
                                        .url = _server.Url("/echo"),
                                        .headers = {{"X-Custom", "true"}},
                                        .body = body,
                                        .timeoutSeconds = 15});
    EXPECT_TRUE(_client.IsBusy());
    // The exchange is over long before this, yet nothing shows until the frame's poll.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(transfer->KeepWaiting());
    // Status 0 stands for "no response", both while waiting and after a failure.
    EXPECT_EQ(transfer->Status(), 0);
    EXPECT_EQ(_client.InFlight(), 1u);

    // One poll is enough to deliver status, headers and body together, as the exchange ended
    // during the sleep.
    _client.Poll();
    ASSERT_EQ(transfer->Outcome(), HttpOutcome::Response) << transfer->ErrorText();
    EXPECT_FALSE(_client.IsBusy());
    EXPECT_EQ(transfer->Status(), 200);
    EXPECT_EQ(transfer->Body(), body);
    // Asked for in lower case although the server set X-Seen-Custom: header names are matched
    // without regard to case.
    EXPECT_EQ(transfer->Header("x-seen-custom"), "true");
    EXPECT_EQ(transfer->Header("X-Seen-Method"), "POST");
    EXPECT_EQ(transfer->Header("content-length"), std::to_string(body.size()));
    EXPECT_EQ(transfer->Header("X-Missing"), "");
    EXPECT_EQ(transfer->Progress(), 1.0);
}

TEST_F(HttpClientTest, ConcurrentTransfersKeepTheirOwnAnswers) {
    std::vector<std::shared_ptr<HttpTransfer>> transfers;
    transfers.reserve(6);
    for (int each = 0; each < 6; ++each) {
        // Length and letter both depend on the index, from an empty body for 0 to 5000 times 'f'
        // for 5, so a swapped answer cannot go unseen.
        transfers.push_back(_client.Send({.method = "POST",
                                          .url = _server.Url("/echo"),
                                          .body = std::string(static_cast<size_t>(each) * 1000, char('a' + each))}));
    }
    for (int each = 0; each < 6; ++each) {
        // Later transfers may have ended while an earlier one was polled; the helper then returns
        // at once.
        PollUntilDone(_client, *transfers[each]);
        ASSERT_EQ(transfers[each]->Outcome(), HttpOutcome::Response) << each;
        EXPECT_EQ(transfers[each]->Body(), std::string(static_cast<size_t>(each) * 1000, char('a' + each)));
    }
}

TEST_F(HttpClientTest, ErrorStatusesAreResponsesWithTheirBodies) {
    // Outcome tells only whether a response came. Callers must look at Status to find out that a
    // 404 or 503 is an error.
    for (const int status : {201, 400, 404, 409, 500, 503}) {
        const auto transfer = _client.Send({.url = _server.Url("/status/" + std::to_string(status))});
        PollUntilDone(_client, *transfer);
        EXPECT_EQ(transfer->Outcome(), HttpOutcome::Response) << status;
        EXPECT_EQ(transfer->Status(), status);
        EXPECT_EQ(transfer->Body(), "status " + std::to_string(status));
    }
}

TEST_F(HttpClientTest, FailuresAreToldApart) {
    // A socket that is bound but does not listen refuses connections, and its port stays taken meanwhile.
    const int closed = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free one; getsockname below then reads back which it was.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    ASSERT_EQ(::bind(closed, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(closed, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/echo";

    // Both bounds are in seconds: atLeast catches a limit that fires too early, atMost one that
    // fires late or not at all.
    struct Case {
        HttpRequest request;
        HttpOutcome outcome;
        double atLeast;
        double atMost;
    };
    // The trickle case sets both limits. A byte every 50 ms keeps restarting the 0.5 s stall
    // limit, so only the 0.6 s limit on the whole transfer can end it.
    const Case cases[] = {
        {{.method = "POST", .url = refusedUrl, .body = "x", .timeoutSeconds = 15}, HttpOutcome::ConnectionFailed, 0, 5},
        {{.url = _server.Url("/stall"), .stallSeconds = 0.5}, HttpOutcome::Stalled, 0.5, 2.5},
        {{.url = _server.Url("/trickle"), .timeoutSeconds = 0.6, .stallSeconds = 0.5}, HttpOutcome::TimedOut, 0.6, 3},
        // Only the web's schemes are fetched, whatever address a server names.
        {{.url = "file:///etc/passwd"}, HttpOutcome::ConnectionFailed, 0, 5},
    };
    for (const Case& each : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto transfer = _client.Send(each.request);
        PollUntilDone(_client, *transfer);
        const double took = SecondsSince(start);
        // Compared by name, so a mismatch prints words and not enum numbers.
        EXPECT_EQ(OutcomeName(transfer->Outcome()), OutcomeName(each.outcome)) << each.request.url;
        // The stalled and trickling responses had already begun, yet a failed transfer shows
        // neither their status nor the bytes that came.
        EXPECT_EQ(transfer->Status(), 0) << each.request.url;
        EXPECT_EQ(transfer->Body(), "") << each.request.url;
        EXPECT_FALSE(transfer->ErrorText().empty()) << each.request.url;
        EXPECT_GE(took, each.atLeast) << each.request.url;
        EXPECT_LE(took, each.atMost) << each.request.url;
    }
    ::close(closed);
}

TEST_F(HttpClientTest, CancelEndsATransferAtOnce) {
    const auto transfer = _client.Send({.url = _server.Url("/trickle")});
    std::this_thread::sleep_for(100ms);
    _client.Poll();
    EXPECT_TRUE(transfer->KeepWaiting());
    // Takes effect without a Poll: outcome and busy state are checked straight after.
    transfer->Cancel();
    EXPECT_EQ(transfer->Outcome(), HttpOutcome::Cancelled);
    EXPECT_FALSE(_client.IsBusy());
    std::this_thread::sleep_for(100ms);
    // The server had more bytes to send in the meantime; a later poll must not replace the outcome
    // already set.
    _client.Poll();
    EXPECT_EQ(transfer->Outcome(), HttpOutcome::Cancelled);
    EXPECT_EQ(transfer->Status(), 0);
}

TEST_F(HttpClientTest, ProgressRisesWithTheBody) {
    const auto transfer = _client.Send({.url = _server.Url("/big"), .stallSeconds = 15});
    const std::vector<double> progress = PollUntilDone(_client, *transfer);
    ASSERT_EQ(transfer->Outcome(), HttpOutcome::Response) << transfer->ErrorText();
    EXPECT_EQ(transfer->Body(), Big());
    EXPECT_EQ(transfer->TotalBytes(), int64_t(Big().size()));
    EXPECT_EQ(transfer->BytesReceived(), int64_t(Big().size()));
    // Equal neighbours are allowed, since several polls fall between two pieces.
    EXPECT_TRUE(std::ranges::is_sorted(progress));
    // Ten pieces give up to nine values strictly between 0 and 1; asking for three leaves room for
    // a slow machine.
    EXPECT_GE(std::count_if(progress.begin(), progress.end(), [](double value) { return value > 0 && value < 1; }), 3)
        << "the frames saw no partial progress";

    const auto chunked = _client.Send({.url = _server.Url("/big-chunked")});
    bool sawPartBytes = false;
    while (chunked->KeepWaiting()) {
        _client.Poll();
        // KeepWaiting is read again after the poll, so bytes that show only once the transfer has
        // ended do not count as partial.
        sawPartBytes = sawPartBytes || (chunked->BytesReceived() > 0 && chunked->KeepWaiting());
        EXPECT_EQ(chunked->TotalBytes(), std::nullopt);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(sawPartBytes);
    EXPECT_EQ(chunked->Body(), Big());
}

TEST(HttpClient, TransfersStillRunningWhenTheClientEndsAreCancelled) {
    LoopbackServer server;
    server.Routes().Get("/slow", [&server](const httplib::Request&, httplib::Response& response) {
        // Holds the answer back for up to 3 s, far beyond the 50 ms the client lives after
        // sending.
        for (int wait = 0; wait < 300 && !server.Stopping(); ++wait) {
            std::this_thread::sleep_for(10ms);
        }
        response.set_content("late", "text/plain");
    });
    server.Start();
    // Declared outside the block, so the transfer outlives its client and can still be asked for
    // its outcome.
    std::shared_ptr<HttpTransfer> transfer;
    {
        HttpClient client;
        transfer = client.Send({.url = server.Url("/slow")});
        std::this_thread::sleep_for(50ms);
    }
    // Nobody called Poll or Cancel, so the client's destructor alone must have ended the transfer.
    EXPECT_EQ(transfer->Outcome(), HttpOutcome::Cancelled);
}

}  // namespace
}  // namespace Vesk
