/*
 * Serves the game over HTTP on the local machine: framed API calls, the master files and a notice
 * page. The constructor frames the master files and sets the routes; Bind must come next, then
 * Run. An API call is unframed, matched to a handler and run inside a store transaction, and its
 * framed reply is saved along with the account, so that a repeated request gets the same reply.
 * One mutex lets a single API request through at a time, because handlers share the store, the
 * random source and the installed user.
 */
#include "server/GameServer.h"

#include <chrono>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include <SQLiteCpp/Exception.h>
#include <fmt/format.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "core/CompressExtension.h"
#include "core/CryptUtil.h"
#include "core/HashUtil.h"
#include "core/Json.h"
#include "core/Random.h"
#include "data/Constants.h"
#include "data/api/ApiEndpoints.h"
#include "data/master/MasterTables.h"
#include "data/master/SettingUtil.h"
#include "data/user/CoinRush.h"
#include "data/user/UserData.h"
#include "server/Framing.h"

namespace Vesk::Server {

namespace {

// Builds the addresses in the master list and is cut off again in HandleMasterFile. The route
// pattern in the constructor spells the same prefix and must change with it.
constexpr const char* MASTER_PREFIX = "/master/";
const Bytes ZERO_KEY(16, 0);

/// Every endpoint's path with its framing, from the list of request records.
const std::map<std::string, RequestParam, std::less<>>& Endpoints() {
    // Built on the first call and then shared. The transparent comparison lets a path be looked up
    // without making a string of it.
    static const auto endpoints = [] {
        std::map<std::string, RequestParam, std::less<>> map;
        Api::AllRequests::ForEach(
            [&]<class Request>() { map.emplace(std::string(Request::REQUEST_PARAM.path), Request::REQUEST_PARAM); });
        return map;
    }();
    return endpoints;
}

std::string MessageJson(std::string_view message) {
    return nlohmann::json{{"message", message}}.dump();
}

/// Everything a request leaves behind once it is answered: the installed user state and the clock.
struct HandlingScope {
    RequestContext& context;
    // Runs on every way out of a request, throws included. Without it, the next request would
    // still see this user and this fixed time. In HandleApi it is declared after the context, so
    // it is destroyed while the context still exists.
    ~HandlingScope() {
        UserData::ResetInstance();
        context.clock.reset();
    }
};

/// The notice page in one of its three languages. There is no news service behind a local server, so the page
/// says what the game is and that all is well.
std::string NoticePage(const std::string& language) {
    struct Page {
        const char* lang;
        const char* title;
        const char* body;
    };
    static constexpr Page PAGES[] = {
        {"ja", "お知らせ", "現在お知らせはありません。ヴェスクをお楽しみください。"},
        {"en", "News", "There is no news at the moment. Enjoy Vesk!"},
        {"zh", "公告", "目前沒有公告。祝您玩得愉快！"},
    };
    // English unless another language matches. The page's language mark is then taken from this
    // table, not from the request.
    const Page* page = &PAGES[1];
    for (const auto& each : PAGES) {
        if (language == each.lang) {
            page = &each;
        }
    }
    return fmt::format(
        "<!DOCTYPE html><html lang=\"{0}\"><head><meta charset=\"utf-8\"><title>{1}</title></head>"
        "<body><h1>{1}</h1><p>{2}</p></body></html>",
        page->lang, page->title, page->body);
}

}  // namespace

// Prepares the context before a handler's own work. The order counts: the user check comes first,
// and the clock is fixed before the user state is filled, which depends on the time. Without a
// stored account it sets only the time and leaves context.user null.
void BeginHandling(RequestContext& context, std::optional<int32_t> userId, int64_t requestTime) {
    if (context.stored && userId && *userId != context.stored->userId) {
        throw Refused(403, "the request's userId is not the session's user");
    }
    // A request time of 0 or less falls back on the server's clock.
    context.now = Timestamp::FromUnixMilliseconds(requestTime > 0 ? requestTime : context.services.now());
    context.clock.emplace(Clock::SetFixed(context.now.ToUnixMilliseconds()));
    if (!context.stored) {
        return;
    }
    // The last decoded state is reused only if it belongs to this user and its text equals what
    // the store holds now, so an outdated one is never taken. It saves parsing the JSON again. The
    // state is copied, not moved, because a request that fails must leave the kept one whole.
    if (context.decoded != nullptr && context.decoded->userId == context.stored->userId &&
        context.decoded->text == context.stored->state) {
        context.state = context.decoded->state;
    } else {
        std::string error;
        auto state = Json::TryRead<AccountState>(context.stored->state, &error);
        if (!state) {
            throw std::runtime_error("a stored account cannot be read: " + error);
        }
        context.state = std::move(*state);
    }
    context.user = std::make_shared<UserData>();
    FillUserState(*context.user, context.stored->userId, context.stored->uuid, context.state, context.now);
    // Installs the same object that the context holds, so code that goes through the global
    // instance and code that goes through the context change one user.
    UserData::Load(context.user);
}

// Built on first use, so a handler registered by another file's static initialiser finds it ready,
// whatever order those initialisers run in.
Router& Router::Global() {
    static Router router;
    return router;
}

// An existing entry is not replaced: a second handler for a path throws, so a double registration
// shows up at once.
void Router::Add(std::string_view path, ErasedHandler handler) {
    if (!_handlers.emplace(std::string(path), std::move(handler)).second) {
        throw std::logic_error("two handlers for " + std::string(path));
    }
}

// Null means that no handler is registered, which HandleApi answers with 501 when the endpoint
// itself is known.
const ErasedHandler* Router::Find(std::string_view path) const {
    const auto found = _handlers.find(path);
    return found == _handlers.end() ? nullptr : &found->second;
}

GameServer::GameServer(Store& store, const std::filesystem::path& content)
    : _store(store), _http(std::make_unique<httplib::Server>()) {
    LoadMasterFiles(content);
    // A player on this server may always be shown a reward video: the desktop's stand-in plays it at once.
    UserDataLogic::SetRewardVideoAvailability([] { return true; });
    _services.now = [this] { return Now(); };
    // Computed on each call, because the base address is not known until Bind has run, after this
    // constructor.
    _services.masterList = [this] {
        std::vector<Api::MasterJsonMetadataApiRes::MasterJson> list;
        list.reserve(_masterNames.size());
        for (const auto& name : _masterNames) {
            list.push_back({.name = name,
                            .revision = _masterVersion,
                            .url = _services.baseAddress + MASTER_PREFIX + name + ".json"});
        }
        return list;
    };
    // The transport takes bodies somewhat over the limit, so that an oversized one is refused with a framed
    // answer of our own rather than the library's bare status.
    _http->set_payload_max_length(MAX_BODY * 4);
    _http->set_keep_alive_max_count(1000);
    // An idle connection is held open this long; stopping waits for the held ones, and the game reconnects at once.
    _http->set_keep_alive_timeout(1);
    // An answer goes out as its head and then its body; with the sender's coalescing on, a small body waits for the
    // game to acknowledge the head, which it delays, and every small answer came some 40 ms late.
    _http->set_tcp_nodelay(true);
    _http->Post(R"(/api/v1/.*)",
                [this](const httplib::Request& request, httplib::Response& response) { HandleApi(request, response); });
    // The pattern guarantees the prefix and the .json ending, which HandleMasterFile cuts off
    // without checking.
    _http->Get(R"(/master/[A-Za-z0-9_]+\.json)", [this](const httplib::Request& request, httplib::Response& response) {
        HandleMasterFile(request, response);
    });
    _http->Get(R"(/notice/[a-z]+/(ja|en|zh)/index\.html)",
               [](const httplib::Request& request, httplib::Response& response) {
                   response.set_content(NoticePage(request.matches[1].str()), "text/html; charset=utf-8");
               });
    _http->set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
        // The library also calls this for error answers that HandleApi has already written. Those
        // have a body and must be left as they are; only bare ones are filled in.
        if (response.body.empty()) {
            AnswerTransportError(request, response);
        }
    });
    _http->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content(MessageJson("the server failed"), "application/json");
    });
}

