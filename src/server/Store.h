#pragma once

// The server's storage: one SQLite database in the data folder, held by one server at a time.
//
// Guarantees: opening takes an exclusive lock on the folder, so a second server on the same data is refused; a
// database of a newer schema, or one that is damaged or not a database of ours, is refused with a clear message and
// left exactly as it was. Every change runs inside a Transaction, which is synced to disk (full synchronous mode)
// when it commits, and rolled back when it ends without a commit. Every statement takes its values as parameters.
// Session ids are kept only as digests. A Store belongs to the thread that serves requests.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

namespace Vesk::Server {

/// A refusal to open the data folder; the message says why, for the person who started the server.
struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// One account as stored: its identity and its state record as JSON text.
struct StoredAccount {
    int32_t userId = 0;
    std::string uuid;
    int64_t transferCode = 0;
    std::string state;
};

/// A stored answer, given again to a resent request.
struct StoredAnswer {
    int32_t status = 0;
    std::string body;
};

class Store {
public:
    static constexpr int32_t SCHEMA_VERSION = 1;
    static constexpr const char* DATABASE_FILE = "vesk.db";
    static constexpr const char* LOCK_FILE = "vesk.lock";

    /// How long a new server waits for the folder's lock: a server whose game was killed a moment ago is still
    /// closing, and a player who starts again at once must not be refused for it.
    static constexpr std::chrono::milliseconds LOCK_WAIT{3000};

    /// Opens the database in `dataFolder`, creating the folder and a fresh database when there is none.
    /// Throws StoreError when another server still holds the folder after `lockWait`, or the database is refused.
    explicit Store(const std::filesystem::path& dataFolder, std::chrono::milliseconds lockWait = LOCK_WAIT);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    class [[nodiscard]] Transaction {
    public:
        explicit Transaction(Store& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// Makes the changes durable; throws when the disk refuses them, and the transaction is then rolled back.
        void Commit();

    private:
        Store& _store;
        bool _done = false;
    };

    std::optional<StoredAccount> LoadAccount(int32_t userId);
    bool AccountExists(int32_t userId);
    bool TransferCodeTaken(int64_t transferCode);
    void InsertAccount(const StoredAccount& account);
    /// Writes the state and the transfer code of an existing account.
    void SaveAccount(const StoredAccount& account);
    /// Removes the account with its sessions and stored answers.
    void DeleteAccount(int32_t userId);

    /// Sessions are looked up by the digest of their id.
    void InsertSession(const std::string& sessionDigest, int32_t userId, int64_t createdAt);
    std::optional<int32_t> FindSession(const std::string& sessionDigest);
    void DeleteSessionsOf(int32_t userId);

    /// Store orders are granted once, whichever account sends them.
    bool OrderGranted(const std::string& orderId);
    void InsertOrder(const std::string& orderId, int32_t userId, int64_t grantedAt);

    std::optional<StoredAnswer> FindAnswer(const std::string& sessionDigest, int32_t no);
    void StoreAnswer(const std::string& sessionDigest, int32_t no, const StoredAnswer& answer);

private:
    void CheckAndUpgrade(const std::filesystem::path& file);
    std::unique_ptr<SQLite::Database> _db;
    int _lockFd = -1;
};

}  // namespace Vesk::Server
