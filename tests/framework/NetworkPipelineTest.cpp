/*
 * Sends real HTTP requests through the root's network manager to a loopback server and checks both
 * ends: what the server received and what the caller's yield reports. Each test queues requests,
 * steps frames in real time until a yield stops waiting, then reads the yield, the shared
 * SessionData and the server's record. Server handlers run off the test's thread, so their record
 * is kept under a mutex. Fake screen and blocker components stand under the root, so the tests can
 * watch the error flow and close the screen themselves.
 */
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/Log.h"
#include "core/StringExtension.h"
#include "data/Constants.h"
#include "data/api/PackageUtil.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/LoopbackServer.h"
#include "engine/Node.h"
#include "framework/FrameworkFixture.h"
#include "framework/IBlockerManager.h"
#include "framework/INetworkErrorScreen.h"
#include "framework/NetworkYield.h"

namespace Vesk {
namespace {

using Testing::LoopbackServer;

// The message that the tests read comes from the base; this adds one number to tell replies apart.
struct TestApiRes : NetworkResponse {
    int32_t value = 0;
    VESK_FIELDS_BASE(NetworkResponse, value)
};

// The path is a template argument, so each route gets its own request type with its own constant
// parameters. SESSION set to false turns off both encryption and the session id, which is what the
// login needs.
template <const char* PATH, bool SESSION = true>
struct TestApiReq : NetworkRequest {
    using Response = TestApiRes;
    static constexpr RequestParam REQUEST_PARAM{
        .path = PATH, .crypt = SESSION, .compress = true, .useSession = SESSION};
    int32_t value = 0;
    VESK_FIELDS_BASE(NetworkRequest, value)
};

// Named arrays and not literals, because a string literal cannot be a template argument.
constexpr char OK_PATH[] = "/api/v1/test/ok";
constexpr char LOGIN_PATH[] = "/api/v1/login";
constexpr char SLOW_FIRST_PATH[] = "/api/v1/test/slow-first";
constexpr char CONFLICT_PATH[] = "/api/v1/test/conflict";
constexpr char FAILURE_PATH[] = "/api/v1/test/failure";
constexpr char MAINTENANCE_PATH[] = "/api/v1/test/maintenance";
constexpr char GARBLED_PATH[] = "/api/v1/test/garbled";
constexpr char EMPTY_PATH[] = "/api/v1/test/empty";
constexpr char WRONG_RECORD_PATH[] = "/api/v1/test/wrong-record";
constexpr char RESOURCE_PATH[] = "/api/v1/test/resource";
constexpr char CLIENT_PATH[] = "/api/v1/test/client";
constexpr char SECRET_PATH[] = "/api/v1/test/secret";

// The key the server pairs with session "S2"; a test must also install it in the network manager
// for the two ends to agree.
const std::array<uint8_t, 16> SESSION_KEY = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

/// What the server saw of one request.
struct Seen {
    std::string path;
    std::string event;  // "begin" or "end"
    // Stays null when the body cannot be inflated, and becomes a discarded value when the text is
    // not JSON.
    nlohmann::json body;
    size_t bodySize = 0;
    bool hasSession = false;
    // The header values as text. A header that was not sent reads as empty, which is how a first
    // attempt is told from a resend.
    std::string session, retry, appVersion, platform, client;
};

/// The fake network-error screen and blocker of the root: they record what the root asked of them.
class FakeErrorScreen final : public Component, public INetworkErrorScreen {
public:
    void Init() override {
        // Counted, so a test can tell a screen shown once from one shown again.
        ++inits;
        shown = true;
    }
    bool IsShow() const override { return shown; }
    int inits = 0;
    // A test sets this to false to play the user closing the screen, which lets the waiting flow
    // go on.
    bool shown = false;
};

class FakeBlocker final : public Component, public IBlockerManager {
public:
    bool IsShow(const BlockKey& key) const override { return keys.contains(key); }
    int GetKeyCount() const override { return static_cast<int>(keys.size()); }
    // The keys form a set, so showing the same key twice counts once and one hide removes it.
    void ShowBlocker(const BlockKey& key, bool) override { keys.insert(key); }
    bool HideBlocker(const BlockKey& key) override { return keys.erase(key) > 0; }
    // Finishes at once with no fade, so tests need no extra frames for it.
    Routine<> BlackOut(bool isBlackOut) override {
        BlackOutImmediate(isBlackOut);
        co_return;
    }
    void BlackOutImmediate(bool isBlackOut) override {
        blackOut = isBlackOut;
        if (isBlackOut) {
            // The black-out holds a key of its own, the blocker's address, so it counts in
            // GetKeyCount beside the callers' keys. With "page" shown and the black-out on, the
            // count is 2.
            keys.insert(BlockKey{static_cast<const void*>(this)});
        } else {
            keys.erase(BlockKey{static_cast<const void*>(this)});
        }
    }
    bool IsShowBlackOut() const override { return blackOut; }
    void ShowHighlight(HighlightType, glm::vec2, glm::vec2, bool, bool) override { highlight = true; }
    void HideHighlight() override { highlight = false; }
    bool IsHighlightShow() const override { return highlight; }
    bool IsHighlightShowInFrontOfPopups() const override { return highlight; }
    // Drops the keys and leaves the black-out and highlight flags as they are. A test that finds
    // both flags down therefore knows the root lowered them by separate calls.
    void ForceClear() override { keys.clear(); }
    std::set<BlockKey> keys;
    bool blackOut = false;
    bool highlight = false;
};

/// A screen's routine that sends one request and, on an error, waits on the network-error flow as every service
/// routine does.
class Caller final : public Component {
public:
    template <class R>
    Routine<> Call(R req) {
        auto yield = GameManager::Instance()->networkManager()->Send(std::move(req));
        co_await yield;
        // Kept before the error is looked at, so a test can read the yield while the error screen
        // is still up.
        last = yield;
        if (yield->IsError()) {
            co_await GameManager::Instance()->ShowNetworkError();
        }
        resumedAfterError = true;
    }
    /// Waits on a request sent elsewhere and notes the frame it went on in.
    Routine<> Await(std::shared_ptr<NetworkYield<TestApiRes>> yield) {
        co_await yield;
        resumedInFrame = Time::FrameCount();
    }
    std::shared_ptr<NetworkYield<TestApiRes>> last;
    bool resumedAfterError = false;
    // Below zero until the routine has gone on, which tests use as the sign that it has not.
    int64_t resumedInFrame = -1;
};

class NetworkPipelineTest : public Testing::FrameworkTest {
public:
    void SetUp() override {
        FrameworkTest::SetUp();
        PackageUtil::SetAppVersion("1.9.9");
        // One request per connection, so no request depends on a connection left open by an
        // earlier one.
        _server.Routes().set_keep_alive_max_count(1);
        SetUpRoutes();
        // The routes are in place before the server starts, and the server name is built after it,
        // from the port it is listening on.
        _server.Start();
        Constants::SERVER_NAME = "http://127.0.0.1:" + std::to_string(_server.Port());
        // The root is the standard one with the two fakes added beneath it, and the pointers are
        // kept for the tests.
        GameManager::InstantiateRootTemplate([this]() -> Node& {
            Node& root = GameManager::StandardRoot();
            screen = &Node::Create("NetworkErrorCanvas", &root).AddComponent<FakeErrorScreen>();
            blocker = &Node::Create("BlockerManager", &root).AddComponent<FakeBlocker>();
            return root;
        });
        // Made after the root, like any screen, so its routines start later than the root's own.
        caller = &Node::Create("Screen").AddComponent<Caller>();
        // Tells whether the caller still exists after a scene change, when the plain pointer may
        // no longer be used.
        callerRef = caller;
        Frames(1);
    }
    void TearDown() override {
        // The handlers use this fixture's mutex and list, so the server stops before anything else
        // is taken down.
        _server.Stop();
        Constants::SERVER_NAME.clear();
        FrameworkTest::TearDown();
    }