// Defined here because destroying _http needs the complete httplib::Server type, which this file
// includes.
GameServer::~GameServer() = default;

void GameServer::LoadMasterFiles(const std::filesystem::path& content) {
    std::vector<std::string> files;
    for (const auto* table : MasterTables::All()) {
        files.push_back(table->GetJsonFileName());
    }
    files.emplace_back(SettingUtil::JSON_FILE_NAME);
    files.emplace_back("localize.json");
    Bytes all;
    for (const auto& file : files) {
        std::ifstream in(content / "Local" / "StaticData" / file, std::ios::binary);
        if (!in) {
            // A file that is absent is left out of the list, the bodies and the version; the
            // server still starts.
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        // Each file is compressed and encrypted once at the start and afterwards served as it is.
        const Bytes framed =
            CryptUtil::Encrypt(CompressExtension::Compress(AsBytes(body)), AsBytes(Constants::JsonDownloadParam::KEY()),
                               AsBytes(Constants::JsonDownloadParam::IV()));
        // The name is kept without its ending: localize.json is listed as "localize" and fetched
        // as /master/localize.json.
        const std::string name = file.substr(0, file.size() - std::string_view(".json").size());
        _masterNames.push_back(name);
        _masterBodies[name] = std::string(AsText(framed));
        all.insert(all.end(), body.begin(), body.end());
    }
    // The version follows the content, so a client that kept files of other content is told to reload.
    const auto digest = HashUtil::Sha256(all);
    // The first three digest bytes form a number that is reduced to the range 1 to 1,000,000, so
    // the version is never 0. Bytes 1, 2, 3 give 65536 + 512 + 3 = 66051 and so version 66052.
    _masterVersion =
        1 + static_cast<int32_t>((uint32_t(digest[0]) << 16 | uint32_t(digest[1]) << 8 | digest[2]) % 1000000);
}

// Port 0 takes any free port. Gives the bound port, or -1 on failure, and then the base address
// stays unset. Must come before Run, which listens on the socket bound here.
int GameServer::Bind(int port) {
    int bound = -1;
    if (port == 0) {
        bound = _http->bind_to_any_port("127.0.0.1");
    } else if (_http->bind_to_port("127.0.0.1", port)) {
        bound = port;
    }
    if (bound > 0) {
        _services.baseAddress = fmt::format("http://127.0.0.1:{}", bound);
    }
    return bound;
}

// Blocks until Stop is called, so Stop has to come from another thread.
void GameServer::Run() {
    _http->listen_after_bind();
}

void GameServer::Stop() {
    _http->stop();
}

void GameServer::SetTime(int64_t unixMilliseconds) {
    // The time has a lock of its own because Now is called while a request already holds _mutex.
    const std::lock_guard lock(_timeMutex);
    _fixedTime = unixMilliseconds;
}

int64_t GameServer::Now() const {
    const std::lock_guard lock(_timeMutex);
    // 0 stands for no fixed time, so SetTime(0) returns to the system clock.
    if (_fixedTime != 0) {
        return _fixedTime;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void GameServer::Seed(uint64_t seed) {
    // Waits for a running request, so the shared random source is not reseeded in the middle of
    // its draws.
    const std::lock_guard lock(_mutex);
    Random::Seed(seed);
}

void GameServer::SetVersionHeaders(httplib::Response& response) const {
    response.set_header(std::string(Constants::HeaderName::MASTER_JSON_VERSION), std::to_string(_masterVersion));
    response.set_header(std::string(Constants::HeaderName::REQUIRE_CLIENT_VERSION), REQUIRED_CLIENT_VERSION);
}

void GameServer::HandleMasterFile(const httplib::Request& request, httplib::Response& response) {
    std::string_view path = request.path;
    path.remove_prefix(std::string_view(MASTER_PREFIX).size());
    path.remove_suffix(std::string_view(".json").size());
    const auto found = _masterBodies.find(path);
    if (found == _masterBodies.end()) {
        response.status = 404;
        response.set_content(MessageJson("no such master file"), "application/json");
        return;
    }
    response.status = 200;
    response.set_content(found->second, "application/octet-stream");
}

// Looks a session up by the digest of its id's first 32 characters. The key is written only if the
// session is known; otherwise the caller's key stays and frames the refusal. The digest is set as
// soon as the id is well formed.
std::optional<int32_t> GameServer::FindSession(const httplib::Request& request, Bytes& key, std::string& digest) {
    const std::string sessionId = request.get_header_value(std::string(Constants::HeaderName::SESSION_ID));
    auto sessionKey = Framing::SessionKey(sessionId);
    if (!sessionKey) {
        return std::nullopt;
    }
    digest = HashUtil::CreateSHA256(sessionId.substr(0, Framing::SESSION_ID_LENGTH));
    const auto user = _store.FindSession(digest);
    if (user) {
        key = std::move(*sessionKey);
    }
    return user;
}

void GameServer::AnswerTransportError(const httplib::Request& request, httplib::Response& response) {
    // The session lookup below uses the store. HandleApi has released the lock by the time the
    // library's error handler runs, so taking it here does not block.
    const std::lock_guard lock(_mutex);
    SetVersionHeaders(response);
    const std::string message = MessageJson(fmt::format("the request was refused ({})", response.status));
    const auto endpoint = Endpoints().find(request.path);
    // A path that is no endpoint has no framing flags, so the message goes out as plain JSON.
    if (endpoint == Endpoints().end()) {
        response.set_content(message, "application/json");
        return;
    }
    Bytes key = ZERO_KEY;
    std::string digest;
    if (endpoint->second.useSession) {
        FindSession(request, key, digest);
    }
    response.set_content(Framing::EncodeBody(message, endpoint->second, key), "application/octet-stream");
}

void GameServer::HandleApi(const httplib::Request& request, httplib::Response& response) {
    // Held for the whole request: the store, the kept decoded state, the fixed clock and the
    // installed user are all shared between requests.
    const std::lock_guard lock(_mutex);
    SetVersionHeaders(response);
    const auto endpoint = Endpoints().find(request.path);
    if (endpoint == Endpoints().end()) {
        response.status = 404;
        response.set_content(MessageJson("no such endpoint"), "application/json");
        return;
    }
    const RequestParam& param = endpoint->second;
    Bytes key = ZERO_KEY;
    // Takes the key by reference, so once FindSession has filled it in, every later answer,
    // refusals included, is framed under the session's key.
    const auto answer = [&](int32_t status, const std::string& json) {
        response.status = status;
        response.set_content(Framing::EncodeBody(json, param, key), "application/octet-stream");
    };
    const auto refuse = [&](int32_t status, std::string_view message) { answer(status, MessageJson(message)); };

    std::string sessionDigest;
    std::optional<int32_t> sessionUser;
    if (param.useSession) {
        sessionUser = FindSession(request, key, sessionDigest);
        if (!sessionUser) {
            refuse(401, "the session is unknown; log in again");
            return;
        }
    }
    // Checked after the session lookup, so that this refusal too is framed with the key the client
    // expects.
    if (request.body.size() > MAX_BODY) {
        refuse(413, "the request body is too large");
        return;
    }
    std::string error;
    const auto text = Framing::DecodeBody(request.body, param, key, &error);
    if (!text) {
        refuse(400, error);
        return;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // line refuses together with arrays and bare values.
    const auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        refuse(400, "the request body is not a JSON object");
        return;
    }
    // The request's number within its session, under which the reply is stored. A missing or
    // non-integer one counts as 0.
    int32_t no = 0;
    if (const auto member = parsed.find("no"); member != parsed.end() && member->is_number_integer()) {
        no = member->get<int32_t>();
    }
    const ErasedHandler* handler = Router::Global().Find(request.path);
    if (handler == nullptr) {
        refuse(501, "not built yet: " + request.path);
        return;
    }

    try {
        if (param.useSession) {
            // A request that was already answered gets its stored reply, already framed, and the
            // handler does not run. A client that lost the reply to a gacha pull and sends it
            // again is thus not charged twice.
            if (const auto stored = _store.FindAnswer(sessionDigest, no)) {
                response.status = stored->status;
                response.set_content(stored->body, "application/octet-stream");
                return;
            }
        }
        // Every way out before Commit leaves the transaction uncommitted, the early return for a
        // vanished account among them.
        Store::Transaction transaction(_store);
        RequestContext context{.store = _store, .services = _services, .decoded = &_decoded};
        const HandlingScope scope{context};
        if (sessionUser) {
            context.stored = _store.LoadAccount(*sessionUser);
            if (!context.stored) {
                refuse(401, "the session's account no longer exists");
                return;
            }
        }
        const std::string reply = (*handler)(context, *text);
        // When a handler sets accountHandled, the account is not saved here, the reply is not
        // stored for repeats, and the decoded state is not kept.
        if (context.stored && context.user && !context.accountHandled) {
            // Brings the handler's changes from the user object into the state, so it must run
            // before the state is written as JSON.
            WriteBack(*context.user, context.state);
            context.stored->state = Json::Write(context.state);
            _store.SaveAccount(*context.stored);
        }
        const std::string framed = Framing::EncodeBody(reply, param, key);
        if (param.useSession && !context.accountHandled) {
            // Stored in the same transaction as the account, so both last or neither does: a
            // repeated request either finds its reply or runs afresh. Refusals are not stored, so
            // a refused request is judged anew when it is sent again.
            _store.StoreAnswer(sessionDigest, no, {200, framed});
        }
        transaction.Commit();
        if (context.stored && context.user && !context.accountHandled) {
            // The text and the state are moved out, so this must follow the last use of both.
            // Waiting for the commit also means that only a stored state is kept.
            _decoded = {.userId = context.stored->userId,
                        .text = std::move(context.stored->state),
                        .state = std::move(context.state)};
        }
        response.status = 200;
        response.set_content(framed, "application/octet-stream");
    } catch (const Refused& refusal) {
        // Unwinding has already destroyed the scope and the transaction when a catch block runs. A
        // code of 0 means that the refusal has none, and the header is left out.
        if (refusal.errorCode != 0) {
            response.set_header(std::string(Constants::HeaderName::ERROR_CODE), std::to_string(refusal.errorCode));
        }
        refuse(refusal.status, refusal.what());
    } catch (const SQLite::Exception& failure) {
        // The cause goes to the log, while the client gets a fixed sentence. This block must stand
        // before the one for std::exception, which would catch storage failures as well.
        std::cerr << "vesk-server: storage failed on " << request.path << ": " << failure.what() << "\n";
        refuse(500, "the server could not store the change; nothing was changed");
    } catch (const std::exception& failure) {
        std::cerr << "vesk-server: " << request.path << " failed: " << failure.what() << "\n";
        refuse(500, "the server failed; nothing was changed");
    }
}

}  // namespace Vesk::Server
