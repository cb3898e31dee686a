#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "core/Record.h"

namespace Vesk {

/// Base of every master-table row. A row is read from its table's file and is never changed afterwards: tables hand
/// rows out as shared constant references, so a holder may keep one across a reload of the table.
struct AbstractData {
    int32_t id = 0;
    bool enabled = false;
    VESK_FIELDS(id, enabled)
};

/// Raised by a lookup that the caller promised would succeed (a table's `Find(id)`, `SettingUtil::Find(key)`).
struct KeyNotFound : std::out_of_range {
    using std::out_of_range::out_of_range;
};

}  // namespace Vesk