    /// The key the server uses for a session id; before login (no session) the zero key.
    static ByteView KeyFor(const std::string& session) {
        static constexpr std::array<uint8_t, 16> ZERO{};
        // Every id but "S2" gets the same key as no session at all. Both arrays are static, so the
        // returned view stays valid.
        return session == "S2" ? ByteView(SESSION_KEY.data(), 16) : ByteView(ZERO.data(), 16);
    }

    static std::string Frame(const nlohmann::json& json, bool crypt, const std::string& session) {
        // Deflated first and encrypted second; Record undoes the two in the opposite order.
        Bytes body = CompressExtension::Compress(AsBytes(json.dump()));
        if (crypt) {
            body = CryptUtil::Encrypt(body, KeyFor(session), CryptUtil::AES_DEFAULT_IV());
        }
        return {body.begin(), body.end()};
    }

    Seen Record(const httplib::Request& request, bool crypt) {
        Seen seen;
        seen.path = request.path;
        seen.event = "begin";
        // The size as it came over the wire, before decryption, so a test can check for whole
        // cipher blocks.
        seen.bodySize = request.body.size();
        seen.hasSession = request.has_header("X-ZUBOQX-SESSION-ID");
        seen.session = request.get_header_value("X-ZUBOQX-SESSION-ID");
        seen.retry = request.get_header_value("X-ZUBOQX-RETRY");
        seen.appVersion = request.get_header_value("X-ZUBOQX-APP-VERSION");
        seen.platform = request.get_header_value("X-ZUBOQX-PLATFORM");
        seen.client = request.get_header_value("X-ZUBOQX-CLIENT");
        Bytes data(request.body.begin(), request.body.end());
        if (crypt) {
            // The key depends on the session id in this very request, so the header has to be read
            // first.
            data = CryptUtil::Decrypt(data, KeyFor(seen.session), CryptUtil::AES_DEFAULT_IV());
        }
        if (auto inflated = CompressExtension::Decompress(data)) {
            // Parsed without exceptions, so text that is not JSON does not throw inside the
            // server's handler.
            seen.body = nlohmann::json::parse(AsText(*inflated), nullptr, false);
        }
        // Decoding is done by now, so the lock is held just for the append.
        const std::lock_guard lock(_mutex);
        _seen.push_back(seen);
        return seen;
    }
    // Called by the echo routes alone; the other routes leave a single "begin" for each request.
    void End(const std::string& path) {
        const std::lock_guard lock(_mutex);
        _seen.push_back({.path = path, .event = "end"});
    }
    std::vector<Seen> SeenRequests() {
        // Hands out a copy, as handlers may still be adding entries while the test reads.
        const std::lock_guard lock(_mutex);
        return _seen;
    }

