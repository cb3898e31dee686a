/*
 * Holds the whole key-value map in memory and mirrors it to one JSON file. Opening reads the file
 * once through Parse. If the file is missing, the map stays empty until the first write makes it.
 * Getters look in the map and fall back to the caller's default, while setters change the map
 * through Put and then have Write save the entire map again. The `_writable` flag ties the two
 * halves together: when Open meets a file it can neither read nor move aside, it clears the flag,
 * and Write then refuses, so that file is left as it was.
 */
#include "engine/storage/KeyValueStore.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace Vesk {
namespace {

constexpr mode_t FOLDER_MODE = 0700;
constexpr mode_t FILE_MODE = 0600;

// Reads the thread's current errno, so call it before another library call can change that.
std::string ErrnoText() {
    return std::strerror(errno);
}

/// Writes all of `bytes` to `fd`, retrying short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes) {
    // The view shrinks from the front by what was accepted: of 10 bytes with 4 written, the next
    // round offers the last 6.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // An interrupted call wrote nothing, so the same bytes are offered again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// A rename changes the folder, not the file, so the new name is only sure to survive a power loss
// once the folder itself is synced.
bool SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

/// Reads the file's values; nothing when it is not a store (the reason goes to `why`).
std::optional<std::map<std::string, KeyValueStore::Value, std::less<>>> Parse(const std::string& text,
                                                                              std::string& why) {
    // With exceptions turned off, bad text comes back as a discarded value instead of a throw.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        why = "not JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, KeyValueStore::Value, std::less<>> values;
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_boolean()) {
            values.emplace(key, value.get<bool>());
        } else if (value.is_number_integer()) {
            // The JSON library keeps non-negative integers as unsigned. 9223372036854775807 still
            // fits the signed 64-bit value, but one more would wrap to a negative number, so the
            // file is refused.
            if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
                why = "the value of \"" + key + "\" is out of range";
                return std::nullopt;
            }
            values.emplace(key, value.get<int64_t>());
        } else if (value.is_number_float()) {
            values.emplace(key, value.get<double>());
        } else {
            // Null, arrays and nested objects have no place in Value. Refusing the whole file,
            // rather than skipping the entry, keeps the next write from dropping it.
            why = "the value of \"" + key + "\" is not a text, number or flag";
            return std::nullopt;
        }
    }
    return values;
}

}  // namespace

// The file path is built from the member, not from the parameter, which has been moved from by
// then. This relies on `_folder` being declared before `_file`.
KeyValueStore::KeyValueStore(std::filesystem::path folder, std::string fileName)
    : _folder(std::move(folder)), _file(_folder / fileName) {
    Open();
}

std::filesystem::path KeyValueStore::UserDataFolder(std::string_view applicationName) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / applicationName;
    }
    const char* home = std::getenv("HOME");
    // Without HOME the path becomes relative to the working directory: ./.local/share/<name>.
    return std::filesystem::path(home != nullptr ? home : ".") / ".local" / "share" / applicationName;
}

void KeyValueStore::Open() {
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    // The folder is this store's own, so it is held to the user alone even when it was made before.
    ::chmod(_folder.c_str(), FOLDER_MODE);

    std::ifstream in(_file, std::ios::binary);
    if (!in) {
        // A file that does not exist is a normal first start and stays writable; one that exists
        // but will not open must not be replaced by a later rename.
        if (std::filesystem::exists(_file, error)) {
            _writable = false;
            std::fprintf(stderr, "key-value store: cannot read %s (%s); values are kept until the program ends\n",
                         _file.c_str(), ErrnoText().c_str());
        }
        return;
    }
    ::chmod(_file.c_str(), FILE_MODE);
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    if (auto values = Parse(text.str(), why)) {
        _values = std::move(*values);
        return;
    }

    // Never write over a damaged file: it may be all that is left of what it held.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::filesystem::path aside = _file;
        // The names tried for store.json are store.json.damaged, then store.json.damaged-2, and so
        // on up to -999.
        aside += attempt == 1 ? ".damaged" : ".damaged-" + std::to_string(attempt);
        // With RENAME_NOREPLACE the kernel checks and renames in one step, so a file set aside
        // earlier is not overwritten; a taken name gives EEXIST and the next number is tried.
        if (::renameat2(AT_FDCWD, _file.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolder(_folder);
            _setAside = aside;
            break;
        }
        // Another error would not be cured by a new name. `_setAside` stays empty, which the check
        // below takes as failure.
        if (errno != EEXIST) {
            break;
        }
    }
    if (_setAside.empty()) {
        _writable = false;
        std::fprintf(stderr,
                     "key-value store: %s is damaged (%s) and cannot be set aside (%s); starting empty, "
                     "values are kept until the program ends\n",
                     _file.c_str(), why.c_str(), ErrnoText().c_str());
        return;
    }
    std::fprintf(stderr, "key-value store: %s was damaged (%s); it is kept as %s and the store starts empty\n",
                 _file.c_str(), why.c_str(), _setAside.c_str());
}

