#pragma once

#include <string>
#include <string_view>

namespace Vesk {

/// What the master-data download needs of every table: its file name, and loading a text over its rows.
class IAbstractDataHolder {
public:
    virtual ~IAbstractDataHolder() = default;

    /// The table's file name, for example "stage.json".
    virtual std::string GetJsonFileName() const = 0;

    /// Replaces every row from a file's text. A text that is not a JSON object with a `rows` array of rows leaves
    /// the table as it was and gives false.
    virtual bool Load(std::string_view json) = 0;

    /// Drops every row, so the next lookup reads the packaged copy again. The server and tests start afresh with it.
    virtual void Clear() = 0;
};

}  // namespace Vesk