    void SetUpRoutes() {
        auto& routes = _server.Routes();
        // Makes a handler that sends back the request's own value, or -1 if there was none. The
        // settings are captured by value because the handler outlives this function.
        auto echo = [this](bool crypt, std::chrono::milliseconds delay) {
            return [this, crypt, delay](const httplib::Request& request, httplib::Response& response) {
                const Seen seen = Record(request, crypt);
                std::this_thread::sleep_for(delay);
                response.set_content(Frame({{"message", "ok " + request.path}, {"value", seen.body.value("value", -1)}},
                                           crypt, seen.session),
                                     "application/octet-stream");
                // Noted before the handler returns, and so before the reply leaves. By the time
                // the client has its answer, the "end" is already in the list.
                End(request.path);
            };
        };
        // The 150 ms keep a request open long enough that a second one sent alongside it would
        // show up between its begin and end.
        routes.Post(OK_PATH, echo(true, std::chrono::milliseconds(150)));
        routes.Post(LOGIN_PATH, echo(false, std::chrono::milliseconds(0)));
        routes.Post(SLOW_FIRST_PATH, [this](const httplib::Request& request, httplib::Response& response) {
            const Seen seen = Record(request, true);
            // The first attempt waits up to 100 times 10 ms, about a second, against a time-out of
            // 0.3 s. A stopping server cuts the wait short. The resend carries the retry header
            // and is answered at once.
            if (seen.retry.empty()) {
                // Longer than the shortened time-out: the client gives up and resends.
                for (int wait = 0; wait < 100 && !_server.Stopping(); ++wait) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            response.set_content(Frame({{"message", "late"}, {"value", 7}}, true, seen.session),
                                 "application/octet-stream");
        });
        // Makes a handler with a fixed status, body and optional error code. An empty code sends
        // no header at all.
        auto status = [this](int code, nlohmann::json body, std::string errorCode) {
            return [this, code, body, errorCode](const httplib::Request& request, httplib::Response& response) {
                const Seen seen = Record(request, true);
                response.status = code;
                if (!errorCode.empty()) {
                    response.set_header("X-ZUBOQX-ERROR-CODE", errorCode);
                }
                response.set_content(Frame(body, true, seen.session), "application/octet-stream");
            };
        };
        routes.Post(CONFLICT_PATH, status(409, {{"message", "used"}, {"value", 3}}, "3001"));
        // The code "x" is not a number; the yield is expected to report 0 for it, where "3001"
        // above gives 3001.
        routes.Post(FAILURE_PATH, status(500, {{"message", "boom"}}, "x"));
        // Frames and parses well, but the value is text where the record has a number, so the
        // reply does not count as read.
        routes.Post(WRONG_RECORD_PATH, status(200, {{"message", "ok"}, {"value", "not a number"}}, ""));
        routes.Post(MAINTENANCE_PATH, [this](const httplib::Request& request, httplib::Response& response) {
            Record(request, true);
            response.status = 503;
            response.set_header("X-ZUBOQX-MASTER-JSON-VERSION", "9");
            // Plain JSON, neither deflated nor encrypted, unlike the framed replies of the other
            // routes.
            response.set_content(R"({"maintenanceUrl":"https://example.test/m","firstRelease":true})",
                                 "application/json");
        });
        routes.Post(GARBLED_PATH, [this](const httplib::Request& request, httplib::Response& response) {
            Record(request, true);
            response.set_content("this is not a framed body", "application/octet-stream");
        });
        // A status of 200 with no body at all, which must count as an error and not as an empty
        // result.
        routes.Post(EMPTY_PATH, [this](const httplib::Request& request, httplib::Response& response) {
            Record(request, true);
            response.status = 200;
        });
        routes.Post(RESOURCE_PATH, [this](const httplib::Request& request, httplib::Response& response) {
            const Seen seen = Record(request, true);
            response.set_header("X-ZUBOQX-MASTER-JSON-VERSION", "5");
            response.set_content(Frame({{"message", "ok"}}, true, seen.session), "application/octet-stream");
        });
        routes.Post(SECRET_PATH, [this](const httplib::Request& request, httplib::Response& response) {
            const Seen seen = Record(request, true);
            response.set_content(Frame({{"message", "ok"},
                                        {"value", 1},
                                        {"uuid", "UUID-SECRET"},
                                        {"session_id", "SESSION-SECRET"},
                                        {"transfer_code", "TRANSFER-SECRET"}},
                                       true, seen.session),
                                 "application/octet-stream");
        });
        routes.Post(CLIENT_PATH, [this](const httplib::Request& request, httplib::Response& response) {
            const Seen seen = Record(request, true);
            // Newer than the app's 1.9.9 when compared number by number, as 10 is above 9.
            // Compared as text it would seem older.
            response.set_header("X-ZUBOQX-REQUIRE-VERSION", "1.10.0");
            response.set_content(Frame({{"message", "ok"}}, true, seen.session), "application/octet-stream");
        });
    }

    FakeErrorScreen* screen = nullptr;
    FakeBlocker* blocker = nullptr;
    Caller* caller = nullptr;
    Ref<Caller> callerRef;

private:
    LoopbackServer _server;
    // Guards _seen, which the server's handlers write and the test's thread reads.
    std::mutex _mutex;
    std::vector<Seen> _seen;
};

TEST_F(NetworkPipelineTest, RequestsRunOneAtATimeInOrderAndReadTheSessionWhenTheirTurnComes) {
    // All three requests are queued while this id is set. Finding "S2" on the later ones proves
    // the id is read at sending, not at queueing.
    SessionData::Instance().sessionId = "S1";
    INetworkManager& network = *GameManager::Instance()->networkManager();
    auto first = network.Send(TestApiReq<LOGIN_PATH, false>{.value = 1});
    auto second = network.Send(TestApiReq<OK_PATH>{.value = 2});
    auto third = network.Send(TestApiReq<OK_PATH>{.value = 3});

    // The login answers; only then may the session and key change, and the later requests must carry the new ones.
    ASSERT_TRUE(RunUntil([&] { return !first->KeepWaiting(); }));
    // No frame runs between the login's end and these two lines, so the waiting requests meet the
    // new id and the new key together. One without the other would leave the server with the wrong
    // key.
    SessionData::Instance().sessionId = "S2";
    NetworkManager::CRYPT_KEY = SESSION_KEY;
    ASSERT_TRUE(RunUntil([&] { return !third->KeepWaiting(); }));

    for (const auto& [yield, value] : {std::pair{first, 1}, std::pair{second, 2}, std::pair{third, 3}}) {
        EXPECT_FALSE(yield->IsError()) << value;
        EXPECT_EQ(yield->GetStatusCode(), 200);
        EXPECT_EQ(yield->GetResult().value, value);
    }
    // Holds the message of the last reply, so the login's own message has been replaced.
    EXPECT_EQ(SessionData::Instance().lastConnectionResult, std::string("ok ") + OK_PATH);

    const std::vector<Seen> seen = SeenRequests();
    // Three requests give three pairs, so the begins, which carry the headers and bodies, stand at
    // 0, 2 and 4.
    ASSERT_EQ(seen.size(), 6U);
    // Never two at once: each ends before the next begins, in the order sent, numbered from 1.
    const std::vector<std::string> events = {"begin", "end", "begin", "end", "begin", "end"};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].event, events[i]) << i;
    }
    EXPECT_EQ(seen[0].path, LOGIN_PATH);
    EXPECT_EQ(seen[0].body.value("no", 0), 1);
    EXPECT_EQ(seen[2].body.value("no", 0), 2);
    EXPECT_EQ(seen[4].body.value("no", 0), 3);
    EXPECT_EQ(seen[4].body.value("value", 0), 3);

