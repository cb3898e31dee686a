#pragma once

// The local game server's transport: HTTP on the loopback address only, one request handled at a time.
//
// Every game call is a POST to its endpoint's path, framed as the client frames it (server/Framing.h). A call runs
// inside one transaction of the store: decoded, checked, applied, stored with its answer, synced, and only then
// answered. A resend (the same session and serial number) gets the stored answer and changes nothing. Anything that
// cannot be taken is answered 4xx with a `message` and changes nothing; a failure of the disk is a 500, also with
// nothing changed. The master files are served by GET under the names the master list gives, and by no other.
// The server's master version header is fixed for as long as it runs.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Bytes.h"
#include "server/Handlers.h"
#include "server/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Vesk::Server {

class GameServer {
public:
    /// Largest request body taken, in bytes, before inflating.
    static constexpr size_t MAX_BODY = size_t{1024} * 1024;
    /// The client version the server asks for at least.
    static constexpr const char* REQUIRED_CLIENT_VERSION = "1.0.0";

    /// `content` is the built content folder: its Local/StaticData/ holds the master files.
    GameServer(Store& store, const std::filesystem::path& content);
    ~GameServer();

    /// Binds 127.0.0.1 at `port` (0: any free port) and gives the bound port, or -1 when it cannot bind.
    int Bind(int port);
    /// Serves until Stop.
    void Run();
    void Stop();

    /// The server's own time for requests that send none: the machine's, until a test installs one.
    void SetTime(int64_t unixMilliseconds);
    int64_t Now() const;
    /// Reseeds the random source of draws, between requests.
    void Seed(uint64_t seed);

    /// Takes one game call as the transport does, without a socket: the request's path, session header and body
    /// in, the framed answer out. Tests drive the server in process through it.
    void HandleApi(const httplib::Request& request, httplib::Response& response);

private:
    void LoadMasterFiles(const std::filesystem::path& content);
    void HandleMasterFile(const httplib::Request& request, httplib::Response& response);
    void SetVersionHeaders(httplib::Response& response) const;
    /// The session a request names, with its key and digest; none when it names no known session.
    std::optional<int32_t> FindSession(const httplib::Request& request, Bytes& key, std::string& digest);
    /// Frames the library's own refusals (a body past its limit) as the endpoint's answers are.
    void AnswerTransportError(const httplib::Request& request, httplib::Response& response);

    Store& _store;
    std::unique_ptr<httplib::Server> _http;
    ServerServices _services;
    DecodedAccount _decoded;
    std::mutex _mutex;
    mutable std::mutex _timeMutex;
    int64_t _fixedTime = 0;
    int32_t _masterVersion = 1;
    std::vector<std::string> _masterNames;
    std::map<std::string, std::string, std::less<>> _masterBodies;
};

}  // namespace Vesk::Server
