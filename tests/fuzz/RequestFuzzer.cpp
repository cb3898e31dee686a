// Feeds arbitrary bytes through the server's handling of game calls, in process, on a database of its own.
//
// An input is a run of calls separated by NUL bytes. A call is one byte that picks the endpoint, one byte of flags,
// then the body. Unless the flags say otherwise, the body is framed for the endpoint with a fresh account's session
// key, and a body that reads as a JSON object gets that account's `userId` and the next serial number, so that the
// bytes reach the handlers rather than stopping at the first check. Each input starts on a new account.
//
// A finding is anything but a clean answer: a crash or a sanitizer report, a 5xx (a rule that threw on what the
// server should have refused), a refusal without a `message`, or a refusal that changed the stored account.
//
// With VESK_FUZZ_SEEDS=DIR in the environment the program writes a seed corpus and a dictionary there and exits.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "core/Bytes.h"
#include "core/Json.h"
#include "core/Keys.h"
#include "core/Random.h"
#include "data/Constants.h"
#include "data/api/ApiEndpoints.h"
#include "data/master/MasterContent.h"
#include "server/Framing.h"
#include "server/GameServer.h"
#include "server/Store.h"

namespace {

using namespace Vesk;
using namespace Vesk::Server;

constexpr int64_t FUZZ_TIME = 1767258000000;  // 2026-01-01 09:00 UTC
constexpr size_t MAX_CALLS = 24;

enum Flags : uint8_t {
    RAW_BODY = 1,        // the body goes out as it stands, unframed
    KEEP_USER_ID = 2,    // the body's own userId is kept
    KEEP_NO = 4,         // the body's own serial number is kept, so resends happen
    WITHOUT_SESSION = 8  // the call carries no session header
};

struct Endpoint {
    RequestParam param;
    std::string defaultJson;
    std::vector<std::string> memberNames;
};

const std::vector<Endpoint>& Endpoints() {
    static const auto endpoints = [] {
        std::vector<Endpoint> list;
        Api::AllRequests::ForEach([&]<class Request>() {
            Endpoint endpoint{.param = Request::REQUEST_PARAM, .defaultJson = Json::Write(Request{})};
            const Request request{};
            auto collect = [&](std::string_view name, const auto&) { endpoint.memberNames.emplace_back(name); };
            request.VisitFields(collect);
            list.push_back(std::move(endpoint));
        });
        return list;
    }();
    return endpoints;
}

size_t EndpointIndex(std::string_view path) {
    for (size_t i = 0; i < Endpoints().size(); ++i) {
        if (Endpoints()[i].param.path == path) {
            return i;
        }
    }
    std::abort();
}

class Fuzzing {
public:
    Fuzzing()
        : _data(std::filesystem::temp_directory_path() / ("vesk-fuzz-" + std::to_string(::getpid()))),
          _store((std::filesystem::remove_all(_data), _data)),
          _server(_store, VESK_FUZZ_CONTENT) {
        _server.SetTime(FUZZ_TIME);
    }
    ~Fuzzing() {
        std::error_code ignored;
        std::filesystem::remove_all(_data, ignored);
    }

    void Run(const uint8_t* bytes, size_t size) {
        Random::Seed(1);
        if (!CreateAccount()) {
            std::fprintf(stderr, "the fuzzer could not create an account\n");
            std::abort();
        }
        const std::string_view input(reinterpret_cast<const char*>(bytes), size);
        size_t start = 0;
        for (size_t calls = 0; calls < MAX_CALLS && start < input.size(); ++calls) {
            const size_t end = std::min(input.find('\0', start), input.size());
            Call(input.substr(start, end - start));
            start = end + 1;
        }
        Store::Transaction transaction(_store);
        _store.DeleteAccount(_userId);
        transaction.Commit();
    }

private:
    struct Answer {
        int status = 0;
        std::string json;
    };

    Answer Exchange(const RequestParam& param, const std::string& body, bool withSession) {
        httplib::Request request;
        request.method = "POST";
        request.path = std::string(param.path);
        request.body = body;
        if (withSession) {
            request.set_header(std::string(Constants::HeaderName::SESSION_ID), _sessionId);
        }
        httplib::Response response;
        _server.HandleApi(request, response);
        const Bytes& key = param.useSession && withSession ? _key : ZERO_KEY;
        std::string error;
        auto json = Framing::DecodeBody(response.body, param, key, &error);
        return {response.status, json.value_or(response.body)};
    }