    // The login goes out deflated only and without a session; the others encrypted under the session's key, in
    // whole blocks, with the session id it had when their turn came.
    EXPECT_FALSE(seen[0].hasSession);
    EXPECT_TRUE(seen[2].hasSession);
    EXPECT_EQ(seen[2].session, "S2");
    // AES works in blocks of 16 bytes, so an encrypted body has a length that divides by 16.
    EXPECT_EQ(seen[2].bodySize % 16, 0U);
    for (const size_t i : {size_t{0}, size_t{2}}) {
        EXPECT_EQ(seen[i].retry, "");
        EXPECT_EQ(seen[i].appVersion, "1.9.9");
        EXPECT_EQ(seen[i].platform, std::to_string(PackageUtil::GetZuboQxPlatformNumber()));
        EXPECT_EQ(seen[i].client, "true");
    }
}

TEST_F(NetworkPipelineTest, AScreenWaitingOnARequestGoesOnInTheFrameTheRequestEnds) {
    // A screen's routine is started after the root's, as every screen is: the request must still end before that
    // routine is looked at in the same frame, or every screen that waits on the server shows a frame late.
    auto yield = GameManager::Instance()->networkManager()->Send(TestApiReq<OK_PATH>{.value = 4});
    caller->StartRoutine(caller->Await(yield));
    Frames(1);
    EXPECT_EQ(http.InFlight(), 1U) << "a queued request goes out in the next frame";
    int64_t endedInFrame = -1;
    ASSERT_TRUE(RunUntil([&] {
        // Looked at as frames are stepped, so this notes the first frame in which the request is
        // seen to have ended. The caller must have gone on in that same frame, not the one after.
        if (!yield->KeepWaiting() && endedInFrame < 0) {
            endedInFrame = Time::FrameCount();
        }
        return caller->resumedInFrame >= 0;
    }));
    EXPECT_FALSE(yield->IsError());
    EXPECT_EQ(yield->GetResult().value, 4);
    EXPECT_EQ(caller->resumedInFrame, endedInFrame);
}

