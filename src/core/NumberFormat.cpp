#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "core/Fault.h"
#include "core/Format.h"

namespace Vesk::Format {
namespace {

// A number as decimal digits: the value is 0.d1d2d3... x 10^point. No leading or trailing zeros; no digits is zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }

    void Trim() {
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
        size_t leading = 0;
        while (leading < digits.size() && digits[leading] == '0') {
            ++leading;
        }
        digits.erase(0, leading);
        point -= static_cast<int>(leading);
        if (digits.empty()) {
            point = 0;
            negative = false;
        }
    }

    /// Half away from zero, at `decimals` places after the point.
    void Round(int decimals) {
        const int keep = point + decimals;
        if (keep < 0) {
            digits.clear();
        } else if (static_cast<size_t>(keep) < digits.size()) {
            const bool up = digits[static_cast<size_t>(keep)] >= '5';
            digits.resize(static_cast<size_t>(keep));
            if (up) {
                int at = keep - 1;
                while (at >= 0 && digits[static_cast<size_t>(at)] == '9') {
                    digits[static_cast<size_t>(at)] = '0';
                    --at;
                }
                if (at < 0) {
                    digits.insert(digits.begin(), '1');
                    ++point;
                } else {
                    ++digits[static_cast<size_t>(at)];
                }
            }
        }
        Trim();
    }

    std::string IntegerDigits() const {
        if (point <= 0) {
            return {};
        }
        std::string out = digits.substr(0, std::min(digits.size(), static_cast<size_t>(point)));
        out.append(static_cast<size_t>(point) - out.size(), '0');
        return out;
    }

    std::string FractionDigits(int count) const {
        std::string out;
        for (int i = 0; i < count; ++i) {
            const int at = point + i;
            out += at >= 0 && static_cast<size_t>(at) < digits.size() ? digits[static_cast<size_t>(at)] : '0';
        }
        return out;
    }
};

Decimal FromUnsigned(uint64_t magnitude, bool negative) {
    Decimal number;
    number.negative = negative;
    number.digits = std::to_string(magnitude);
    number.point = static_cast<int>(number.digits.size());
    number.Trim();
    return number;
}

template <class F>
Decimal FromFloating(F value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
    Decimal number;
    number.negative = text.front() == '-';
    const size_t e = text.find('e');
    for (const char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9') {
            number.digits += c;
        }
    }
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    number.point = exponent + 1;
    number.Trim();
    return number;
}

std::string Grouped(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

struct Standard {
    char kind = 0;  // upper case
    bool lower = false;
    std::optional<int> precision;
};

// A standard format is one letter and up to two digits; anything else is a custom pattern.
std::optional<Standard> ParseStandard(std::string_view format) {
    if (format.empty() || format.size() > 3) {
        return std::nullopt;
    }
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
        return std::nullopt;
    }
    Standard standard;
    standard.lower = letter >= 'a';
    standard.kind = standard.lower ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (format.size() > 1) {
        int precision = 0;
        for (const char c : format.substr(1)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            precision = precision * 10 + (c - '0');
        }
        standard.precision = precision;
    }
    return standard;
}

std::string Signed(const Decimal& number, std::string body) {
    return number.negative && !number.IsZero() ? "-" + body : body;
}

std::string FixedText(Decimal number, int decimals, bool group) {
    number.Round(decimals);
    std::string whole = number.IntegerDigits();
    if (whole.empty()) {
        whole = "0";
    }
    std::string body = group ? Grouped(whole) : whole;
    if (decimals > 0) {
        body += '.';
        body += number.FractionDigits(decimals);
    }
    return Signed(number, body);
}

// What a custom pattern's section asks for.
struct Section {
    std::string_view text;
    int integerPlaces = 0;
    int integerZeros = 0;  // places from the first "0" before the point to the point
    int fractionPlaces = 0;
    int fractionZeros = 0;  // places up to and including the last "0" after the point
    bool grouping = false;
    int scale = 0;  // powers of ten: +2 for each %, -3 for each comma that ends the integer part
};

// Walks a pattern, telling `each` about every character that is not quoted or escaped and handing literals over.
template <class OnSpecial, class OnLiteral>
void WalkPattern(std::string_view pattern, OnSpecial onSpecial, OnLiteral onLiteral) {
    for (size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == '\\') {
            if (at + 1 < pattern.size()) {
                onLiteral(std::string_view(&pattern[++at], 1));
            }
        } else if (c == '\'' || c == '"') {
            const size_t close = pattern.find(c, at + 1);
            const size_t end = close == std::string_view::npos ? pattern.size() : close;
            onLiteral(pattern.substr(at + 1, end - at - 1));
            at = end;
        } else {
            onSpecial(c, at);
        }
    }
}

std::vector<std::string_view> SplitSections(std::string_view pattern) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    WalkPattern(
        pattern,
        [&](char c, size_t at) {
            if (c == ';') {
                sections.push_back(pattern.substr(start, at - start));
                start = at + 1;
            }
        },
        [](std::string_view) {});
    sections.push_back(pattern.substr(start));
    return sections;
}

