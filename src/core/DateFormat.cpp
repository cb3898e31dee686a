#include <fmt/format.h>

#include "core/Fault.h"
#include "core/Format.h"

namespace Vesk::Format {
namespace {

constexpr std::string_view MONTHS[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view DAYS[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The standard one-letter patterns; the second column is the invariant culture's, the third en-US's.
struct StandardPattern {
    char letter;
    std::string_view invariant;
    std::string_view enUs;
    bool universal;  // shown in UTC
};

constexpr StandardPattern STANDARD_PATTERNS[] = {
    {'d', "MM/dd/yyyy", "M/d/yyyy", false},
    {'D', "dddd, dd MMMM yyyy", "dddd, MMMM d, yyyy", false},
    {'f', "dddd, dd MMMM yyyy HH:mm", "dddd, MMMM d, yyyy h:mm tt", false},
    {'F', "dddd, dd MMMM yyyy HH:mm:ss", "dddd, MMMM d, yyyy h:mm:ss tt", false},
    {'g', "MM/dd/yyyy HH:mm", "M/d/yyyy h:mm tt", false},
    {'G', "MM/dd/yyyy HH:mm:ss", "M/d/yyyy h:mm:ss tt", false},
    {'m', "MMMM dd", "MMMM d", false},
    {'M', "MMMM dd", "MMMM d", false},
    {'t', "HH:mm", "h:mm tt", false},
    {'T', "HH:mm:ss", "h:mm:ss tt", false},
    {'y', "yyyy MMMM", "MMMM yyyy", false},
    {'Y', "yyyy MMMM", "MMMM yyyy", false},
    {'s', "yyyy'-'MM'-'dd'T'HH':'mm':'ss", "yyyy'-'MM'-'dd'T'HH':'mm':'ss", false},
    {'o', "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz", "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz", false},
    {'O', "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz", "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffzzz", false},
    {'u', "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", "yyyy'-'MM'-'dd HH':'mm':'ss'Z'", true},
    {'r', "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", true},
    {'R', "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'", true},
};

std::string Padded(int64_t value, size_t width) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < width) {
        digits.insert(0, width - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

std::string Offset(int32_t minutes, size_t count) {
    const char sign = minutes < 0 ? '-' : '+';
    const int32_t size = minutes < 0 ? -minutes : minutes;
    if (count == 1) {
        return fmt::format("{}{}", sign, size / 60);
    }
    if (count == 2) {
        return fmt::format("{}{:02}", sign, size / 60);
    }
    return fmt::format("{}{:02}:{:02}", sign, size / 60, size % 60);
}

std::string Custom(const Timestamp& value, std::string_view pattern) {
    const DateParts parts = value.Parts();
    std::string out;
    for (size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        size_t count = 1;
        while (at + count < pattern.size() && pattern[at + count] == c) {
            ++count;
        }
        switch (c) {
            case 'd':
                out += count == 1   ? std::to_string(parts.day)
                       : count == 2 ? Padded(parts.day, 2)
                       : count == 3 ? std::string(DAYS[parts.dayOfWeek].substr(0, 3))
                                    : std::string(DAYS[parts.dayOfWeek]);
                break;
            case 'M':
                out += count == 1   ? std::to_string(parts.month)
                       : count == 2 ? Padded(parts.month, 2)
                       : count == 3 ? std::string(MONTHS[parts.month - 1].substr(0, 3))
                                    : std::string(MONTHS[parts.month - 1]);
                break;
            case 'y':
                out += count == 1 ? std::to_string(parts.year % 100)
                                  : Padded(count == 2 ? parts.year % 100 : parts.year, count);
                break;
            case 'h':
                out += Padded(parts.hour % 12 == 0 ? 12 : parts.hour % 12, std::min<size_t>(count, 2));
                break;
            case 'H':
                out += Padded(parts.hour, std::min<size_t>(count, 2));
                break;
            case 'm':
                out += Padded(parts.minute, std::min<size_t>(count, 2));
                break;
            case 's':
                out += Padded(parts.second, std::min<size_t>(count, 2));
                break;
            case 'f':
            case 'F': {
                std::string fraction = Padded(parts.millisecond, 3) + std::string(7, '0');
                fraction.resize(std::min<size_t>(count, 7));
                if (c == 'F') {
                    while (!fraction.empty() && fraction.back() == '0') {
                        fraction.pop_back();
                    }
                }
                out += fraction;
                break;
            }
            case 't':
                out += count == 1 ? (parts.hour < 12 ? "A" : "P") : (parts.hour < 12 ? "AM" : "PM");
                break;
            case 'g':
                out += "A.D.";
                break;
            case 'z':
                out += Offset(value.offsetMinutes, std::min<size_t>(count, 3));
                break;
            case 'K':
                out += Offset(value.offsetMinutes, 3);
                break;
            case ':':
            case '/':
                out.append(count, c);
                break;
            case '\'':
            case '"': {
                const size_t close = pattern.find(c, at + 1);
                const size_t end = close == std::string_view::npos ? pattern.size() : close;
                out += pattern.substr(at + 1, end - at - 1);
                at = end + 1;
                continue;
            }
            case '\\':
                if (at + 1 < pattern.size()) {
                    out += pattern[at + 1];
                }
                at += 2;
                continue;
            case '%':
                // "%d" is the one-letter custom pattern "d", not the standard one.
                at += 1;
                continue;
            default:
                out.append(count, c);
                break;
        }
        at += count;
    }
    return out;
}

}  // namespace

std::string Date(const Timestamp& value, std::string_view pattern, DateCulture culture) {
    if (pattern.size() == 1) {
        for (const auto& standard : STANDARD_PATTERNS) {
            if (standard.letter == pattern[0]) {
                return Custom(standard.universal ? value.ToUtc() : value,
                              culture == DateCulture::EnUs ? standard.enUs : standard.invariant);
            }
        }
        ReportFault("the date pattern \"" + std::string(pattern) + "\" is not a standard one");
        return Date(value, "G", culture);
    }
    if (pattern.empty()) {
        return Date(value, "G", culture);
    }
    return Custom(value, pattern);
}

}  // namespace Vesk::Format