TEST_F(NetworkPipelineTest, ATimeOutIsResentOnceWithTheSameNumber) {
    // Well below the second that the route holds back its first answer; the base SetUp puts the
    // usual value back for the next test.
    NetworkManager::timeoutSeconds = 0.3;
    auto yield = GameManager::Instance()->networkManager()->Send(TestApiReq<SLOW_FIRST_PATH>{.value = 9});
    ASSERT_TRUE(RunUntil([&] { return !yield->KeepWaiting(); }));

    EXPECT_FALSE(yield->IsError());
    EXPECT_FALSE(yield->IsConnectionError());
    // The request sent 9, so 7 can only be the route's own answer.
    EXPECT_EQ(yield->GetResult().value, 7);
    std::vector<Seen> seen = SeenRequests();
    // This route notes no end, so two entries are two attempts. Both carry number 1: a resend
    // keeps its number, which lets the server recognise it.
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].retry, "");
    EXPECT_EQ(seen[1].retry, "true");
    EXPECT_EQ(seen[0].body.value("no", 0), 1);
    EXPECT_EQ(seen[1].body.value("no", 0), 1);
}

TEST_F(NetworkPipelineTest, NoConnectionTwiceIsAConnectionErrorThatReturnsToTheTitle) {
    Constants::SERVER_NAME = "http://127.0.0.1:1";  // nothing listens there
    blocker->ShowBlocker(std::string("page"), true);
    blocker->ShowHighlight(HighlightType::RECTANGLE, {}, {}, false, false);
    blocker->BlackOutImmediate(true);
    // Time is stopped as a paused page might leave it; the error flow must still get through and
    // set it running again.
    Time::SetTimeScale(0);
    caller->StartRoutine(caller->Call(TestApiReq<OK_PATH>{}));
    ASSERT_TRUE(RunUntil([&] { return screen->inits == 1; }));

    EXPECT_TRUE(caller->last->IsConnectionError());
    EXPECT_TRUE(caller->last->IsError());
    // No answer came back, so there is no HTTP status to report.
    EXPECT_EQ(caller->last->GetStatusCode(), 0);
    EXPECT_EQ(blocker->GetKeyCount(), 0);  // cleared as the screen came up

    // The flow waits until the screen is closed, and the way back to the title begins after that.
    screen->shown = false;
    Frames(3);
    EXPECT_EQ(scenesBuilt, std::vector<std::string>{"TitleScene"});
    // The title is left able to take input, and the caller, in the scene that ended, never went on.
    EXPECT_EQ(blocker->GetKeyCount(), 0);
    EXPECT_FALSE(blocker->IsHighlightShow());
    EXPECT_FALSE(blocker->IsShowBlackOut());
    EXPECT_EQ(Time::TimeScale(), 1.0);
    // The old scene took its nodes with it, so the reference is empty. The plain caller pointer
    // must not be used from here on.
    EXPECT_FALSE(callerRef);
}

