#pragma once

// The store of the game's texts: key to its Japanese, English and traditional Chinese text. It reads the merged text
// file and answers lookups; choosing the language and loading on demand belong to the localisation runtime above.
// A missing key gives the key itself and is reported as a fault. An empty column gives the empty text; there is no
// fallback to another language. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Vesk {

enum class TextLanguage : int32_t {
    Ja = 1,
    En = 2,
    Zh_hant = 3,
};

class TextTable {
public:
    struct Row {
        std::string ja;
        std::string en;
        std::string zh_hant;
        const std::string& In(TextLanguage language) const;
    };

    /// Replaces the table with the rows of JSON text, either {"rows": [{"key", "ja", "en", "zh_hant"}, ...]} or
    /// {"key": {"ja", "en", "zh_hant"}, ...}; a later row with the same key replaces an earlier one. On failure the
    /// table is left as it was, and the reason is in `error`.
    bool Load(std::string_view json, std::string* error = nullptr);

    /// The key's text in the language; the key itself, reported as a fault, when the key is missing.
    const std::string& Get(std::string_view key, TextLanguage language) const;
    bool Contains(std::string_view key) const;
    bool Empty() const { return _rows.empty(); }
    size_t Size() const { return _rows.size(); }
    void Clear() { _rows.clear(); }

private:
    std::map<std::string, Row, std::less<>> _rows;
    mutable std::map<std::string, std::string, std::less<>> _missing;
};

}  // namespace Vesk
