#pragma once

// Composite formats, numeric formats and date patterns, in the invariant culture (group separator ",", decimal point
// "."), with en-US names and standard patterns for dates.
//
// A composite format holds literal text and format items "{index[,alignment][:format]}"; "{{" and "}}" stand for
// braces. Arguments that no item names are ignored. An item that names a missing argument, or a pattern that is not
// well formed, is reported as a fault (core/Fault.h) and the item is left in the text as written: never a crash.
//
// Numbers: "N0" groups thousands, "F1" fixes the decimals, "D3" pads an integer with zeros, "X" is hex; custom
// patterns use "0" (a digit, or 0), "#" (a digit if any), "." (the point, shown only before fraction digits), ","
// (grouping), "%", quotes and "\" for literals, and ";" between the positive, negative and zero sections. Rounding is
// half away from zero on the number as it reads in its shortest form, so 2.675 with "F2" gives "2.68". A float or
// double without a format is its shortest round-trip text ("0.1", "1.5", "100", "1E+20").
//
// Dates use the timestamp's own offset: d dd ddd dddd, M MM MMM MMMM, y yy yyyy, h hh H HH, m mm, s ss, f to fffffff,
// t tt, g (the era, "A.D."), z zz zzz, ":" and "/", quotes and "\". One letter alone is a standard pattern ("d", "t",
// "G", "M", ...).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/Time.h"
#include "core/ValueText.h"

namespace Vesk::Format {

enum class DateCulture {
    Invariant,  // "MM/dd/yyyy", "HH:mm"
    EnUs,       // "M/d/yyyy", "h:mm tt"
};

inline constexpr std::string_view EN_US_SHORT_TIME_PATTERN = "h:mm tt";
inline constexpr std::string_view EN_US_MONTH_DAY_PATTERN = "MMMM d";

/// One argument of a composite format.
class FormatArg {
public:
    using Value = std::variant<int64_t, uint64_t, double, float, bool, std::string, Timestamp>;

    FormatArg(bool value) : _value(value) {}
    FormatArg(float value) : _value(value) {}
    FormatArg(double value) : _value(value) {}
    FormatArg(const char* value) : _value(std::string(value)) {}
    FormatArg(std::string_view value) : _value(std::string(value)) {}
    FormatArg(std::string value) : _value(std::move(value)) {}
    FormatArg(const Timestamp& value) : _value(value) {}
    FormatArg(char value) : _value(std::string(1, value)) {}
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
    FormatArg(T value) {
        if constexpr (std::is_signed_v<T>) {
            _value = static_cast<int64_t>(value);
        } else {
            _value = static_cast<uint64_t>(value);
        }
    }
    /// Enums read as their name where they offer one (see core/ValueText.h), else as their number.
    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T value) {
        if constexpr (NamedEnum<T>) {
            _value = ValueText(value);
        } else {
            _value = static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
        }
    }

    const Value& value() const { return _value; }
    /// The argument's text under a format; an empty format gives its plain text.
    std::string ToString(std::string_view format = {}) const;

private:
    Value _value;
};

std::string Composite(std::string_view pattern, std::span<const FormatArg> args);

template <class... Args>
std::string String(std::string_view pattern, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list = {FormatArg(args)...};
    return Composite(pattern, list);
}

/// A number under a standard or custom numeric format.
std::string Number(int64_t value, std::string_view format);
std::string Number(uint64_t value, std::string_view format);
std::string Number(double value, std::string_view format);
std::string Number(float value, std::string_view format);
template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
std::string Number(T value, std::string_view format) {
    if constexpr (std::is_signed_v<T>) {
        return Number(static_cast<int64_t>(value), format);
    } else {
        return Number(static_cast<uint64_t>(value), format);
    }
}

/// A timestamp under a date pattern, read in its own offset.
std::string Date(const Timestamp& value, std::string_view pattern, DateCulture culture = DateCulture::Invariant);

}  // namespace Vesk::Format
