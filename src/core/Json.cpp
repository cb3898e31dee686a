#include "core/Json.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace Vesk::Json {

std::string Path::Text() const {
    std::vector<const Path*> chain;
    for (const Path* at = this; at != nullptr; at = at->parent) {
        if (at->index >= 0 || !at->key.empty()) {
            chain.push_back(at);
        }
    }
    std::string text;
    for (auto each = chain.rbegin(); each != chain.rend(); ++each) {
        if ((*each)->index >= 0) {
            text += '[';
            text += std::to_string((*each)->index);
            text += ']';
        } else {
            if (!text.empty()) {
                text += '.';
            }
            text += (*each)->key;
        }
    }
    return text;
}

void Fail(const Path& path, std::string_view message) {
    const std::string where = path.Text();
    throw ReadError(where.empty() ? std::string(message) : where + ": " + std::string(message));
}

namespace Detail {

double FloatAsWritten(float value) {
    if (!std::isfinite(value)) {
        return value;
    }
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
    double wide = 0;
    std::from_chars(buffer, written.ptr, wide);
    return wide;
}

namespace {

// 2^63 as a double: every double below it and at least -2^63 is an int64.
constexpr double TWO_TO_63 = 9223372036854775808.0;

[[noreturn]] void FailRange(const Path& path, const nlohmann::json& json) {
    Fail(path, "the number " + json.dump() + " is out of range");
}

}  // namespace

int64_t ReadSigned(const nlohmann::json& json, int64_t min, int64_t max, const Path& path) {
    if (json.is_number_unsigned()) {
        const auto number = json.get<uint64_t>();
        if (number > static_cast<uint64_t>(max)) {
            FailRange(path, json);
        }
        return static_cast<int64_t>(number);
    }
    if (json.is_number_integer()) {
        const auto number = json.get<int64_t>();
        if (number < min || number > max) {
            FailRange(path, json);
        }
        return number;
    }
    if (json.is_number_float()) {
        const auto number = json.get<double>();
        if (std::trunc(number) != number) {
            Fail(path, "expected a whole number, not " + json.dump());
        }
        if (number < -TWO_TO_63 || number >= TWO_TO_63 || static_cast<int64_t>(number) < min ||
            static_cast<int64_t>(number) > max) {
            FailRange(path, json);
        }
        return static_cast<int64_t>(number);
    }
    Fail(path, "expected a number");
}

uint64_t ReadUnsigned(const nlohmann::json& json, uint64_t max, const Path& path) {
    if (json.is_number_unsigned()) {
        const auto number = json.get<uint64_t>();
        if (number > max) {
            FailRange(path, json);
        }
        return number;
    }
    if (json.is_number_integer()) {
        FailRange(path, json);
    }
    if (json.is_number_float()) {
        const auto number = json.get<double>();
        if (std::trunc(number) != number) {
            Fail(path, "expected a whole number, not " + json.dump());
        }
        if (number < 0 || number >= 2 * TWO_TO_63 || static_cast<uint64_t>(number) > max) {
            FailRange(path, json);
        }
        return static_cast<uint64_t>(number);
    }
    Fail(path, "expected a number");
}

double ReadFloating(const nlohmann::json& json, const Path& path) {
    if (!json.is_number()) {
        Fail(path, "expected a number");
    }
    return json.get<double>();
}

void ReadTimestamp(const nlohmann::json& json, Timestamp& value, const Path& path) {
    if (!json.is_string()) {
        Fail(path, "expected an ISO 8601 time");
    }
    const auto parsed = Timestamp::ParseIso8601(json.get_ref<const std::string&>());
    if (!parsed) {
        Fail(path, "expected an ISO 8601 time, not " + json.dump());
    }
    value = *parsed;
}

void FailKey(const Path& path, std::string_view key) {
    Fail(path, "the key \"" + std::string(key) + "\" is not a whole number of the key's type");
}

}  // namespace Detail

nlohmann::json Parse(std::string_view text) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        throw ReadError(std::string("not JSON: ") + error.what());
    }
}

std::string Dump(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Vesk::Json
