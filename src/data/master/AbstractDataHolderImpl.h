#pragma once

// The definitions behind AbstractDataHolder<T>. Only the .cpp files that define tables include this: each names its
// tables with VESK_DEFINE_MASTER_TABLE, which instantiates the holder for the row there once.

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/Fault.h"
#include "core/Json.h"
#include "core/Log.h"
#include "data/master/AbstractDataHolder.h"
#include "data/master/MasterContent.h"

namespace Vesk::MasterDetail {

/// Reads a master file: one JSON object whose `rows` is an array of rows. Anything else gives none, with the reason.
template <class Root>
std::optional<Root> ParseRoot(std::string_view json, std::string& error) {
    try {
        const nlohmann::json value = Json::Parse(json);
        if (!value.is_object()) {
            error = "expected an object";
            return std::nullopt;
        }
        const auto rows = value.find("rows");
        if (rows == value.end() || !rows->is_array()) {
            error = "rows: expected an array";
            return std::nullopt;
        }
        Root root;
        Json::FromValue(value, root);
        return root;
    } catch (const std::exception& exception) {
        error = exception.what();
        return std::nullopt;
    }
}

/// The debug line of a load; built only while the log is on, since a table's text can be large.
void LogLoad(std::string_view prefix, std::string_view json);

}  // namespace Vesk::MasterDetail

namespace Vesk {

template <class T>
AbstractDataHolder<T>::AbstractDataHolder(std::string fileName) : AbstractDataHolder(fileName, fileName) {}

template <class T>
AbstractDataHolder<T>::AbstractDataHolder(std::string fileName, std::string className)
    : _jsonFilename(std::move(fileName)), _className(std::move(className)) {}

template <class T>
bool AbstractDataHolder<T>::Load(std::string_view json) {
    MasterDetail::LogLoad("AbstractDataHolder#Load:", json);
    std::string error;
    std::optional<DataRoot> root = MasterDetail::ParseRoot<DataRoot>(json, error);
    if (!root) {
        // The rows already held stay: a table half replaced, or emptied, would be worse than one a revision behind.
        Log::Error(_jsonFilename + " was not loaded: " + error);
        return false;
    }
    std::map<int32_t, Row> rows;
    for (T& row : root->rows) {
        if (row.enabled) {
            const int32_t id = row.id;
            rows[id] = std::make_shared<const T>(std::move(row));
        }
    }
    _map = std::move(rows);
    return true;
}

template <class T>
void AbstractDataHolder<T>::LoadFromLocal() {
    Log::Debug(_className + "Load From Local json:" + _jsonFilename);
    const std::optional<std::string> text = MasterContent::ReadText(MasterContent::StaticDataAddress(_jsonFilename));
    if (!text) {
        ReportFault("master table " + _jsonFilename + " has no packaged copy");
        return;
    }
    if (!Load(*text)) {
        ReportFault("the packaged copy of master table " + _jsonFilename + " is not a table");
    }
}

template <class T>
void AbstractDataHolder<T>::EnsureLoaded() {
    if (_map.empty()) {
        LoadFromLocal();
    }
}

template <class T>
typename AbstractDataHolder<T>::Row AbstractDataHolder<T>::Find(int32_t id) {
    EnsureLoaded();
    const auto found = _map.find(id);
    if (found == _map.end()) {
        throw KeyNotFound(_jsonFilename + " has no row " + std::to_string(id));
    }
    return found->second;
}

template <class T>
typename AbstractDataHolder<T>::Row AbstractDataHolder<T>::Find(int32_t id, Row errorValue) {
    EnsureLoaded();
    const auto found = _map.find(id);
    return found == _map.end() ? std::move(errorValue) : found->second;
}

template <class T>
std::vector<typename AbstractDataHolder<T>::Row> AbstractDataHolder<T>::FindAll() {
    EnsureLoaded();
    std::vector<Row> rows;
    rows.reserve(_map.size());
    for (const auto& [id, row] : _map) {
        rows.push_back(row);
    }
    return rows;
}

}  // namespace Vesk

/// Defines a concrete table and its row's text form. Use inside namespace Vesk, once for each table.
// The arguments are type names that the macro declares with, so they cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VESK_DEFINE_MASTER_TABLE(Holder, RowType, fileName)              \
    template class AbstractDataHolder<RowType>;                          \
    std::string RowType::ToString() const {                              \
        return Json::Write(*this);                                       \
    }                                                                    \
    Holder::Holder() : AbstractDataHolder<RowType>(fileName, #Holder) {} \
    Holder& Holder::Instance() {                                         \
        static Holder instance;                                          \
        return instance;                                                 \
    }
// NOLINTEND(bugprone-macro-parentheses)
