/*
 * Writes a float or double as its shortest round-trip text, in fixed or exponent notation. Both
 * overloads run one template that lets std::to_chars pick the digits, then takes its scientific
 * form apart and lays it out anew.
 */
#include "core/ValueText.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace Vesk {
namespace {

template <class F>
std::string Shortest(F value, int fixedExponentLimit) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific);
    const std::string_view scientific(buffer, static_cast<size_t>(result.ptr - buffer));
    // scientific is "[-]d[.ddd]e±xx": split it into sign, digits and exponent.
    const bool negative = scientific.front() == '-';
    const size_t e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') {
            digits += c;
        }
    }
    int exponent = 0;
    // std::from_chars takes a minus but no plus, so the plus is skipped.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), scientific.data() + scientific.size(),
                    exponent);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string text = negative ? "-" : "";
    const int count = static_cast<int>(digits.size());
    if (exponent > -5 && exponent < fixedExponentLimit) {
        if (exponent < 0) {
            text += "0.";
            // Digit 1 with exponent -3 gets two zeros after the point: 0.001.
            text.append(static_cast<size_t>(-exponent - 1), '0');
            text += digits;
        } else if (exponent + 1 >= count) {
            text += digits;
            // 1.5e+03 has digits "15" and exponent 3, so two zeros follow: 1500.
            text.append(static_cast<size_t>(exponent + 1 - count), '0');
        } else {
            // 1.2345e+02 splits after three digits: 123.45.
            text += digits.substr(0, static_cast<size_t>(exponent) + 1);
            text += '.';
            text += digits.substr(static_cast<size_t>(exponent) + 1);
        }
        return text;
    }
    text += digits.substr(0, 1);
    if (count > 1) {
        text += '.';
        text += digits.substr(1);
    }
    // The exponent has at least two digits: 1E-05, but 1E+100.
    text += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text;
}

}  // namespace

std::string ShortestText(double value) {
    return Shortest(value, 15);
}

// The value must stay a float: widened to double, 0.1f would come out as 0.10000000149011612.
std::string ShortestText(float value) {
    return Shortest(value, 7);
}

}  // namespace Vesk
