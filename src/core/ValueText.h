#pragma once

// The plain text of a value, as a composite format's "{0}" shows it: decimal integers, "True" and "False", the
// shortest text that reads back as the same float, an enum's name where the enum offers one.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vesk {

/// The shortest decimal text that reads back as the same value, in the invariant culture's general form: "0.1",
/// "1.5", "100", "1E+20", "1E-05", "-0". Fixed notation is used while the decimal exponent lies from -5 (exclusive)
/// to 15 (exclusive) for a double, to 7 for a float. "NaN", "Infinity" and "-Infinity" for the rest.
std::string ShortestText(double value);
std::string ShortestText(float value);

/// An enum offers its name through a free function `EnumName(value)` found beside it, returning text.
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) {
    { EnumName(value) } -> std::convertible_to<std::string_view>;
};

template <class T>
std::string ValueText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return ShortestText(value);
    } else if constexpr (NamedEnum<T>) {
        return std::string(EnumName(value));
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (requires { value.ToString(); }) {
        return value.ToString();
    } else {
        static_assert(!sizeof(T), "ValueText: this type has no text");
    }
}

}  // namespace Vesk
