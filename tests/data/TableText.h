#pragma once

// Master table texts written in a test, in the form the tables load and the server serves: enabled rows given by
// their members, and settings given by their keys and int values.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Vesk::Testing {

/// A table text of enabled rows, each given as its members without the braces: `TableRows({R"("id": 1, "type": 2)"})`.
inline std::string TableRows(std::initializer_list<std::string_view> rows) {
    std::string text = R"({"rows": [)";
    bool first = true;
    for (const auto row : rows) {
        text += first ? "" : ",";
        text += R"({"enabled": true, )";
        text += row;
        text += "}";
        first = false;
    }
    return text + "]}";
}

/// The settings table's text: one enabled row a key, with its int value.
inline std::string SettingRows(std::initializer_list<std::pair<std::string_view, int32_t>> values) {
    std::string text = R"({"rows": [)";
    bool first = true;
    for (const auto& [key, value] : values) {
        text += first ? "" : ",";
        text +=
            R"({"enabled": true, "key": ")" + std::string(key) + R"(", "int_value": )" + std::to_string(value) + "}";
        first = false;
    }
    return text + "]}";
}

}  // namespace Vesk::Testing