// Returns a pointer into the map, good until that entry is erased. The transparent comparator lets
// the view be looked up without building a string.
const KeyValueStore::Value* KeyValueStore::Find(std::string_view key) const {
    const auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const auto* text = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return text != nullptr ? *text : std::string(defaultValue);
}

// Goes through GetLong and then checks the range, so a stored 3000000000 gives the default rather
// than a truncated number.
int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const int64_t wide = GetLong(key, defaultValue);
    const bool fits = wide >= std::numeric_limits<int32_t>::min() && wide <= std::numeric_limits<int32_t>::max();
    return fits ? static_cast<int32_t>(wide) : defaultValue;
}

int64_t KeyValueStore::GetLong(std::string_view key, int64_t defaultValue) const {
    const Value* value = Find(key);
    const auto* number = value != nullptr ? std::get_if<int64_t>(value) : nullptr;
    return number != nullptr ? *number : defaultValue;
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    return Set(key, std::string(value));
}

// Widened to the one integer type that Value has, so GetInt and GetLong can both read the entry.
bool KeyValueStore::SetInt(std::string_view key, int32_t value) {
    return Set(key, int64_t{value});
}

bool KeyValueStore::SetLong(std::string_view key, int64_t value) {
    return Set(key, value);
}

// A key that is not there counts as success without touching the disk.
bool KeyValueStore::Remove(std::string_view key) {
    const auto found = _values.find(key);
    if (found == _values.end()) {
        return true;
    }
    _values.erase(found);
    return Write();
}

// Changes memory only; the caller must follow with Write. A string for the key is made only when
// the key is new.
void KeyValueStore::Put(std::string_view key, Value value) {
    const auto found = _values.find(key);
    if (found != _values.end()) {
        found->second = std::move(value);
    } else {
        _values.emplace(std::string(key), std::move(value));
    }
}

bool KeyValueStore::Set(std::string_view key, Value value) {
    Put(key, std::move(value));
    return Write();
}

// All texts enter the map before the single write. If a key is listed twice, the last one wins.
bool KeyValueStore::SetStrings(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    for (const auto& [key, value] : values) {
        Put(key, std::string(value));
    }
    return Write();
}

bool KeyValueStore::Write() {
    if (!_writable) {
        return false;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        // Each alternative is assigned with its own type, so Parse finds a text, integer, float or
        // flag again on the next start.
        std::visit([&json, &key](const auto& each) { json[key] = each; }, value);
    }
    const std::string text = json.dump(1, '\t');

    std::error_code error;
    // The folder may have been removed since the store was opened.
    std::filesystem::create_directories(_folder, error);
    ::chmod(_folder.c_str(), FOLDER_MODE);
    std::filesystem::path temporary = _file;
    // The temporary file sits beside the real one because a rename is atomic only within one file
    // system.
    temporary += ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, FILE_MODE);
    if (fd < 0) {
        return false;
    }
    // A temporary file left by an earlier crash may have other rights.
    bool written = ::fchmod(fd, FILE_MODE) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
    // The close comes first in the expression so that it runs even after a failed write; the other
    // way round, the descriptor would leak.
    written = ::close(fd) == 0 && written;
    // The rename must come after the sync, or a crash could leave the real name on contents that
    // never reached the disk.
    if (!written || ::rename(temporary.c_str(), _file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return SyncFolder(_folder);
}

}  // namespace Vesk
