#pragma once

// Test support for the server: a content folder of small fixture tables, the real server program started on a temp
// folder, and a client that speaks the game's real framing over HTTP. Later journeys reuse all three.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <sys/types.h>

#include "core/Bytes.h"
#include "core/Json.h"
#include "core/Time.h"
#include "data/TableText.h"  // IWYU pragma: export
#include "data/api/BattleApi.h"
#include "data/api/NetworkRecord.h"

namespace Vesk::Testing {

/// Spans of the server's clock, in milliseconds, for the times a test sends.
inline constexpr int64_t MINUTE = Timestamp::MS_PER_MINUTE;
inline constexpr int64_t DAY = Timestamp::MS_PER_DAY;

/// A temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// The built content the server reads: the keys and master files. The tables start as a small fixture (the four
/// leads and tower 50001, levels 1 to 10, item limits, the settings the rules read); tests replace or add files.
class FixtureContent {
public:
    FixtureContent();
    /// Writes Local/StaticData/<file> ("tower.json").
    void WriteTable(const std::string& file, const std::string& text);
    const std::filesystem::path& Path() const { return _folder.Path(); }
    /// Installs the fixture's keys in this process, as the client would hold them.
    static void InstallKeys();

private:
    TempFolder _folder;
};

/// One run of the real server program.
class ServerProcess {
public:
    /// Starts `vesk-server --data DATA --port 0 --content CONTENT --test-control` and waits for its listening line.
    ServerProcess(const std::filesystem::path& data, const std::filesystem::path& content);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    /// False when the program ended before it listened; ExitCode and Errors then say why.
    bool Listening() const { return _port > 0; }
    int Port() const { return _port; }
    /// Sends one test-control line ("time MS", "seed N") and waits for its acknowledgement.
    void Control(const std::string& line);
    /// Kills the process at once, as a crash would.
    void Kill();
    /// Ends the process by closing its input; gives its exit code.
    int Stop();
    int ExitCode();
    std::string Errors();

private:
    pid_t _pid = -1;
    int _input = -1;
    int _output = -1;
    int _errors = -1;
    int _port = 0;
    std::optional<int> _exitCode;
};

/// One answer as the client sees it.
template <class Response>
struct Reply {
    int status = 0;
    std::optional<Response> record;  // the parsed body
    std::string message;             // the body's message, also for refusals
    std::map<std::string, std::string> headers;
};

/// A client of the server speaking the game's framing. Serial numbers count from 1, as the game's do.
class GameClient {
public:
    explicit GameClient(int port);

    /// Sends a request and reads the answer. `no` is filled in unless `keepNo`.
    template <ApiRequest Request>
    Reply<typename Request::Response> Call(Request request, bool keepNo = false) {
        if (!keepNo) {
            request.no = nextNo++;
        }
        lastNo = request.no;
        const auto raw = Post(Request::REQUEST_PARAM, Json::Write(request));
        Reply<typename Request::Response> reply;
        reply.status = raw.status;
        reply.headers = raw.headers;
        std::string error;
        reply.record = Json::TryRead<typename Request::Response>(raw.json, &error);
        if (reply.record) {
            reply.message = reply.record->message;
        }
        return reply;
    }

    struct RawReply {
        int status = 0;
        std::string json;  // the unframed body; "{}" when it does not unframe
        std::map<std::string, std::string> headers;
    };
    /// Frames `json` for the endpoint and posts it.
    RawReply Post(const RequestParam& param, const std::string& json, bool resend = false);
    /// Posts a body as it stands, framed or not.
    RawReply PostBytes(const std::string& path, const std::string& body, bool useSession);
    /// A plain GET, for the master files.
    RawReply Get(const std::string& path);

    /// Creates an account and logs in; the session key then frames every call.
    void CreateAndLogin();
    void Login();

    int32_t userId = 0;
    std::string uuid;
    std::string sessionId;
    Bytes key = Bytes(16, 0);
    int32_t lastNo = 0;
    /// A call without an answer fails the test, unless a test that kills the server turns this off.
    bool failWithoutAnswer = true;
    /// The serial number of the next call; a client that takes over a session carries it on.
    int32_t nextNo = 1;

private:
    RawReply Unframe(int status, const std::string& body, const RequestParam& param,
                     std::map<std::string, std::string> headers) const;
    int _port;
};

}  // namespace Vesk::Testing

namespace Vesk::Testing {

/// A server of its own on fixture content and an empty data folder, with a client; the clock of the server is set
/// at START_TIME.
class ServerTest : public ::testing::Test {
public:
    static constexpr int64_t START_TIME = 1767258000000;  // 2026-01-01 09:00 UTC

protected:
    ServerTest();
    /// Starts (or starts again) the server on the same data; the fixture tables may be changed before.
    void Start();

    FixtureContent _content;
    TempFolder _data;
    std::unique_ptr<ServerProcess> _server;
    std::unique_ptr<GameClient> _client;
};

}  // namespace Vesk::Testing

namespace Vesk {
class UserData;
namespace Api {
struct UsersShowApiRes;
}  // namespace Api
}  // namespace Vesk

namespace Vesk::Testing {

/// A logged-in account with the client's own user state beside it, both on the fixture tables, so that a test
/// applies the client's rules after each call and checks the one law (OneLaw.h).
class GameTest : public ServerTest {
protected:
    GameTest();
    ~GameTest() override;

    /// users/show at `time`; fails the test unless it answers 200.
    Api::UsersShowApiRes Show(int64_t time);
    /// Fills the client's state from users/show at `time`, as a login does, and installs it.
    void Relogin(int64_t time);
    /// Changes the stored account while the server is stopped, then starts it again on the same session:
    /// `edit` gets the stored state's JSON text and returns the new one. The client's state is filled anew.
    void EditAccount(const std::function<std::string(const std::string&)>& edit, int64_t time);
    /// Adds coins, free jewels, happy medals and experience to the stored account.
    void Grant(int32_t coin, int32_t jewel, int32_t happyMedal, int32_t xp, int64_t time);
    /// Replaces one of the stored account's lists ("itemList", "medalList", ...) by `rows`, a JSON array's text.
    void SetList(std::string_view list, std::string_view rows, int64_t time);

    /// Sends a request of the logged-in user.
    template <ApiRequest Request>
    Reply<typename Request::Response> Send(Request request) {
        request.userId = _client->userId;
        return _client->Call(request);
    }
    /// The one law after a call, at `time`.
    void CheckLaw(int64_t time, const std::string& call);
    static Timestamp At(int64_t time) { return Timestamp::FromUnixMilliseconds(time); }

    /// The tutorial as the client plays it locally on the fixture's stage and towers, then its report.
    void CompleteTutorial(int64_t time);
    /// Starts and wins a stage at `time` (ending a minute later) and applies the answer as the client's battle
    /// does, missions included.
    Api::BattleWinApiRes Win(int32_t stageId, int32_t shield, int32_t ex, int64_t time);

    std::shared_ptr<UserData> _user;  // the client's state

private:
    std::optional<Clock::Override> _clock;
};

}  // namespace Vesk::Testing
