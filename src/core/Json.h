#pragma once

// Reading and writing records (core/Record.h) as JSON. Include this from .cpp files only: it brings in the whole
// JSON library.
//
// Writing puts out every member, in the order the record lists them (Json::Value keeps insertion order, so the text
// reads like the declaration); an empty optional or pointer is null. Reading ignores JSON members that the record
// does not list, and an absent member keeps the member's default. A null leaves a non-optional string, list, map or
// record empty; into a number or a bool it is an error. A number must fit its member's type exactly, and an integer
// member takes only whole numbers. Every error is a ReadError that names where it happened: "rows[3].name: expected
// a string". Maps keyed by integers are objects keyed by decimal text. Enums are numbers; times are ISO 8601 text.
//
// Other types take part by specialising Vesk::Json::Codec<T> with
//     static Vesk::Json::Value Write(const T& value);
//     static void Read(const nlohmann::json& json, T& value, const Vesk::Json::Path& path);  // Fail() on bad input

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ObservableProperty.h"
#include "core/Record.h"
#include "core/Time.h"

namespace Vesk::Json {

/// What writing builds: members stay in the order they were added. Reading takes the plain, sorted form, whose member
/// lookup is logarithmic.
using Value = nlohmann::ordered_json;

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Where in the document a value stands: a chain from the value up to the root, living on the stack of the reader.
struct Path {
    const Path* parent = nullptr;
    std::string_view key;  // a member or map key
    int64_t index = -1;    // an array index, when 0 or more

    Path Member(std::string_view name) const { return {this, name, -1}; }
    Path Element(int64_t at) const { return {this, {}, at}; }
    /// "rows[3].name"; empty at the root.
    std::string Text() const;
};

/// Throws a ReadError for the value at `path`.
[[noreturn]] void Fail(const Path& path, std::string_view message);

template <class T>
struct Codec {
    static constexpr bool DEFAULT = true;
};

template <class T>
concept CustomCodec = !requires { Codec<T>::DEFAULT; };

template <class T>
Value ToValue(const T& value);
template <class T>
void ReadAt(const nlohmann::json& json, T& value, const Path& path);

namespace Detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class K, class V, class H, class E, class A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSharedPointer : std::false_type {};
template <class T>
struct IsSharedPointer<std::shared_ptr<T>> : std::true_type {};

/// The double whose shortest text is the float's, so that 0.1f is written as 0.1.
double FloatAsWritten(float value);
/// Reads a whole number of a type's range from JSON, or fails.
int64_t ReadSigned(const nlohmann::json& json, int64_t min, int64_t max, const Path& path);
uint64_t ReadUnsigned(const nlohmann::json& json, uint64_t max, const Path& path);
double ReadFloating(const nlohmann::json& json, const Path& path);
void ReadTimestamp(const nlohmann::json& json, Timestamp& value, const Path& path);
[[noreturn]] void FailKey(const Path& path, std::string_view key);

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else {
        static_assert(std::is_integral_v<K>, "map keys are text or integers");
        return std::to_string(key);
    }
}

template <class K>
K KeyFrom(const std::string& text, const Path& path) {
    if constexpr (std::is_same_v<K, std::string>) {
        return text;
    } else {
        K key{};
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, key);
        if (error != std::errc() || stop != end || text.empty()) {
            FailKey(path, text);
        }
        return key;
    }
}

}  // namespace Detail

template <class T>
Value ToValue(const T& value) {
    using namespace Detail;
    if constexpr (CustomCodec<T>) {
        return Codec<T>::Write(value);
    } else if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, Value>) {
        return Value(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return FloatAsWritten(value);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, Timestamp>) {
        return value.ToIso8601();
    } else if constexpr (IsOptional<T>::value || IsSharedPointer<T>::value) {
        return value ? ToValue(*value) : Value(nullptr);
    } else if constexpr (Observable<T>) {
        return ToValue(value.value());
    } else if constexpr (IsVector<T>::value) {
        Value array = Value::array();
        for (const auto& each : value) {
            array.push_back(ToValue(static_cast<const typename T::value_type&>(each)));
        }
        return array;
    } else if constexpr (IsMap<T>::value) {
        Value object = Value::object();
        for (const auto& [key, each] : value) {
            object[KeyText(key)] = ToValue(each);
        }
        return object;
    } else if constexpr (Record<T>) {
        Value object = Value::object();
        auto writeOne = [&object](const char* name, const auto& member) { object[name] = ToValue(member); };
        value.VisitFields(writeOne);
        return object;
    } else {
        static_assert(!sizeof(T), "this type cannot be written as JSON");
    }
}