Section Analyse(std::string_view text) {
    Section section;
    section.text = text;
    bool afterPoint = false;
    bool placeSeen = false;
    int pendingCommas = 0;
    int firstZero = -1;
    WalkPattern(
        text,
        [&](char c, size_t) {
            if (c == '0' || c == '#') {
                if (afterPoint) {
                    ++section.fractionPlaces;
                    if (c == '0') {
                        section.fractionZeros = section.fractionPlaces;
                    }
                } else {
                    if (pendingCommas > 0 && placeSeen) {
                        section.grouping = true;
                    }
                    pendingCommas = 0;
                    if (c == '0' && firstZero < 0) {
                        firstZero = section.integerPlaces;
                    }
                    ++section.integerPlaces;
                    placeSeen = true;
                }
            } else if (c == ',' && !afterPoint) {
                ++pendingCommas;
            } else if (c == '.' && !afterPoint) {
                afterPoint = true;
                if (placeSeen) {
                    section.scale -= 3 * pendingCommas;
                }
                pendingCommas = 0;
            } else if (c == '%') {
                section.scale += 2;
            }
        },
        [](std::string_view) {});
    if (!afterPoint && placeSeen) {
        section.scale -= 3 * pendingCommas;
    }
    section.integerZeros = firstZero < 0 ? 0 : section.integerPlaces - firstZero;
    return section;
}

std::string Render(const Section& section, Decimal number, bool withSign) {
    number.point += section.scale;
    number.Round(section.fractionPlaces);
    std::string whole = number.IntegerDigits();
    if (static_cast<int>(whole.size()) < section.integerZeros) {
        whole.insert(0, static_cast<size_t>(section.integerZeros) - whole.size(), '0');
    }
    if (section.grouping) {
        whole = Grouped(whole);
    }
    std::string fraction = number.FractionDigits(section.fractionPlaces);
    while (static_cast<int>(fraction.size()) > section.fractionZeros && fraction.back() == '0') {
        fraction.pop_back();
    }

    std::string out;
    if (withSign && number.negative && !number.IsZero()) {
        out += '-';
    }
    const int places = section.integerPlaces;
    const int length = static_cast<int>(whole.size());
    int integerAt = 0;
    int fractionAt = 0;
    bool afterPoint = false;
    WalkPattern(
        section.text,
        [&](char c, size_t) {
            if ((c == '0' || c == '#') && !afterPoint) {
                if (section.grouping || length > places) {
                    // Digits beyond the places all come out at the first one; grouped digits come out as a whole.
                    const int digitAt = length - places + integerAt;
                    if (integerAt == 0) {
                        out += section.grouping ? whole : whole.substr(0, static_cast<size_t>(digitAt) + 1);
                    } else if (!section.grouping) {
                        out += whole[static_cast<size_t>(digitAt)];
                    }
                } else if (integerAt >= places - length) {
                    out += whole[static_cast<size_t>(integerAt - (places - length))];
                }
                ++integerAt;
            } else if (c == '0' || c == '#') {
                if (fractionAt < static_cast<int>(fraction.size())) {
                    out += fraction[static_cast<size_t>(fractionAt)];
                }
                ++fractionAt;
            } else if (c == '.' && !afterPoint) {
                afterPoint = true;
                if (!fraction.empty()) {
                    out += '.';
                }
            } else if (c == ',' || c == '.') {
            } else {
                out += c;
            }
        },
        [&](std::string_view literal) { out += literal; });
    return out;
}

std::string Custom(const Decimal& number, std::string_view pattern) {
    const auto sections = SplitSections(pattern);
    if (sections.size() >= 3 && number.IsZero()) {
        return Render(Analyse(sections[2]), number, false);
    }
    if (sections.size() >= 2 && number.negative && !sections[1].empty()) {
        const Section negative = Analyse(sections[1]);
        Decimal magnitude = number;
        magnitude.negative = false;
        return Render(negative, magnitude, false);
    }
    return Render(Analyse(sections[0]), number, true);
}

std::string Unsupported(std::string_view format, std::string plain) {
    ReportFault("the numeric format \"" + std::string(format) + "\" is not supported here");
    return plain;
}

std::string Hex(uint64_t bits, const Standard& standard) {
    std::string text = fmt::format("{:X}", bits);
    if (standard.lower) {
        for (char& c : text) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    const size_t width = static_cast<size_t>(standard.precision.value_or(0));
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

std::string FormatDecimal(const Decimal& number, std::string_view format, const std::string& plain,
                          std::optional<uint64_t> integerBits) {
    if (format.empty()) {
        return plain;
    }
    const auto standard = ParseStandard(format);
    if (!standard) {
        return Custom(number, format);
    }
    switch (standard->kind) {
        case 'F':
            return FixedText(number, standard->precision.value_or(2), false);
        case 'N':
            return FixedText(number, standard->precision.value_or(2), true);
        case 'G':
        case 'R':
            return plain;
        case 'D':
            if (integerBits) {
                std::string digits = number.IntegerDigits();
                const size_t width = static_cast<size_t>(standard->precision.value_or(1));
                if (digits.size() < width) {
                    digits.insert(0, width - digits.size(), '0');
                }
                return Signed(number, digits);
            }
            return Unsupported(format, plain);
        case 'X':
            if (integerBits) {
                return Hex(*integerBits, *standard);
            }
            return Unsupported(format, plain);
        default:
            return Unsupported(format, plain);
    }
}

}  // namespace

std::string Number(int64_t value, std::string_view format) {
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return FormatDecimal(FromUnsigned(magnitude, value < 0), format, std::to_string(value),
                         static_cast<uint64_t>(value));
}

std::string Number(uint64_t value, std::string_view format) {
    return FormatDecimal(FromUnsigned(value, false), format, std::to_string(value), value);
}

std::string Number(double value, std::string_view format) {
    if (!std::isfinite(value)) {
        return ShortestText(value);
    }
    return FormatDecimal(FromFloating(value), format, ShortestText(value), std::nullopt);
}

std::string Number(float value, std::string_view format) {
    if (!std::isfinite(value)) {
        return ShortestText(value);
    }
    return FormatDecimal(FromFloating(value), format, ShortestText(value), std::nullopt);
}

}  // namespace Vesk::Format
