/*
 * Keeps accounts, sessions, answers and granted orders in one SQLite file, behind a lock that one
 * process at a time can hold. Opening goes in a fixed order: folder, lock, checks of the file,
 * settings, then tables when the database is new; a failure on the way throws and gives the lock
 * back. The calls that read and write share one connection and open no transaction themselves, so
 * a caller puts a Transaction around changes that must stand or fall together.
 */
#include "server/Store.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include <SQLiteCpp/SQLiteCpp.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

namespace Vesk::Server {

namespace {

// Run in order, and only for a database without tables, so an existing file does not pick up a
// change made here.
constexpr std::array<const char*, 5> SCHEMA = {
    "CREATE TABLE accounts (user_id INTEGER PRIMARY KEY, uuid TEXT NOT NULL, transfer_code INTEGER NOT NULL UNIQUE, "
    "state TEXT NOT NULL)",
    "CREATE TABLE sessions (digest TEXT PRIMARY KEY, user_id INTEGER NOT NULL, created_at INTEGER NOT NULL)",
    "CREATE INDEX sessions_by_user ON sessions (user_id)",
    "CREATE TABLE answers (session TEXT NOT NULL, no INTEGER NOT NULL, status INTEGER NOT NULL, body BLOB NOT NULL, "
    "PRIMARY KEY (session, no))",
    "CREATE TABLE orders (order_id TEXT PRIMARY KEY, user_id INTEGER NOT NULL, granted_at INTEGER NOT NULL)",
};

/// A file that is there and not empty must begin as every SQLite database does; anything else is not ours to open.
bool LooksLikeDatabase(const std::filesystem::path& file) {
    std::error_code error;
    // A missing or empty file passes, since SQLite makes a new database of it. When the size
    // cannot be read, file_size gives the largest value, not 0, so the header check decides.
    if (!std::filesystem::exists(file, error) || std::filesystem::file_size(file, error) == 0) {
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    std::array<char, 16> header{};
    in.read(header.data(), header.size());
    // The 16 bytes are the 15 characters and the zero that ends the literal; a shorter file fails
    // on the count.
    return in.gcount() == 16 && std::memcmp(header.data(), "SQLite format 3", 16) == 0;
}

/// Takes the folder's lock, waiting up to `wait` while another process holds it.
bool TakeLock(int fd, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere or an interrupted call is worth another try; other errors end the
        // wait at once. The lock is tried before the deadline is checked, so a wait of 0 still
        // makes one attempt.
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

Store::Store(const std::filesystem::path& dataFolder, std::chrono::milliseconds lockWait) {
    std::error_code error;
    std::filesystem::create_directories(dataFolder, error);
    if (error) {
        throw StoreError(fmt::format("cannot create the data folder: {}", error.message()));
    }
    const auto lockPath = dataFolder / LOCK_FILE;
    // A program started from this process does not inherit the descriptor, so it cannot keep the
    // lock alive after the server has gone.
    _lockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (_lockFd < 0) {
        throw StoreError(fmt::format("cannot open the lock file: {}", std::strerror(errno)));
    }
    if (!TakeLock(_lockFd, lockWait)) {
        ::close(_lockFd);
        _lockFd = -1;
        throw StoreError("another server is already running on this data folder");
    }
    try {
        CheckAndUpgrade(dataFolder / DATABASE_FILE);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the cleanup is done here, with
        // the database closed while the lock is still held.
        _db.reset();
        ::close(_lockFd);
        _lockFd = -1;
        throw;
    }
}

Store::~Store() {
    // The database closes first; releasing the lock earlier would let a waiting server open the
    // file while this one is still using it.
    _db.reset();
    if (_lockFd >= 0) {
        ::close(_lockFd);
    }
}

void Store::CheckAndUpgrade(const std::filesystem::path& file) {
    if (!LooksLikeDatabase(file)) {
        throw StoreError("the database file is damaged or is not a database; it was left untouched");
    }
    try {
        _db = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        const std::string check = _db->execAndGet("PRAGMA quick_check").getString();
        if (check != "ok") {
            throw StoreError("the database is damaged (" + check + "); it was left untouched");
        }
        const int32_t version = _db->execAndGet("PRAGMA user_version").getInt();
        const int32_t tables = _db->execAndGet("SELECT count(*) FROM sqlite_master").getInt();
        if (version > SCHEMA_VERSION) {
            throw StoreError(
                fmt::format("the database has schema version {}, newer than this server's {}; it was "
                            "left untouched",
                            version, SCHEMA_VERSION));
        }
        // A new file has version 0 and no tables. Version 0 with tables means something else made
        // them, and creating ours there would mix the two.
        if (version == 0 && tables > 0) {
            throw StoreError("the database was not made by this server; it was left untouched");
        }
        // These come after the checks because switching to WAL writes to the file, and before the
        // transaction because SQLite cannot change to WAL inside one.
        _db->exec("PRAGMA journal_mode=WAL");
        _db->exec("PRAGMA synchronous=FULL");
        _db->exec("PRAGMA foreign_keys=ON");
        if (version == 0) {
            SQLite::Transaction create(*_db, SQLite::TransactionBehavior::IMMEDIATE);
            for (const char* statement : SCHEMA) {
                _db->exec(statement);
            }
            // The version is set in the same transaction as the tables, so a crash leaves either
            // an empty database, which is set up at the next start, or a complete one.
            _db->exec(fmt::format("PRAGMA user_version={}", SCHEMA_VERSION));
            create.commit();
        }
    } catch (const SQLite::Exception& failure) {
        throw StoreError(fmt::format("the database cannot be opened ({}); it was left untouched", failure.what()));
    }
}

Store::Transaction::Transaction(Store& store) : _store(store) {
    // Takes the write lock now, not at the first change. SQLite does not nest BEGIN, so a second
    // Transaction on the same store throws while one is open.
    _store._db->exec("BEGIN IMMEDIATE");
}

Store::Transaction::~Transaction() {
    if (!_done) {
        try {
            _store._db->exec("ROLLBACK");
        } catch (const SQLite::Exception&) {  // NOLINT(bugprone-empty-catch): nothing is left to undo
            // SQLite has already rolled back after the failure that brought us here.
        }
    }
}

void Store::Transaction::Commit() {
    _store._db->exec("COMMIT");
    // Reached only when COMMIT did not throw; otherwise the destructor still rolls back.
    _done = true;
}

std::optional<StoredAccount> Store::LoadAccount(int32_t userId) {
    SQLite::Statement query(*_db, "SELECT uuid, transfer_code, state FROM accounts WHERE user_id = ?");
    query.bind(1, userId);
    if (!query.executeStep()) {
        return std::nullopt;
    }
    return StoredAccount{userId, query.getColumn(0).getString(), query.getColumn(1).getInt64(),
                         query.getColumn(2).getString()};
}

bool Store::AccountExists(int32_t userId) {
    SQLite::Statement query(*_db, "SELECT 1 FROM accounts WHERE user_id = ?");
    query.bind(1, userId);
    return query.executeStep();
}

bool Store::TransferCodeTaken(int64_t transferCode) {
    SQLite::Statement query(*_db, "SELECT 1 FROM accounts WHERE transfer_code = ?");
    query.bind(1, static_cast<int64_t>(transferCode));
    return query.executeStep();
}

void Store::InsertAccount(const StoredAccount& account) {
    SQLite::Statement insert(*_db, "INSERT INTO accounts (user_id, uuid, transfer_code, state) VALUES (?, ?, ?, ?)");
    insert.bind(1, account.userId);
    insert.bind(2, account.uuid);
    insert.bind(3, static_cast<int64_t>(account.transferCode));
    insert.bind(4, account.state);
    insert.exec();
}

// The uuid is not written back, and an id without a row changes nothing and raises no error.
void Store::SaveAccount(const StoredAccount& account) {
    SQLite::Statement update(*_db, "UPDATE accounts SET transfer_code = ?, state = ? WHERE user_id = ?");
    update.bind(1, static_cast<int64_t>(account.transferCode));
    update.bind(2, account.state);
    update.bind(3, account.userId);
    update.exec();
}

void Store::DeleteAccount(int32_t userId) {
    // No foreign key ties the tables, so the sessions are removed by hand. Order rows stay, so an
    // order granted to a deleted account still counts as granted.
    DeleteSessionsOf(userId);
    SQLite::Statement remove(*_db, "DELETE FROM accounts WHERE user_id = ?");
    remove.bind(1, userId);
    remove.exec();
}

void Store::InsertSession(const std::string& sessionDigest, int32_t userId, int64_t createdAt) {
    SQLite::Statement insert(*_db, "INSERT INTO sessions (digest, user_id, created_at) VALUES (?, ?, ?)");
    insert.bind(1, sessionDigest);
    insert.bind(2, userId);
    insert.bind(3, static_cast<int64_t>(createdAt));
    insert.exec();
}

std::optional<int32_t> Store::FindSession(const std::string& sessionDigest) {
    SQLite::Statement query(*_db, "SELECT user_id FROM sessions WHERE digest = ?");
    query.bind(1, sessionDigest);
    if (!query.executeStep()) {
        return std::nullopt;
    }
    return query.getColumn(0).getInt();
}

void Store::DeleteSessionsOf(int32_t userId) {
    // Answers go first: the subquery finds them through the session rows, and with those gone they
    // would stay behind.
    SQLite::Statement answers(*_db,
                              "DELETE FROM answers WHERE session IN (SELECT digest FROM sessions WHERE "
                              "user_id = ?)");
    answers.bind(1, userId);
    answers.exec();
    SQLite::Statement sessions(*_db, "DELETE FROM sessions WHERE user_id = ?");
    sessions.bind(1, userId);
    sessions.exec();
}

bool Store::OrderGranted(const std::string& orderId) {
    SQLite::Statement query(*_db, "SELECT 1 FROM orders WHERE order_id = ?");
    query.bind(1, orderId);
    return query.executeStep();
}

void Store::InsertOrder(const std::string& orderId, int32_t userId, int64_t grantedAt) {
    SQLite::Statement insert(*_db, "INSERT INTO orders (order_id, user_id, granted_at) VALUES (?, ?, ?)");
    insert.bind(1, orderId);
    insert.bind(2, userId);
    insert.bind(3, static_cast<int64_t>(grantedAt));
    insert.exec();
}

std::optional<StoredAnswer> Store::FindAnswer(const std::string& sessionDigest, int32_t no) {
    SQLite::Statement query(*_db, "SELECT status, body FROM answers WHERE session = ? AND no = ?");
    query.bind(1, sessionDigest);
    query.bind(2, no);
    if (!query.executeStep()) {
        return std::nullopt;
    }
    const auto body = query.getColumn(1);
    return StoredAnswer{query.getColumn(0).getInt(),
                        std::string(static_cast<const char*>(body.getBlob()), static_cast<size_t>(body.getBytes()))};
}

void Store::StoreAnswer(const std::string& sessionDigest, int32_t no, const StoredAnswer& answer) {
    // A second answer for the same session and number takes the first one's place instead of
    // failing on the key.
    SQLite::Statement insert(*_db, "INSERT OR REPLACE INTO answers (session, no, status, body) VALUES (?, ?, ?, ?)");
    insert.bind(1, sessionDigest);
    insert.bind(2, no);
    insert.bind(3, answer.status);
    insert.bind(4, answer.body.data(), static_cast<int>(answer.body.size()));
    insert.exec();
}

}  // namespace Vesk::Server