    bool CreateAccount() {
        const auto& create = Endpoints()[EndpointIndex(Api::UsersCreateApiReq::REQUEST_PARAM.path)].param;
        const auto created = Exchange(create, Framing::EncodeBody("{}", create, ZERO_KEY), false);
        const auto user = Json::TryRead<Api::UsersCreateApiRes>(created.json);
        if (created.status != 200 || !user) {
            return false;
        }
        _userId = user->userId;
        Api::LoginApiReq login;
        login.userId = user->userId;
        login.hash = Api::LoginApiReq::CreateHash(user->userId, user->uuid);
        login.lang = 2;
        const auto& param = Api::LoginApiReq::REQUEST_PARAM;
        const auto loggedIn = Exchange(param, Framing::EncodeBody(Json::Write(login), param, ZERO_KEY), false);
        const auto session = Json::TryRead<Api::LoginApiRes>(loggedIn.json);
        if (loggedIn.status != 200 || !session) {
            return false;
        }
        _sessionId = session->sessionId;
        _key = Framing::SessionKey(_sessionId).value_or(ZERO_KEY);
        _no = 0;
        return true;
    }

    void Call(std::string_view call) {
        if (call.size() < 2) {
            return;
        }
        const Endpoint& endpoint = Endpoints()[static_cast<uint8_t>(call[0]) % Endpoints().size()];
        const auto flags = static_cast<uint8_t>(call[1]);
        std::string body(call.substr(2));
        if (!(flags & RAW_BODY)) {
            auto json = nlohmann::json::parse(body, nullptr, false);
            if (!json.is_discarded() && json.is_object()) {
                if (!(flags & KEEP_USER_ID)) {
                    json["userId"] = _userId;
                }
                if (!(flags & KEEP_NO)) {
                    json["no"] = ++_no;
                }
                body = json.dump();
            }
            body = Framing::EncodeBody(body, endpoint.param, endpoint.param.useSession ? _key : ZERO_KEY);
        }
        const auto before = _store.LoadAccount(_userId);
        const auto answer = Exchange(endpoint.param, body, !(flags & WITHOUT_SESSION));
        const auto after = _store.LoadAccount(_userId);
        Check(endpoint, answer, before, after);
        // A deletion or a refused session leaves nothing to go on with.
        if (!after) {
            CreateAccount();
        }
    }

    static void Check(const Endpoint& endpoint, const Answer& answer, const std::optional<StoredAccount>& before,
                      const std::optional<StoredAccount>& after) {
        const auto fail = [&](const char* what) {
            std::fprintf(stderr, "%s on %.*s: %d %s\n", what, static_cast<int>(endpoint.param.path.size()),
                         endpoint.param.path.data(), answer.status, answer.json.c_str());
            std::abort();
        };
        if (answer.status >= 500) {
            fail("a server failure");
        }
        if (answer.status == 200) {
            return;
        }
        const auto json = nlohmann::json::parse(answer.json, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("message") || !json["message"].is_string()) {
            fail("a refusal without a message");
        }
        if (before.has_value() != after.has_value() || (before && before->state != after->state)) {
            fail("a refusal that changed the account");
        }
    }

    inline static const Bytes ZERO_KEY = Bytes(16, 0);

    std::filesystem::path _data;
    Server::Store _store;
    Server::GameServer _server;
    int32_t _userId = 0;
    std::string _sessionId;
    Bytes _key = ZERO_KEY;
    int32_t _no = 0;
};

Fuzzing* running = nullptr;

void WriteFile(const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string CallBytes(std::string_view path, std::string_view json) {
    // Neither byte may be NUL, which ends a call: the endpoint is picked modulo the count, and 0x10 is no flag of ours.
    std::string call;
    call += static_cast<char>(EndpointIndex(path) + Endpoints().size());
    call += static_cast<char>(0x10);
    call += json;
    return call;
}

/// One seed for each endpoint with its default record, a seed that plays on after the tutorial, and a dictionary of
/// every member name.
void WriteSeeds(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::set<std::string> names;
    const std::string tutorial = CallBytes(Api::TutorialCompleteApiReq::REQUEST_PARAM.path, "{}");
    for (const auto& endpoint : Endpoints()) {
        std::string file(endpoint.param.path.substr(std::string_view("/api/v1/").size()));
        std::ranges::replace(file, '/', '_');
        WriteFile(folder / file, tutorial + '\0' + CallBytes(endpoint.param.path, endpoint.defaultJson));
        names.insert(endpoint.memberNames.begin(), endpoint.memberNames.end());
    }
    std::string dictionary;
    for (const auto& name : names) {
        dictionary += R"("\")" + name + "\\\":\"\n";
    }
    WriteFile(folder.parent_path() / "requests.dict", dictionary);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string error;
    auto keys = Keys::LoadFromContent(VESK_FUZZ_CONTENT, &error);
    if (!keys) {
        std::fprintf(stderr, "the fuzzer needs the built content: %s\n", error.c_str());
        std::exit(1);
    }
    Keys::Install(std::move(*keys));
    MasterContent::SetRoot(VESK_FUZZ_CONTENT);
    if (const char* seeds = std::getenv("VESK_FUZZ_SEEDS")) {
        WriteSeeds(seeds);
        std::exit(0);
    }
    running = new Fuzzing();
    std::atexit([] { delete running; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    running->Run(bytes, size);
    return 0;
}
