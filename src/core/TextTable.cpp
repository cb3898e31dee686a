/*
 * Loads a table of translated texts from JSON and looks texts up by key and language. Load accepts
 * two layouts and turns both into one map of rows, which Get then searches. A key that is not
 * found is reported as a fault and answered with the key itself, so Get always has a string to
 * refer to.
 */
#include "core/TextTable.h"

#include "core/Fault.h"
#include "core/Json.h"

namespace Vesk {
namespace {

// Member names here are the JSON keys, so renaming one changes the format Load reads.
struct KeyedRow {
    std::string key;
    std::string ja;
    std::string en;
    std::string zh_hant;
    VESK_FIELDS(key, ja, en, zh_hant)
};

struct Rows {
    std::vector<KeyedRow> rows;
    VESK_FIELDS(rows)
};

struct Columns {
    std::string ja;
    std::string en;
    std::string zh_hant;
    VESK_FIELDS(ja, en, zh_hant)
};

}  // namespace

const std::string& TextTable::Row::In(TextLanguage language) const {
    // Static so that the returned reference outlives the call; reached only for a value outside
    // the three cases.
    static const std::string none;
    switch (language) {
        case TextLanguage::Ja:
            return ja;
        case TextLanguage::En:
            return en;
        case TextLanguage::Zh_hant:
            return zh_hant;
    }
    return none;
}

bool TextTable::Load(std::string_view json, std::string* error) {
    try {
        const nlohmann::json root = Json::Parse(json);
        std::map<std::string, Row, std::less<>> rows;
        // An array under "rows" selects the list layout, where a repeated key keeps its last row.
        // Otherwise each top-level member is a text key, even one named "rows".
        if (root.is_object() && root.contains("rows") && root["rows"].is_array()) {
            Rows file;
            Json::FromValue(root, file);
            for (auto& row : file.rows) {
                rows.insert_or_assign(row.key, Row{std::move(row.ja), std::move(row.en), std::move(row.zh_hant)});
            }
        } else {
            std::map<std::string, Columns> file;
            Json::FromValue(root, file);
            for (auto& [key, columns] : file) {
                rows.insert_or_assign(key,
                                      Row{std::move(columns.ja), std::move(columns.en), std::move(columns.zh_hant)});
            }
        }
        // Replaced only after everything has been read, so a ReadError leaves the earlier table
        // intact. Success ends references that Get returned into the old rows.
        _rows = std::move(rows);
        return true;
    } catch (const Json::ReadError& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return false;
    }
}

const std::string& TextTable::Get(std::string_view key, TextLanguage language) const {
    const auto found = _rows.find(key);
    if (found != _rows.end()) {
        return found->second.In(language);
    }
    ReportFault("no text for the key \"" + std::string(key) + "\"");
    // The key itself stands in, kept here so that the reference stays valid.
    auto missing = _missing.find(key);
    // Each missing key is stored once, though every lookup of it reports the fault again.
    if (missing == _missing.end()) {
        missing = _missing.emplace(std::string(key), std::string(key)).first;
    }
    return missing->second;
}

bool TextTable::Contains(std::string_view key) const {
    return _rows.contains(key);
}

}  // namespace Vesk