TEST_F(NetworkPipelineTest, ReturnToTitleSceneLeavesTheTitleAbleToTakeInput) {
    blocker->ShowBlocker(std::string("page"), true);
    blocker->ShowHighlight(HighlightType::CIRCLE, {}, {}, false, true);
    blocker->BlackOutImmediate(true);
    Time::SetTimeScale(0);
    GameManager::Instance()->ReturnToTitleScene();
    // Checked before any frame has run: the blockers, highlight, black-out and time scale are put
    // right within the call, while the title scene is built in the frame after.
    EXPECT_EQ(blocker->GetKeyCount(), 0);
    EXPECT_FALSE(blocker->IsHighlightShow());
    EXPECT_FALSE(blocker->IsShowBlackOut());
    EXPECT_EQ(Time::TimeScale(), 1.0);
    Frames(1);
    EXPECT_EQ(scenesBuilt, std::vector<std::string>{"TitleScene"});
}

TEST_F(NetworkPipelineTest, AReplyIsLoggedByPathStatusAndLengthOnly) {
    std::vector<std::string> lines;
    Log::SetEnabled(true);
    Log::SetSink([&lines](std::string_view line) { lines.emplace_back(line); });
    // The id contains the searched word too, so a logged request header would be caught as well as
    // a logged reply.
    SessionData::Instance().sessionId = "SESSION-ID-SECRET";
    auto yield = GameManager::Instance()->networkManager()->Send(TestApiReq<SECRET_PATH>{.value = 1});
    ASSERT_TRUE(RunUntil([&] { return !yield->KeepWaiting(); }));
    // The sink writes to a local list, so it is removed before that list goes out of scope.
    Log::SetSink({});
    Log::SetEnabled(false);

    ASSERT_FALSE(yield->IsError());
    bool summary = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        // Path, status and length must stand together on one line; spread over several lines they
        // do not count.
        summary =
            summary || (line.find(SECRET_PATH) != std::string::npos && line.find("status=200") != std::string::npos &&
                        line.find("length=") != std::string::npos);
    }
    EXPECT_TRUE(summary) << "no line gives the reply's path, status and length";
}

