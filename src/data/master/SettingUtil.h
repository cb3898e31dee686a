#pragma once

// The settings table ("setting.json"): one row a key, read through `SettingUtil::Find(key)`.
//
// Guarantees: the table fills itself from the packaged copy at the first lookup while it is empty, like every master
// table; `Load` replaces all rows or, for a refused text, none. The game ships every key it reads: there are no
// built-in defaults. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Record.h"

namespace Vesk {

struct SettingData {
    std::string key;
    bool enabled = false;
    int32_t int_value = 0;
    std::vector<int32_t> int_array_value;
    std::string string_value;
    std::vector<std::string> string_array_value;
    VESK_FIELDS(key, enabled, int_value, int_array_value, string_value, string_array_value)

    std::string ToString() const;
};

struct SettingDataRoot {
    std::vector<SettingData> rows;
    VESK_FIELDS(rows)
};

namespace SettingUtil {

inline constexpr std::string_view JSON_FILE_NAME = "setting.json";

/// The row of `key`; raises KeyNotFound when the table does not hold it.
SettingData Find(std::string_view key);

/// Every row, in key order.
std::vector<SettingData> FindAll();

/// Keeps each enabled row under its key (a later duplicate replaces the earlier). A refused text keeps the old rows,
/// is logged as an error and gives false.
bool Load(std::string_view json);

/// Loads the packaged copy; a missing or refused copy is reported as a fault.
void LoadDefault();

/// Drops every row (the next lookup reads the packaged copy again).
void Clear();

}  // namespace SettingUtil

}  // namespace Vesk