template <class T>
void ReadAt(const nlohmann::json& json, T& value, const Path& path) {
    using namespace Detail;
    if constexpr (CustomCodec<T>) {
        Codec<T>::Read(json, value, path);
    } else if constexpr (std::is_same_v<T, nlohmann::json> || std::is_same_v<T, Value>) {
        value = T(json);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            Fail(path, "expected true or false");
        }
        value = json.get<bool>();
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        value = static_cast<T>(ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), path));
    } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(ReadUnsigned(json, std::numeric_limits<T>::max(), path));
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(ReadFloating(json, path));
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        ReadAt(json, number, path);
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_null()) {
            value.clear();
        } else if (json.is_string()) {
            value = json.get_ref<const std::string&>();
        } else {
            Fail(path, "expected a string");
        }
    } else if constexpr (std::is_same_v<T, Timestamp>) {
        ReadTimestamp(json, value, path);
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            typename T::value_type inner{};
            ReadAt(json, inner, path);
            value = std::move(inner);
        }
    } else if constexpr (IsSharedPointer<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            auto inner = std::make_shared<typename T::element_type>();
            ReadAt(json, *inner, path);
            value = std::move(inner);
        }
    } else if constexpr (Observable<T>) {
        typename T::ValueType inner{};
        ReadAt(json, inner, path);
        value.SetValue(std::move(inner));
    } else if constexpr (IsVector<T>::value) {
        value.clear();
        if (json.is_null()) {
            return;
        }
        if (!json.is_array()) {
            Fail(path, "expected a list");
        }
        value.reserve(json.size());
        int64_t at = 0;
        for (const auto& each : json) {
            typename T::value_type element{};
            ReadAt(each, element, path.Element(at++));
            value.push_back(std::move(element));
        }
    } else if constexpr (IsMap<T>::value) {
        value.clear();
        if (json.is_null()) {
            return;
        }
        if (!json.is_object()) {
            Fail(path, "expected an object");
        }
        for (const auto& [key, each] : json.items()) {
            const Path at = path.Member(key);
            typename T::mapped_type element{};
            ReadAt(each, element, at);
            value.insert_or_assign(KeyFrom<typename T::key_type>(key, at), std::move(element));
        }
    } else if constexpr (Record<T>) {
        if (json.is_null()) {
            value = T{};
            return;
        }
        if (!json.is_object()) {
            Fail(path, "expected an object");
        }
        auto readOne = [&json, &path](const char* name, auto& member) {
            const auto found = json.find(name);
            if (found != json.end()) {
                ReadAt(*found, member, path.Member(name));
            }
        };
        value.VisitFields(readOne);
    } else {
        static_assert(!sizeof(T), "this type cannot be read from JSON");
    }
}

template <class T>
void FromValue(const nlohmann::json& json, T& value) {
    ReadAt(json, value, Path{});
}

/// Parses JSON text, or throws a ReadError.
nlohmann::json Parse(std::string_view text);
/// Compact text; text that is not UTF-8 is written with replacement characters.
std::string Dump(const Value& json);
std::string Dump(const nlohmann::json& json);

template <class T>
std::string Write(const T& value) {
    return Dump(ToValue(value));
}

template <class T>
T Read(std::string_view text) {
    T value{};
    FromValue(Parse(text), value);
    return value;
}

template <class T>
std::optional<T> TryRead(std::string_view text, std::string* error = nullptr) {
    try {
        return Read<T>(text);
    } catch (const ReadError& failure) {
        if (error != nullptr) {
            *error = failure.what();
        }
        return std::nullopt;
    }
}

}  // namespace Vesk::Json

namespace Vesk::StringExtension {

/// The JSON text of a record, with the game's settings (see above).
template <class T>
std::string ToJson(const T& value) {
    return Json::Write(value);
}

/// A record read from JSON text; throws Json::ReadError.
template <class T>
T FromJson(std::string_view json) {
    return Json::Read<T>(json);
}

}  // namespace Vesk::StringExtension
