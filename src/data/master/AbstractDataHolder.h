#pragma once

// A master table: the enabled rows of one file, by ascending id.
//
// Guarantees: a table exists from the first use of its class to the end of the process. While it holds no row, every
// lookup first loads the packaged copy ("Local/StaticData/<file>") through MasterContent, so an empty table is the one
// sign of a table not yet loaded. `Load` replaces all rows at once or, when the text is refused, none. Rows are shared:
// a row handed out stays valid and unchanged however the table is reloaded. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Record.h"
#include "data/master/AbstractData.h"
#include "data/master/IAbstractDataHolder.h"

namespace Vesk {

template <class T>
class AbstractDataHolder : public IAbstractDataHolder {
public:
    using Row = std::shared_ptr<const T>;

    /// The parse target of a file: one object with one array `rows`.
    struct DataRoot {
        std::vector<T> rows;
        VESK_FIELDS(rows)
    };

    explicit AbstractDataHolder(std::string fileName);
    /// `className` names the table in the log line of a packaged load.
    AbstractDataHolder(std::string fileName, std::string className);

    const std::string& jsonFilename() const { return _jsonFilename; }
    std::string GetJsonFileName() const override { return _jsonFilename; }

    /// Keeps the rows whose `enabled` is true; a later enabled row replaces an earlier one of the same id, a disabled
    /// one never removes it. A refused text keeps the old rows, is logged as an error and gives false.
    bool Load(std::string_view json) override;

    /// Loads the packaged copy. A missing or refused copy is a fault of the build: it is reported and the table is
    /// left as it was.
    void LoadFromLocal();

    void Clear() override { _map.clear(); }

    /// The row of `id`; raises KeyNotFound when the table does not hold it.
    Row Find(int32_t id);

    /// The row of `id`, or `errorValue` (callers pass nullptr) when the table does not hold it.
    Row Find(int32_t id, Row errorValue);

    /// A new list of every row in ascending id.
    std::vector<Row> FindAll();

protected:
    /// Loads the packaged copy when the table holds no row.
    void EnsureLoaded();

    /// The rows as they stand, without loading anything.
    const std::map<int32_t, Row>& Rows() const { return _map; }

private:
    std::string _jsonFilename;
    std::string _className;
    std::map<int32_t, Row> _map;
};

}  // namespace Vesk

/// Declares the process-wide instance of a concrete table. Its file name is given where the table is defined.
/// The argument is a class name in declarations, where parentheses cannot stand.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VESK_MASTER_TABLE(Holder) \
public:                           \
    static Holder& Instance();    \
                                  \
private:                          \
    Holder();
// NOLINTEND(bugprone-macro-parentheses)

/// Declares the text form of a row (the row as JSON).
#define VESK_MASTER_ROW() std::string ToString() const;
