#pragma once

// A small, durable store of typed values by key, kept as one JSON object in one file.
//
// Guarantees: every write reaches the disk before the call returns, and it replaces the file atomically (a temporary
// file is written and synced, renamed over the old one, and the folder is synced), so a crash at any moment leaves
// either the old file or the new one whole. The folder is readable by the user alone (0700) and so is the file (0600).
// A file that cannot be read as a store is never overwritten: it is set aside under a new name beside it, the store
// starts empty, and one line on standard error says so. Reads never fail: each takes the default its caller gives,
// which is also what a value of another type reads as. The store is for the main thread; it keeps every value in
// memory, so reads cost no disk access.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace Vesk {

class KeyValueStore {
public:
    using Value = std::variant<std::string, int64_t, double, bool>;

    static constexpr std::string_view DEFAULT_FILE_NAME = "store.json";

    /// Opens (or starts) the store in `folder`, creating the folder when it is missing.
    explicit KeyValueStore(std::filesystem::path folder, std::string fileName = std::string(DEFAULT_FILE_NAME));
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The user's data folder for an application: $XDG_DATA_HOME/<name>, or ~/.local/share/<name> when that is unset
    /// or not absolute.
    static std::filesystem::path UserDataFolder(std::string_view applicationName);

    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    int64_t GetLong(std::string_view key, int64_t defaultValue) const;

    /// Each write stores the value and writes the file at once. False when the file could not be written; the value
    /// is then kept in memory only, and the next successful write stores it too.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int32_t value);
    bool SetLong(std::string_view key, int64_t value);
    /// Several texts that belong together, stored by one write: a crash leaves either all of them or none.
    bool SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> values);
    bool Remove(std::string_view key);

    const std::filesystem::path& FilePath() const { return _file; }
    /// Where a damaged file found at opening was moved to; empty when there was none.
    const std::filesystem::path& SetAsideFile() const { return _setAside; }

private:
    void Open();
    bool Set(std::string_view key, Value value);
    void Put(std::string_view key, Value value);
    bool Write();
    const Value* Find(std::string_view key) const;

    std::filesystem::path _folder;
    std::filesystem::path _file;
    std::filesystem::path _setAside;
    bool _writable = true;
    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace Vesk