struct StatusCase {
    const char* name;
    // A function and not a request, because each path has a request type of its own.
    std::function<std::shared_ptr<NetworkYield<TestApiRes>>(INetworkManager&)> send;
    int32_t status;
    // Whether a record could be read from the body, which is separate from success: the 409 is an
    // error and still has its message and code.
    bool parsed;
    int32_t errorCode;
    std::string message;
};

TEST_F(NetworkPipelineTest, EveryStatusButAReadable200IsAnErrorThatShowsTheErrorScreen) {
    const std::vector<StatusCase> cases = {
        {"conflict", [](INetworkManager& n) { return n.Send(TestApiReq<CONFLICT_PATH>{}); }, 409, true, 3001, "used"},
        {"server failure", [](INetworkManager& n) { return n.Send(TestApiReq<FAILURE_PATH>{}); }, 500, true, 0, "boom"},
        {"maintenance", [](INetworkManager& n) { return n.Send(TestApiReq<MAINTENANCE_PATH>{}); }, 503, false, 0, ""},
        {"garbled 200", [](INetworkManager& n) { return n.Send(TestApiReq<GARBLED_PATH>{}); }, 200, false, 0, ""},
        {"empty 200", [](INetworkManager& n) { return n.Send(TestApiReq<EMPTY_PATH>{}); }, 200, false, 0, ""},
        {"wrong record 200", [](INetworkManager& n) { return n.Send(TestApiReq<WRONG_RECORD_PATH>{}); }, 200, false, 0,
         ""},
    };
    for (const StatusCase& each : cases) {
        SCOPED_TRACE(each.name);
        // The last message and the version status are shared by all requests, so each case starts
        // from a fresh session.
        SessionData::Clear();
        scenesBuilt.clear();
        // The server's record grows over the cases, so resends are counted from here. These routes
        // add one entry per request, and a second entry would mean a resend.
        const size_t seenBefore = SeenRequests().size();
        auto yield = each.send(*GameManager::Instance()->networkManager());
        ASSERT_TRUE(RunUntil([&] { return !yield->KeepWaiting(); }));
        // An answer with any status is never sent again.
        const std::vector<Seen> seen = SeenRequests();
        ASSERT_EQ(seen.size(), seenBefore + 1);
        EXPECT_EQ(seen.back().retry, "");
        EXPECT_TRUE(yield->IsError());
        EXPECT_FALSE(yield->IsConnectionError());
        EXPECT_EQ(yield->GetStatusCode(), each.status);
        EXPECT_EQ(yield->HasResult(), each.parsed);
        EXPECT_EQ(yield->GetErrorCode(), each.errorCode);
        // The result can be asked for even when nothing was read; its message is then empty.
        EXPECT_EQ(yield->GetResult().message, each.message);
        EXPECT_EQ(SessionData::Instance().lastConnectionResult, each.message);
        // With a cleared session even the maintenance reply's version 9 leaves the status valid.
        // Once the known version is set to 3 below, the same reply makes it invalid.
        EXPECT_EQ(SessionData::Instance().networkStatus.Status, NetworkStatus::VersionStatus::VALID);
    }
    // The maintenance reply is kept for the error screen, and its version header is judged like any other.
    SessionData::Clear();
    SessionData::Instance().networkStatus.MasterJsonVersion = 3;
    auto& maintenance = Node::Create("Maintenance").AddComponent<Caller>();
    // Compared with the count so far, so the check does not depend on what the cases above did.
    const int before = screen->inits;
    maintenance.StartRoutine(maintenance.Call(TestApiReq<MAINTENANCE_PATH>{}));
    ASSERT_TRUE(RunUntil([&] { return screen->inits == before + 1; }));
    EXPECT_EQ(SessionData::Instance().networkStatus.Maintenance.maintenanceUrl, "https://example.test/m");
    EXPECT_TRUE(SessionData::Instance().networkStatus.Maintenance.firstRelease);
    EXPECT_EQ(SessionData::Instance().networkStatus.Status, NetworkStatus::VersionStatus::INVALID_RESOURCE_VERSION);
    screen->shown = false;
    Frames(3);
    EXPECT_EQ(scenesBuilt, std::vector<std::string>{"TitleScene"});
}

TEST_F(NetworkPipelineTest, VersionErrorsSucceedButShowTheErrorScreenOnceInTheMainScene) {
    // The reply will announce version 5, and the difference from 3 is what marks the resources as
    // out of date.
    SessionData::Instance().networkStatus.MasterJsonVersion = 3;
    auto resource = GameManager::Instance()->networkManager()->Send(TestApiReq<RESOURCE_PATH>{});
    ASSERT_TRUE(RunUntil([&] { return !resource->KeepWaiting(); }));
    // A version error does not spoil the answer itself: the caller gets its result, and the error
    // shows in the shared status.
    EXPECT_FALSE(resource->IsError());
    EXPECT_EQ(resource->GetMasterJsonVersion(), 5);
    EXPECT_EQ(SessionData::Instance().networkStatus.Status, NetworkStatus::VersionStatus::INVALID_RESOURCE_VERSION);
    // Outside the main scene nothing is shown.
    Frames(3);
    EXPECT_EQ(screen->inits, 0);

    Engine::Instance().LoadScene("MainScene");
    // More frames than the screen needs, so that a second showing would be counted too.
    Frames(5);
    EXPECT_EQ(screen->inits, 1);
    screen->shown = false;
    Frames(3);
    EXPECT_EQ(scenesBuilt, (std::vector<std::string>{"MainScene", "TitleScene"}));

    // A client-version error: a fresh session, and the sticky status survives a later good answer.
    SessionData::Clear();
    auto client = GameManager::Instance()->networkManager()->Send(TestApiReq<CLIENT_PATH>{});
    ASSERT_TRUE(RunUntil([&] { return !client->KeepWaiting(); }));
    // A plain good answer with no version header, sent to see whether it resets the status.
    auto later = GameManager::Instance()->networkManager()->Send(TestApiReq<OK_PATH>{});
    ASSERT_TRUE(RunUntil([&] { return !later->KeepWaiting(); }));
    EXPECT_EQ(client->GetRequireClientVersion(), "1.10.0");
    EXPECT_EQ(SessionData::Instance().networkStatus.Status, NetworkStatus::VersionStatus::INVALID_CLIENT_VERSION);
    Engine::Instance().LoadScene("MainScene");
    Frames(5);
    // One more than before, so the second visit to the main scene also showed the screen once.
    EXPECT_EQ(screen->inits, 2);
}

TEST_F(NetworkPipelineTest, ForceClearDropsWaitingRequestsButNotTheRunningOne) {
    INetworkManager& network = *GameManager::Instance()->networkManager();
    auto running = network.Send(TestApiReq<OK_PATH>{.value = 1});
    auto dropped = network.Send(TestApiReq<OK_PATH>{.value = 2});
    // One frame sends the first request out and leaves the second in the queue, which is the state
    // the clear has to tell apart.
    Frames(1);
    network.ForceClear();
    ASSERT_TRUE(RunUntil([&] { return !running->KeepWaiting(); }));
    // Time enough for the second request to go out if it were still queued behind the first.
    Frames(10);
    EXPECT_FALSE(running->IsError());
    // A dropped request is never completed, not even as an error, so a routine waiting on its
    // yield would not go on.
    EXPECT_TRUE(dropped->KeepWaiting());
    EXPECT_EQ(SeenRequests().size(), 2U);  // the first's begin and end only
}

}  // namespace
}  // namespace Vesk
